// Construction, inputs, impulses, gears and read-outs of the simulated car; the
// step itself is in PhysicsVehicle_step.cpp.
#include "vehicles/PhysicsVehicle.h"

#include "state/GeometryHelpers.h"
#include "vehicles/PhysicsAxes.h"

#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float SpeedometerScale = 33.0f;
    // Launch example: at GridRevs of 8000 the launch factor is (8000 - 6200) * 0.00025 = 0.45;
    // below 6200 revs it turns negative.
    constexpr float LaunchRevs = 6200.0f;
    constexpr float LaunchPerRev = 0.00025f;

    // std::clamp passes a NaN through unchanged, so non-finite input becomes 0 first.
    float finiteOrZero(float value)
    {
        return std::isfinite(value) ? value : 0.0f;
    }

    // The sphere that holds every wheel at both ends of its travel and every roof sphere.
    float boundingRadius(const InitialVehicleSetup& s)
    {
        float radius = 0.0f;
        // The second test lowers the wheel by the full travel in y. A wheel at (1, 0, 2) of radius
        // 0.3 with travel 0.2 gives the larger of 2.536 and about 2.545.
        const Ogre::Vector3 travel(0.0f, s.mMaxTravel, 0.0f);
        for(unsigned int i = 0; i < InitialVehicleSetup::WheelCount; ++i)
        {
            radius = std::max(radius, s.mWheelPosition[i].length() + s.mWheelRadius[i]);
            radius = std::max(radius, (s.mWheelPosition[i] - travel).length() + s.mWheelRadius[i]);
        }
        for(unsigned int j = 0; j < PhysicsRoofs::Count; ++j)
            radius = std::max(radius, s.mRoofPosition[j].length() + s.mRoofRadius[j]);
        return radius;
    }
}

// The starting impulses come from the set-up's four start vectors, and mStartSetup keeps a copy of
// the set-up for repositionToStart.
PhysicsVehicle::PhysicsVehicle(Physics* world, StaticMeshProcesser* processer, InitialVehicleSetup& setup,
                               Ogre::SceneNode** wheelNodes, Ogre::SceneNode* carNode, InputType inputType)
    : mSavedMaxTravel(setup.mMaxTravel),
      mSetup(&setup),
      mLinearImpulse(setup.mStartVectors[0]),
      mLinearImpulseInc(setup.mStartVectors[1]),
      mAngularImpulse(setup.mStartVectors[2]),
      mAngularImpulseInc(setup.mStartVectors[3]),
      mPhysics(world),
      mEngine(setup),
      mStaticMeshProcesser(processer),
      mNode(carNode),
      mStartSetup(setup),
      mWheels(setup, world, processer),
      mRoofs(setup, world, processer),
      mBody(setup, world, processer),
      mCentre(carNode ? carNode->getPosition() : setup.mPosition),
      mPreviousCentre(mCentre),
      mBoundingRadius(boundingRadius(setup)),
      mInputType(inputType)
{
    mEngine.mMode = KWCarEngine::Automatic;
    mWheels.init(wheelNodes);
    mRoofs.init();
    mBody.init();
    clearGroundOffset();
    setModelPosition();
}

PhysicsVehicle::~PhysicsVehicle() = default;

// The plain car's hooks: no AI work, steering as given, and factors of 1 for velocity, throttle
// and traction.
void PhysicsVehicle::doAIStep(const GameState&)
{
}

float PhysicsVehicle::doAdjustAISteering(float steering)
{
    return steering;
}

float PhysicsVehicle::doGetVelocityScale()
{
    return 1.0f;
}

float PhysicsVehicle::doGetThrottleScale()
{
    return 1.0f;
}

float PhysicsVehicle::doGetTractionScale()
{
    return 1.0f;
}

void PhysicsVehicle::clearGroundOffset()
{
    // The sum, every ring entry and the index are reset together, so nothing from before is left
    // in any of them.
    mGroundOffsetSum = Ogre::Vector3::ZERO;
    for(Ogre::Vector3& v : mGroundOffsetRing)
        v = Ogre::Vector3::ZERO;
    mGroundOffsetIndex = 0;
}

void PhysicsVehicle::repositionToStart()
{
    // Same-sized curve tables: the copy reuses their storage, so a step that puts
    // a car back allocates nothing either.
    *mSetup = mStartSetup;
    clearGroundOffset();
    zeroImpulses();
    mAngularImpulseCopy = Ogre::Vector3::ZERO;
    // The wheels start again from the saved set-up, which *mSetup now equals too.
    mWheels.init(mStartSetup);
    mRoofs.init();
    mBody.init();
    mNitro = false;
    mNitroSteps = 0;
    setModelPosition();
}

void PhysicsVehicle::zeroImpulses()
{
    mLinearImpulse = mLinearImpulseInc = Ogre::Vector3::ZERO;
    mAngularImpulse = mAngularImpulseInc = Ogre::Vector3::ZERO;
}

void PhysicsVehicle::adjustImpulseInc(const Ogre::Vector3& arm, const Ogre::Vector3& impulse)
{
    mLinearImpulseInc += impulse;
    // Example: an impulse of (0, 1, 0) at arm (1, 0, 0) adds (0, 0, -1) to the angular increment;
    // an impulse along the arm adds no turn.
    mAngularImpulseInc += impulse.crossProduct(arm);
}

void PhysicsVehicle::adjustRot(const Ogre::Vector3& a, const Ogre::Vector3& b, float k)
{
    const Ogre::Vector3 d = a - b;
    const float f = d.length() * k;
    // f is the distance from b to a times k, so equal vectors or a zero k add nothing. adjustRot2
    // is the same without the distance factor.
    if(f != 0.0f)
        mAngularImpulseInc += f * d.crossProduct(b);
}

void PhysicsVehicle::adjustRot2(const Ogre::Vector3& a, const Ogre::Vector3& b, float k)
{
    mAngularImpulseInc += k * (a - b).crossProduct(b);
}

void PhysicsVehicle::setLinearImpulse(const Ogre::Vector3& impulse)
{
    // A vector with any non-finite part is dropped, and the old impulse is kept.
    if(isFinite(impulse))
        mLinearImpulse = impulse;
}

void PhysicsVehicle::setAngularImpulse(const Ogre::Vector3& impulse)
{
    if(isFinite(impulse))
        mAngularImpulse = impulse;
}

void PhysicsVehicle::setAcceleration(float throttle)
{
    // Throttle, brake and hand brake are kept in 0 to 1, steering in -1 to 1.
    mThrottle = std::clamp(finiteOrZero(throttle), 0.0f, 1.0f);
}

void PhysicsVehicle::setBreaks(float brake)
{
    mBrake = std::clamp(finiteOrZero(brake), 0.0f, 1.0f);
}

void PhysicsVehicle::setHandBrake(float handBrake)
{
    mHandBrake = std::clamp(finiteOrZero(handBrake), 0.0f, 1.0f);
}

void PhysicsVehicle::setSteering(float steering)
{
    mSteering = std::clamp(finiteOrZero(steering), -1.0f, 1.0f);
}

void PhysicsVehicle::setSteerKeys(bool leftHeld, bool rightHeld)
{
    mSteerLeftHeld = leftHeld;
    mSteerRightHeld = rightHeld;
}

void PhysicsVehicle::startLaunch(float spinSign)
{
    const float revs = mEngine.mRevs;
    mLaunchSteps = LaunchSteps;
    mLaunchFactor = (revs - LaunchRevs) * LaunchPerRev;
    // Wheels 0 and 1, the pair getBackCollision reads, get a spin from the engine's revs through
    // both gear ratios, signed by direction.
    const float spin = spinSign * revs * mSetup->mGearRevRatio * mSetup->mRevRatio[0];
    mWheels.setWheelVelocity(0, spin);
    mWheels.setWheelVelocity(1, spin);
}

void PhysicsVehicle::gearUp()
{
    if(!mEnabled)
        return;
    mEngine.gearUp();
    // Only a player car launches, and only on reaching first gear; gearDown launches backwards on
    // reaching -1.
    if(mControllerKind == ControllerPlayer && mEngine.mGear == 1)
        startLaunch(1.0f);
}

void PhysicsVehicle::gearDown()
{
    if(!mEnabled)
        return;
    mEngine.gearDown();
    if(mControllerKind == ControllerPlayer && mEngine.mGear == -1)
        startLaunch(-1.0f);
}

bool PhysicsVehicle::getFrontCollision() const
{
    return mWheels.getWheelCollision(3) || mWheels.getWheelCollision(2);
}

bool PhysicsVehicle::getBackCollision() const
{
    return mWheels.getWheelCollision(1) || mWheels.getWheelCollision(0);
}

Ogre::Vector3 PhysicsVehicle::getLinearVelocitySpeedometer() const
{
    // Momentum goes back to the scene frame, over the mass to a velocity, then times
    // SpeedometerScale; the angular read-out below is not flipped.
    return PhysicsAxes::flip(mLinearImpulse) * mSetup->mInverseMass * SpeedometerScale;
}

Ogre::Vector3 PhysicsVehicle::getAngularVelocitySpeedometer() const
{
    return mAngularImpulse * mSetup->mInverseMass * SpeedometerScale;
}

float PhysicsVehicle::momentOfInertiaProj(const Ogre::Vector3& axis) const
{
    const Ogre::Vector3 c = PhysicsAxes(mSetup->mOrientation).body(axis);
    const Ogre::Vector3& inertia = mSetup->mMomentOfInertia;
    // The axis is put through the body matrix, then weighted by its squared parts: an axis that
    // comes out as (0, 1, 0) gives inertia.y.
    return inertia.x * c.x * c.x + inertia.y * c.y * c.y + inertia.z * c.z * c.z;
}

void PhysicsVehicle::createRotMatrix(Ogre::Vector3& v, const Ogre::Vector3& axis, float angle)
{
    // axis is taken as unit length. The part across it turns by angle, with the sin term
    // subtracting axis × across, and a non-zero result is made unit length.
    const Ogre::Vector3 along = axis * axis.dotProduct(v);
    const Ogre::Vector3 across = v - along;
    const Ogre::Vector3 turned = along + std::cos(angle) * across - std::sin(angle) * axis.crossProduct(across);
    const float length = turned.length();
    v = length > 0.0f ? turned / length : turned;
}

Ogre::Vector3 PhysicsVehicle::findTangent(const Ogre::Vector3& n, const Ogre::Vector3& v)
{
    return v - n * n.dotProduct(v);
}

namespace
{
    float wrapUnit(float value)
    {
        // Examples: -0.25 and -1.25 both become 0.75, and 2.25 becomes 0.25; 0 and 1 stay, and -1
        // becomes 1.
        if(value < 0.0f)
            value = value - std::trunc(value) + 1.0f;
        if(value > 1.0f)
            value = value - std::trunc(value);
        return value;
    }
}

Ogre::Vector2 PhysicsVehicle::findTexCoordinates(const Ogre::Vector3& n, const Ogre::Vector3& p,
                                                 const Ogre::Vector3& k0, const Ogre::Vector3& k1,
                                                 const Ogre::Vector3& k2, const Ogre::Vector2& t0,
                                                 const Ogre::Vector2& t1, const Ogre::Vector2& t2)
{
    // q is p moved along n into the triangle's plane.
    const Ogre::Vector3 q = p + n * (n.dotProduct(k0) - n.dotProduct(p));
    // Work in the plane of the two axes the normal leans on least.
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    // Ties: equal x and y choose (x, z) only when y also beats z, and three equal parts use (x,
    // y). Flat ground, n = (0, 1, 0), uses (x, z).
    int a = 1, b = 2;   // x dominant: (y, z)
    if(ay >= ax && ay > az)
        a = 0, b = 2;
    else if(az >= ax && az >= ay)
        a = 0, b = 1;
    const Ogre::Vector3 e1 = k1 - k0, e2 = k2 - k0, d = q - k0;
    const float det = e1[a] * e2[b] - e1[b] * e2[a];
    const float inv = det != 0.0f ? 1.0f / det : 1.0f;
    const float w2 = inv * (e1[a] * d[b] - e1[b] * d[a]);
    const float w1 = inv * (e2[b] * d[a] - e2[a] * d[b]);
    // w1 and w2 solve d = w1 e1 + w2 e2 in the chosen plane, with a zero det dividing by 1; the
    // same weights blend the texture coordinates.
    const Ogre::Vector2 uv = t0 + w2 * (t2 - t0) + w1 * (t1 - t0);
    return Ogre::Vector2(wrapUnit(uv.x), wrapUnit(uv.y));
}
