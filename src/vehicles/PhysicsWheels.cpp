// The wheels' start and per-step state, suspension and ground contact, and the
// drawn wheels; brakes, drive, traction and the cheats are in
// PhysicsWheels_traction.cpp.
#include "vehicles/PhysicsWheels.h"

#include "scene/StaticMeshProcesser.h"
#include "vehicles/InitialVehicleSetup.h"
#include "vehicles/PhysicsAxes.h"
#include "vehicles/PhysicsContact.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float InitialValue = 0.00001f;
    // The wheel must sink more than 0.25 along the face normal before its depth counts for the
    // ground offset.
    constexpr float PressedSlack = 0.25f;
    // A bottomed-out wheel stiffens 1.5% a step up to 2, reached after 47 steps. Within its travel
    // it relaxes 5% a step, never below 1.
    constexpr float StiffeningRelax = 0.95f;
    constexpr float StiffeningGrowth = 1.015f;
    constexpr float StiffeningMax = 2.0f;

    // The averaged normal: how much steep faces count towards the depth, how far
    // a triangle's size is taken into account, and how much more the large
    // triangles that the wheel moves into weigh.
    constexpr float SlopeDepth = 0.7f;
    constexpr float SizeReach = 4.0f;
    constexpr float WeightBase = 8.0f;
    constexpr float WeightApproach = 0.2f;
    constexpr float LargeTriangle = 15.8f;

    constexpr float RollScale = 1.27f;
    constexpr float FullTurn = 6.2831853f;
    // Full steering of 0.95 draws the front wheels at 42.75 degrees.
    constexpr float DrawnSteerDegrees = 45.0f;
}

PhysicsWheels::PhysicsWheels(const InitialVehicleSetup& setup, Physics* world, StaticMeshProcesser* processer)
    : mSetup(&setup), mPhysics(world), mStaticMeshProcesser(processer)
{
}

// A null node list leaves every wheel undrawn.
void PhysicsWheels::init(Ogre::SceneNode** wheelNodes)
{
    for(unsigned int i = 0; i < Count; ++i)
        mWheelNodes[i] = wheelNodes ? wheelNodes[i] : nullptr;
    init(*mSetup);
}

// Each wheel's start state holds travel, steer and spin, in that order. Every point sits at the
// car's position until the first initStep.
void PhysicsWheels::init(const InitialVehicleSetup& setup)
{
    const Ogre::Vector3 position = PhysicsAxes::flip(setup.mPosition);
    for(unsigned int i = 0; i < Count; ++i)
    {
        mLength[i] = mPreviousLength[i] = setup.mWheelStartState[i][0];
        mSteer[i] = setup.mWheelStartState[i][1];
        mSpin[i] = setup.mWheelStartState[i][2];
        mStiffening[i] = 1.0f;
        mRollAngle[i] = 0.0f;
        mContactDepth[i] = Ogre::Vector3::ZERO;
        mTerrainIndex[i] = -1;
        mContact[i] = 0;
        mLoad[i] = 0.0f;
        mNormal[i] = Ogre::Vector3::UNIT_Y;
        mPointImpulse[i] = mPointImpulseTangent[i] = Ogre::Vector3::ZERO;
        mHub[i] = mPreviousMiddle[i] = mMiddle[i] = mLowest[i] = mWheelCentre[i] = position;
        mLowestArm[i] = mWheelArm[i] = Ogre::Vector3::ZERO;
    }
}

// Hub, middle and lowest point lie along the car's up axis at 0, half and full travel. The old
// middle is kept for the sweep. mContactDepth is not cleared here, so each wheel keeps the last
// depth it stored.
void PhysicsWheels::initStep()
{
    const InitialVehicleSetup& s = *mSetup;
    const PhysicsAxes axes(s.mOrientation);
    const Ogre::Vector3 position = PhysicsAxes::flip(s.mPosition);
    for(unsigned int i = 0; i < Count; ++i)
    {
        mHub[i] = position + axes.body(PhysicsAxes::flip(s.mWheelPosition[i]));
        mPreviousMiddle[i] = mMiddle[i];
        mMiddle[i] = mHub[i] - 0.5f * s.mMaxTravel * axes.mUp;
        mLowest[i] = mHub[i] - s.mMaxTravel * axes.mUp;
        mLowestArm[i] = mLowest[i] - position;
        mPreviousLength[i] = mLength[i];
        mPointImpulseTangent[i] = Ogre::Vector3::ZERO;
        mNormal[i] = Ogre::Vector3::UNIT_Y;
        mLoad[i] = 0.0f;
        mTerrainIndex[i] = -1;
        mContact[i] = 0;
    }
}

// Only wheels 2 and 3 are steered.
void PhysicsWheels::setSteering(float steering)
{
    mSteer[2] = mSteer[3] = steering;
}

void PhysicsWheels::calcImpulses(const Ogre::Vector3& angularImpulse, const Ogre::Vector3& angularImpulseCopy,
                                 const Ogre::Vector3& axis, const Ogre::Vector3& linearImpulse, float k)
{
    for(unsigned int i = 0; i < Count; ++i)
        mPointImpulse[i] = PhysicsContact::pointMomentum(mLowestArm[i], angularImpulse, angularImpulseCopy, axis,
                                                         linearImpulse, k * mSetup->mMass);
}

// The wheels are visited from 3 down to 0. Once one clears allDown, the later ones store no depth.
void PhysicsWheels::process(PhysicsVehicle& car, bool& allDown)
{
    const PhysicsAxes axes(mSetup->mOrientation);
    for(unsigned int n = 0; n < Count; ++n)
        touch(car, axes, Count - 1 - n, allDown);
}

// The sphere sits at full travel. The search radius adds half the travel and half of how far the
// middle moved since the last step.
void PhysicsWheels::touch(PhysicsVehicle& car, const PhysicsAxes& axes, unsigned int i, bool& allDown)
{
    const InitialVehicleSetup& s = *mSetup;
    const float radius = s.mWheelRadius[i];
    const float moved = (mMiddle[i] - mPreviousMiddle[i]).length();
    unsigned int index = 0;
    float separation = 0.0f;
    if(!mStaticMeshProcesser ||
       !mStaticMeshProcesser->collideSphere(mLowest[i], radius, InitialValue, (mMiddle[i] + mPreviousMiddle[i]) * 0.5f,
                                            radius + 0.5f * s.mMaxTravel + 0.5f * moved, index, separation))
    {
        // In the air: the wheel hangs at full travel (tucked in while hovering).
        mLength[i] = car.mCheatHover ? 0.0f : s.mMaxTravel;
        mStiffening[i] = 1.0f;
        return;
    }

    const FoundCollision& candidate = mStaticMeshProcesser->getCollision(index);
    const Ogre::Vector3& n = candidate.normal;
    Ogre::Vector3 k0, k1, k2;
    mStaticMeshProcesser->getGeoverts(candidate, k0, k1, k2);
    // d is the cosine between the face normal and the car's up axis.
    const float d = n.dotProduct(axes.mUp);
    float length;
    if(d <= 0.0f)
    {
        // A face turned away from the car: no travel can be measured against it.
        length = mPreviousLength[i];
        allDown = false;
    }
    else
    {
        // The extension at which the wheel would rest on the triangle's plane.
        length = (n.dotProduct(mHub[i]) - (n.dotProduct(k0) + radius)) / d;
        // A negative length means the hub is closer to the plane than the radius. A length of -0.5
        // on flat ground gives a depth of 0.25.
        const float depth = length < 0.0f ? -(d * length) - PressedSlack : 0.0f;
        if(allDown)
        {
            if(depth <= 0.0f)
                allDown = false;
            else
                mContactDepth[i] = n * depth;
        }
    }

    // The length is held to 0..mMaxTravel. A wheel at the stop stiffens, and one at full extension
    // goes back to 1.
    if(length > 0.0f)
    {
        if(length < s.mMaxTravel)
            mStiffening[i] = std::max(mStiffening[i] * StiffeningRelax, 1.0f);
        else
        {
            mStiffening[i] = 1.0f;
            length = s.mMaxTravel;
        }
    }
    else
    {
        mStiffening[i] = std::min(mStiffening[i] * StiffeningGrowth, StiffeningMax);
        length = 0.0f;
    }
    if(car.mCheatHover)
        length = 0.0f;
    mLength[i] = length;

    const Ogre::Vector3& w = s.mWheelPosition[i];
    // The arm is the wheel's set-up position lowered by the travel, z-negated into the physics
    // frame and turned with the body.
    mWheelArm[i] = axes.body(Ogre::Vector3(w.x, w.y - length, -w.z));
    mWheelCentre[i] = mWheelArm[i] + PhysicsAxes::flip(s.mPosition);
    const int surface = PhysicsContact::surfaceIndex(*mStaticMeshProcesser, candidate, mWheelCentre[i]);
    mTerrainIndex[i] = static_cast<signed char>(surface);

    Ogre::Vector3 normal;
    // The normal and depth come from every candidate of the step's query, not only this wheel's
    // hit.
    const float g = averageCollisionNormal(axes.mUp, i, normal);
    mPointImpulseTangent[i] = PhysicsVehicle::findTangent(n, mPointImpulse[i]);

    // A contact point moving into the ground pushes with its speed as is. One moving away pushes
    // back by mRisingDamp.
    float v = mPointImpulse[i].dotProduct(normal);
    float q = 1.0f;
    if(v > 0.0f)
        q = -s.mRisingDamp;   // the ground falls away under the wheel: the push gives way
    else
        v = -v;
    // Only front wheels take the front suspension share, and the load stays within 0..PushCap.
    const float share = isFront(i) ? s.mFrontSuspension : 1.0f;
    const float load = std::clamp(share * PhysicsContact::push(s, std::max(g, 0.0f), q, v), 0.0f, PhysicsContact::PushCap);
    mNormal[i] = normal;
    mLoad[i] = load;
    const Ogre::Vector3 impulse = load * normal;
    car.adjustImpulseInc(mWheelArm[i], impulse);

    // A front wheel pushed from the side or along the car turns the steering a little.
    if(i == 2)
        car.addSteeringCorrection(SteerFeedback * (impulse.dotProduct(axes.mRight) - impulse.dotProduct(axes.mForward)));
    else if(i == 3)
        car.addSteeringCorrection(SteerFeedback * (impulse.dotProduct(axes.mRight) + impulse.dotProduct(axes.mForward)));
    mContact[i] = 1;
}

float PhysicsWheels::averageCollisionNormal(const Ogre::Vector3& up, unsigned int i, Ogre::Vector3& normal) const
{
    const float radius = mSetup->mWheelRadius[i];
    const float reach = SizeReach * radius;
    float depth = 0.0f;
    Ogre::Vector3 sum = Ogre::Vector3::ZERO;
    if(mStaticMeshProcesser)
    {
        for(unsigned int index : mStaticMeshProcesser->getArrayOfCollisions())
        {
            const FoundCollision& c = mStaticMeshProcesser->getCollision(index);
            const Ogre::Vector3& n = c.normal;
            const float facing = n.dotProduct(up);
            // Faces turned away count as fully steep. With facing 0.8 and travel 0.5, a candidate
            // offers 0.07 minus its value.
            depth = std::max(depth, mSetup->mMaxTravel * (facing < 0.0f ? 1.0f : 1.0f - facing) * SlopeDepth - c.value);

            // The triangle's size near the wheel: a base edge and its height, each
            // taken no further than the wheel reaches.
            Ogre::Vector3 k0, k1, k2;
            mStaticMeshProcesser->getGeoverts(c, k0, k1, k2);
            const Ogre::Vector3 e1 = k0 - k1, e2 = k2 - k0, e3 = k1 - k2;
            const float a = e1.dotProduct(e2), b = e3.dotProduct(e2), cc = e1.dotProduct(e3);
            Ogre::Vector3 base, side;
            // The base and side edges are picked by comparing the edges' dot products. The height
            // is the side's distance from the base line.
            if(a > b)
            {
                base = a >= cc ? e3 : e2;
                side = a >= cc ? e2 : e1;
            }
            else
            {
                base = b <= cc ? e2 : e1;
                side = b <= cc ? e1 : e3;
            }
            const float baseSquared = base.squaredLength();
            // A sliver's rounding can make the radicand negative, and a base of no
            // length has no height: such a triangle adds no weight.
            if(baseSquared <= 0.0f)
                continue;
            const float along = side.dotProduct(base);
            const float height = std::sqrt(std::max(side.squaredLength() - along * along / baseSquared, 0.0f));
            // Both factors stop at 4 radii, so size never exceeds 16 r². A large triangle, at 15.8
            // r², must reach nearly that cap in both directions.
            const float size = std::min(std::sqrt(baseSquared), reach) * std::min(height, reach);

            const float z = n.dotProduct(mPointImpulse[i]);
            float weight = WeightBase;
            // Moving into a large face raises its weight: z = -10 gives 10 instead of 8.
            if(z <= 0.0f && size >= LargeTriangle * radius * radius)
                weight -= WeightApproach * z;
            sum += n * size * weight;
        }
    }
    const float length = sum.length();
    // With no candidate, or normals that cancel, the normal is straight up.
    normal = length > 0.0f ? sum / length : Ogre::Vector3::UNIT_Y;
    return depth;
}

Ogre::Vector3 PhysicsWheels::getDrawnPosition(unsigned int i) const
{
    const InitialVehicleSetup& s = *mSetup;
    const Ogre::Vector3& w = s.mWheelPosition[i];
    return s.mPosition + s.mGroundOffset + s.mOrientation * Ogre::Vector3(w.x, w.y - mLength[i], w.z);
}

void PhysicsWheels::reposition()
{
    for(unsigned int i = 0; i < Count; ++i)
        if(mWheelNodes[i])
            mWheelNodes[i]->setPosition(getDrawnPosition(i));
}

// Each step the roll advances by spin times inverse mass times 1.27 over the radius, and it wraps
// by one turn past ±2π. Wheels without a positive radius do not roll. Front wheels are also turned
// by their steering about the car's up axis.
void PhysicsWheels::rerotation()
{
    const InitialVehicleSetup& s = *mSetup;
    for(unsigned int i = 0; i < Count; ++i)
    {
        if(s.mWheelRadius[i] > 0.0f)
        {
            mRollAngle[i] += mSpin[i] * s.mInverseMass * RollScale / s.mWheelRadius[i];
            if(mRollAngle[i] > FullTurn)
                mRollAngle[i] -= FullTurn;
            else if(mRollAngle[i] < -FullTurn)
                mRollAngle[i] += FullTurn;
        }
        Ogre::SceneNode* node = mWheelNodes[i];
        if(!node)
            continue;
        node->setPosition(getDrawnPosition(i));
        const Ogre::Quaternion roll(Ogre::Radian(-mRollAngle[i]), Ogre::Vector3::UNIT_X);
        if(isFront(i))
            node->setOrientation(s.mOrientation *
                                 Ogre::Quaternion(Ogre::Degree(mSteer[i] * DrawnSteerDegrees), Ogre::Vector3::UNIT_Y) *
                                 roll);
        else
            node->setOrientation(s.mOrientation * roll);
    }
}
