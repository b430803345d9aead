// One fixed step of the simulated car, and the rules it applies on the way:
// keyboard steering, transmission, fall-off and turn-over recovery.
#include "vehicles/PhysicsVehicle.h"

#include "vehicles/PhysicsAxes.h"

#include <OgreMatrix3.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>

namespace
{
    // mSpeed never drops below this, even at rest.
    constexpr float MinSpeed = 0.0001f;
    constexpr float MinAngularMomentum = 0.00001f;
    // Each step that allDown is cleared, the ground-offset sum shrinks by 0.1%. GroundOffsetCap is
    // the starting minimum, so a common depth above 100 is cut to 100.
    constexpr float GroundOffsetDecay = 0.999f;
    constexpr float GroundOffsetCap = 100.0f;

    // The keyboard ramp moves 0.07 a step at first and 0.005 more for each step spent off target.
    // It tops out at 0.35 after 56 steps.
    constexpr float SteerRate = 0.07f;
    constexpr float SteerRateGrowth = 0.005f;
    constexpr float SteerRateMax = 0.35f;
    constexpr float SteerLimit = 0.95f;
    // Below a momentum length of 15 the steering grows by 0.04 per missing unit: momentum 5 gives
    // 1.4 times, and rest gives 1.6 times.
    constexpr float SteerBoostBelow = 15.0f;   // momentum length
    constexpr float SteerBoostPerUnit = 0.04f;

    constexpr float NitroPower = 5.0f;

    // The car is reset only once it is more than 50 outside the track's box on any side except the
    // top.
    constexpr float FallOffMargin = 50.0f;
    constexpr float HeightCapFactor = 1.2f;
    // A track whose top is at 0 or below would have its cars held at or under
    // that top by the factor alone: for those the cap is this far above the top,
    // or a fifth of its depth when that is more.
    constexpr float HeightCapHeadroom = 10.0f;
    constexpr float HeightCapDepthShare = 0.2f;

    // A car touching with roof or body for about 60 more steps than it was free gets 200 steps of
    // righting torque.
    constexpr int TurnOverSteps = 60;
    constexpr int RecoverySteps = 200;
    constexpr float RecoveryTorque = 500.0f;
}

// The order matters. The AI sets the inputs before the steering is shaped. The pushes collected
// since the last step move the car before the track is queried. Gravity and the contacts' pushes
// feed the point momenta that the wheels, roofs and body use in the same step.
void PhysicsVehicle::timeStep(const GameState& state)
{
    InitialVehicleSetup& s = *mSetup;

    mWheels.initStep();
    mRoofs.initStep();
    mBody.initStep();
    mPreviousCentre = mCentre;
    doAIStep(state);
    mWheels.setSteering(adjustSteering());

    mLinearImpulse += mLinearImpulseInc;
    mAngularImpulse += mAngularImpulseInc;
    mLinearImpulseInc = mAngularImpulseInc = Ogre::Vector3::ZERO;

    const float velocityScale = s.mVelocityScale * doGetVelocityScale();
    const float momentum = mLinearImpulse.length();
    mSpeed = std::max(momentum * s.mInverseMass, MinSpeed);
    // The momentum is in the physics frame, so it is flipped before it moves the scene-frame
    // position.
    s.mPosition += s.mInverseMass * velocityScale * PhysicsAxes::flip(mLinearImpulse);

    // Air drag; however hard the car was pushed, drag only ever stops it.
    const float drag = 1.0f + momentum * (mSlipstream - 1.0f) * s.mAirDensityTranslation;
    mLinearImpulse *= std::max(drag, 0.0f);

    // Reset before rotating and querying, so the rest of the step works from the start pose.
    const bool fell = fallOffRestore();
    rotate();
    // The new centre and the previous one give queryTrack its sweep.
    mCentre = s.mPosition + s.mOrientation * s.mCoreBase;
    queryTrack();

    Ogre::Vector3 gravity(0.0f, -s.mGravityForce, 0.0f);
    mLinearImpulse += mLinearImpulseInc + s.mMass * gravity;
    mAngularImpulse += mAngularImpulseInc;
    mLinearImpulseInc = mAngularImpulseInc = Ogre::Vector3::ZERO;

    // The contact points get the spin both before and while their own pushes change
    // mAngularImpulse.
    mAngularImpulseCopy = mAngularImpulse;
    const Ogre::Vector3 axis = PhysicsAxes::normalisedOrSelf(mAngularImpulse);
    // Without spin there is no axis; the contact points then ignore k.
    const float projected = momentOfInertiaProj(axis);
    const float k = projected > 0.0f ? 1.0f / projected : 0.0f;
    mWheels.calcImpulses(mAngularImpulse, mAngularImpulseCopy, axis, mLinearImpulse, k);
    mRoofs.calcImpulses(mAngularImpulse, mAngularImpulseCopy, axis, mLinearImpulse, k);

    bool allDown = true;
    mWheels.process(*this, allDown);
    applyGroundOffset(allDown);

    bool touching = false;
    // After a fall-off reset, roof and body are not tested. touching stays false, so the turn-over
    // counter only winds down.
    if(!fell)
    {
        const bool roof = mRoofs.process(*this);
        const bool body = mBody.process(*this);
        touching = roof || body;
    }
    turnOverRestore(touching);
    calcTransmission();
    mWheels.calcPhysics(*this, mThrottle, mBrake, mHandBrake, doGetTractionScale(), mLaunchSteps, mLaunchFactor,
                        gravity);
    // Zero unless a cheat bent gravity: the next step then feels that instead.
    mLinearImpulseInc += s.mMass * (Ogre::Vector3(0.0f, s.mGravityForce, 0.0f) + gravity);
    placeModel();
}

// The turn angle is the spin length over the inertia about its axis, times the velocity scale. The
// up and forward columns are turned in the physics frame. The right column is rebuilt as their
// cross product, so the axes stay perpendicular. Spin at or below the threshold neither rotates
// nor damps.
void PhysicsVehicle::rotate()
{
    InitialVehicleSetup& s = *mSetup;
    const float a = mAngularImpulse.length();
    if(a <= MinAngularMomentum)
        return;
    const Ogre::Vector3 axis = mAngularImpulse / a;
    const float projected = momentOfInertiaProj(axis);
    if(projected > 0.0f)
    {
        const float angle = a / projected * doGetVelocityScale();
        Ogre::Matrix3 r;
        s.mOrientation.ToRotationMatrix(r);
        Ogre::Vector3 columns[3];
        for(int c = 1; c <= 2; ++c)
        {
            Ogre::Vector3 v = PhysicsAxes::flip(r.GetColumn(c));
            createRotMatrix(v, axis, angle);
            columns[c] = PhysicsAxes::flip(v);
        }
        columns[0] = columns[1].crossProduct(columns[2]);
        s.mOrientation.FromAxes(columns[0], columns[1], columns[2]);
    }
    mAngularImpulse *= s.mAirDensityRotation;
}

// While allDown survives the wheels' pass, the smallest of the stored contact depths along their
// summed direction is spread over six steps. The ring holds the last six lifts, and the sum adds
// the new lift and drops the oldest. A steady depth of 0.6 adds 0.1 a step and reaches 0.6 after
// six steps. A negative minimum means no lift.
void PhysicsVehicle::applyGroundOffset(bool allDown)
{
    Ogre::Vector3 lift = Ogre::Vector3::ZERO;
    if(allDown)
    {
        Ogre::Vector3 sum = Ogre::Vector3::ZERO;
        for(unsigned int i = 0; i < PhysicsWheels::Count; ++i)
            sum += mWheels.getContactDepth(i);
        const Ogre::Vector3 n = PhysicsAxes::normalisedOrSelf(sum);
        float m = GroundOffsetCap;
        for(unsigned int i = 0; i < PhysicsWheels::Count; ++i)
            m = std::min(m, n.dotProduct(mWheels.getContactDepth(i)));
        if(m >= 0.0f)
            lift = n * m / static_cast<float>(GroundOffsetSteps);
    }
    else
        mGroundOffsetSum *= GroundOffsetDecay;
    mGroundOffsetSum += lift - mGroundOffsetRing[mGroundOffsetIndex];
    mGroundOffsetRing[mGroundOffsetIndex] = lift;
    mGroundOffsetIndex = static_cast<unsigned char>((mGroundOffsetIndex + 1) % GroundOffsetSteps);
    // The offset is stored in the scene frame for the drawn body and wheels.
    mSetup->mGroundOffset = PhysicsAxes::flip(mGroundOffsetSum);
}

void PhysicsVehicle::setModelPosition()
{
    InitialVehicleSetup& s = *mSetup;
    s.mModelPosition = s.mPosition + s.mGroundOffset + s.mOrientation * s.mCentreOfGravity;
}

// The body node is placed before the wheels, whose drawn positions read the set-up's pose and
// ground offset.
void PhysicsVehicle::placeModel()
{
    InitialVehicleSetup& s = *mSetup;
    setModelPosition();
    if(mNode)
        mNode->setPosition(s.mModelPosition);
    mWheels.reposition();
    if(mNode)
        mNode->setOrientation(s.mOrientation);
    mWheels.rerotation();
}

// With both keys held, right wins. From 0 with left held, the steering goes 0.075, then 0.155, and
// so on. Going back past the middle moves twice as far per step.
float PhysicsVehicle::adjustSteering()
{
    if(mControllerKind == ControllerPlayer && mInputType == InputType_Keyboard)
    {
        float target = 0.0f;
        if(mSteerLeftHeld)
            target = 1.0f;
        if(mSteerRightHeld)
            target = -1.0f;
        float rate = SteerRate;
        if(mSteering != target)
        {
            mSteerRampSteps += 1.0f;
            rate = std::min(SteerRate + SteerRateGrowth * mSteerRampSteps, SteerRateMax);
        }
        else
            mSteerRampSteps = 0.0f;
        // Coming back through the middle is twice as quick.
        if(mSteering < target)
            mSteering = std::min(mSteering + (mSteering < 0.0f ? 2.0f * rate : rate), target);
        else
            mSteering = std::max(mSteering - (mSteering > 0.0f ? 2.0f * rate : rate), target);
    }
    mSteering = std::clamp(mSteering, -1.0f, 1.0f);
    const float sign = mSteering < 0.0f ? -1.0f : 1.0f;
    const float magnitude = std::fabs(mSteering);
    // Mouse or set steering is clamped here too, and only its magnitude goes through the curve.
    // The sign is restored afterwards.
    float e = mControllerKind == ControllerComputer ? doAdjustAISteering(magnitude) : mSetup->mSteer.getPoint(magnitude);
    e = e * sign * SteerLimit;
    const float momentum = mLinearImpulse.length();
    if(momentum < SteerBoostBelow)
        e *= 1.0f + (SteerBoostBelow - momentum) * SteerBoostPerUnit;
    // This step uses last step's correction. The car-to-car kick written for next step becomes the
    // new base, and the front wheels add to it during this step, so both act one step later.
    e -= mSteeringCorrection;
    mSteeringCorrection = mSteeringCorrectionNext;
    mSteeringCorrectionNext = 0.0f;
    return std::clamp(e, -SteerLimit, SteerLimit);
}

// Nitro boosts power fivefold for 199 steps; the 200th count switches it off. The throttle scale
// reaches only getPower, not the engine's own process call.
void PhysicsVehicle::calcTransmission()
{
    float factor = 1.0f;
    if(mNitro)
    {
        if(++mNitroSteps >= NitroSteps)
        {
            mNitroSteps = 0;
            mNitro = false;
        }
        else
            factor = NitroPower;
    }
    const float wheelSpeed = mWheels.calcVelocity(mSpeed, mThrottle, mBrake, mHandBrake);
    mEngine.process(wheelSpeed, mThrottle, mNitro);
    const float power = mEngine.getPower(mThrottle * doGetThrottleScale(), mLinearImpulse.length());
    mWheels.calcVelocityMore(power * factor, mEngine.mGear);
}

bool PhysicsVehicle::fallOffRestore()
{
    Ogre::Vector3 minimum, maximum;
    if(!trackBounds(minimum, maximum))
        return false;
    bool fell = false;
    const Ogre::Vector3& p = mSetup->mPosition;
    // z is negated because the track's box is in the physics frame.
    const float x = p.x, y = p.y, z = -p.z;
    // No test above the track: the height cap below keeps cars from leaving it upwards.
    if(x > maximum.x + FallOffMargin || z > maximum.z + FallOffMargin || x < minimum.x - FallOffMargin ||
       y < minimum.y - FallOffMargin || z < minimum.z - FallOffMargin)
    {
        repositionToStart();
        ++mFallOffCount;
        fell = true;
    }
    // A top of 50 gives a cap of 60. A top of -20 gives -10 (headroom 10 wins), and a top of -100
    // gives -80 (a fifth of 100 wins). The cap applies even after a reset.
    const float cap = maximum.y > 0.0f
                          ? HeightCapFactor * maximum.y
                          : maximum.y + std::max(HeightCapDepthShare * -maximum.y, HeightCapHeadroom);
    if(mSetup->mPosition.y > cap)
        mSetup->mPosition.y = cap;
    return fell;
}

// A counter of 0 or more counts touching steps up and free steps down. A touching step at 59
// starts recovery: the counter drops to -1 and mTurnOverCount rises once. Each negative step
// applies torque and counts down whatever touches. After 200 such steps the counter passes -200
// and returns to 0.
void PhysicsVehicle::turnOverRestore(bool touching)
{
    if(mTurnOverCounter >= 0 && !(touching && mTurnOverCounter + 2 > TurnOverSteps))
    {
        if(touching)
            ++mTurnOverCounter;
        else if(mTurnOverCounter > 0)
            --mTurnOverCounter;
        return;
    }
    if(mTurnOverCounter >= 0)
    {
        mTurnOverCounter = -1;
        ++mTurnOverCount;
    }
    // A righting torque that grows with the tilt and fades as the car spins faster.
    const Ogre::Vector3 up = PhysicsAxes(mSetup->mOrientation).mUp;
    // At rest the strength is 250; with spin 48 it falls to 10.
    adjustRot(Ogre::Vector3::UNIT_Y, up, RecoveryTorque / (mAngularImpulse.length() + 2.0f));
    if(--mTurnOverCounter < -RecoverySteps)
        mTurnOverCounter = 0;
}
