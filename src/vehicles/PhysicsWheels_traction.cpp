// What turns the wheels and what they do to the car through the ground: brakes
// and differential, engine drive and surface drag, traction by surface, load
// and slip, the clutch launch, and the stunt cheats that act with the wheels.
#include "vehicles/PhysicsWheels.h"

#include "scene/StaticMeshProcesser.h"
#include "vehicles/InitialVehicleSetup.h"
#include "vehicles/PhysicsAxes.h"
#include "vehicles/PhysicsContact.h"
#include "vehicles/PhysicsVehicle.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Brakes: the hand brake's strength, and how they soften towards standstill.
    constexpr float HandBrakeStrength = 2.6f;
    // Example for the softening in calcVelocity: at speed 0.3 the hand brake is halved, and at
    // speed 0.02 both brakes are further scaled by 20 × 0.02 = 0.4.
    constexpr float SlowSpeed = 0.4f;
    constexpr float StandstillSpeed = 0.05f;
    constexpr float StandstillFade = 20.0f;

    // Surface drag on the spin of the back and the front wheels.
    constexpr float BackDragShare = 0.6f;
    constexpr float FrontDragShare = 0.4f;

    // Traction.
    constexpr float SteerToUnit = 1.0526316f;   // 1 / 0.95, the steering's full lock
    // With the throttle down, this much of the normalised steering lock is ignored before grip
    // starts moving to the front.
    constexpr float ThrottleSteerOffset = 0.125f;
    // Grip moved from the back to the front at full brake or full hand brake.
    constexpr float BrakeShift = 0.17f;
    constexpr float OversteerShift = -0.11f;
    // A launched traction force longer than LaunchBelow is drawn towards this length.
    constexpr float LaunchTarget = 0.125f;
    constexpr float LaunchBelow = 0.25f;

    // Cheats.
    constexpr float IcbmPush = 3.0f;
    // The climb counter stops here, so the Apollo climb impulse grows by 0.03 a step up to 60 ×
    // 0.03 = 1.8.
    constexpr int ApolloSteps = 60;
    constexpr float ApolloPedal = 0.12f;
    constexpr float ApolloSteer = 0.1f;
    constexpr float ApolloClimb = 0.03f;
    constexpr float ApolloTurn = 40.0f;
    constexpr float ApolloLevel = 2.0f;
    constexpr float LunarGravity = 0.33f;
    constexpr float JumpPush = 20.0f;
    constexpr float HoverSteer = 0.9f;
    constexpr float HoverPitch = 0.3f;
    constexpr float HoverTurn = 2.5f;
    constexpr float HoverThrottle = 0.8f;
    constexpr float HoverBrake = 0.4f;
    constexpr float HoverLift = 0.5f;
    constexpr float HoverYaw = -2.0f;
    constexpr float GliderLift = -22.0f;
    constexpr float GliderThrust = 0.3f;
    constexpr float GliderSteer = 0.12f;
    constexpr float GliderPedal = 0.12f;

    // Moves a spin towards 0 by amount (which may carry it past 0).
    void slowDown(float& spin, float amount)
    {
        // A spin of exactly 0 takes the second branch and becomes -amount; a spin of 0.3 with
        // amount 0.5 ends at -0.2.
        spin = spin < 0.0f ? spin + amount : spin - amount;
    }
}

// The throttle is unused. The hand brake acts on the back wheels only, added to the foot brake;
// the front wheels get the foot brake alone. Each axle is scaled by its set-up brake value. The
// returned mean is taken after braking, and the differential blend below keeps it unchanged.
float PhysicsWheels::calcVelocity(float speed, float, float brake, float handBrake)
{
    const InitialVehicleSetup& s = *mSetup;
    float e = HandBrakeStrength * handBrake;
    float f = brake;
    // Below SlowSpeed the hand brake is halved and the foot brake is raised to at least that half:
    // hand brake 1 with no pedal at speed 0.3 gives e = 1.3 and f = 1.3, so the back wheels slow
    // by 2.6 × back brake and the front by 1.3 × front brake.
    if(speed < SlowSpeed)
    {
        e *= 0.5f;
        f = std::max(f, e);
        if(speed < StandstillSpeed)
        {
            // Towards standstill both fade linearly: at speed 0.02 they are scaled by 0.4, and at
            // speed 0 no brake acts.
            e *= StandstillFade * speed;
            f *= StandstillFade * speed;
        }
    }
    slowDown(mSpin[0], (e + f) * s.mBackBrake);
    slowDown(mSpin[1], (e + f) * s.mBackBrake);
    slowDown(mSpin[2], f * s.mFrontBrake);
    slowDown(mSpin[3], f * s.mFrontBrake);

    // The differential lets the back wheels differ only by the slip share.
    const float mean = 0.5f * (mSpin[0] + mSpin[1]);
    // Blends each back spin with the pair's mean by the slip share: slip 0.2 turns spins 10 and 6
    // (mean 8) into 8.4 and 7.6; slip 1 leaves them free, slip 0 locks them together.
    for(unsigned int i = 0; i < 2; ++i)
        mSpin[i] = mean * (1.0f - s.mDiffSlip) + mSpin[i] * s.mDiffSlip;
    return mean;
}

// Forward gears add power less a drag proportional to the spin, gear -1 subtracts both, and any
// other gear gives no drive. Each wheel takes its axle's share: a front-wheel-drive value of 0
// drives only the back wheels, 1 only the front.
void PhysicsWheels::calcVelocityMore(float power, int gear)
{
    const InitialVehicleSetup& s = *mSetup;
    const float drag = s.mTransmissionDrag;
    const float front = s.mFrontWheelDrive;
    for(unsigned int i = 0; i < Count; ++i)
    {
        const float share = isFront(i) ? front : 1.0f - front;
        if(gear > 0)
            mSpin[i] += (power - mSpin[i] * drag) * share;
        else if(gear == -1)
            mSpin[i] -= (power + mSpin[i] * drag) * share;
    }
    // Without a track there is no surface data, and the rolling drag is skipped.
    if(!mStaticMeshProcesser)
        return;
    for(unsigned int i = 0; i < Count; ++i)
    {
        // Only touching wheels over a known surface lose spin; the surface's first value scales
        // the loss, with the back wheels taking 0.6 of it and the front 0.4, so a value of 0.5
        // trims a back spin of 10 by 3.
        if(!mContact[i] || mTerrainIndex[i] < 0)
            continue;
        const float rolling = mStaticMeshProcesser->getTerrainData(static_cast<unsigned int>(mTerrainIndex[i])).mValues[0];
        mSpin[i] -= mSpin[i] * rolling * (isFront(i) ? FrontDragShare : BackDragShare);
    }
}

// Grip for each axle is worked out once per step from steering and brakes, then applied to the
// touching wheels. The cheats follow, and the launch count drops only afterwards, so traction in
// this step still sees the full count.
void PhysicsWheels::calcPhysics(PhysicsVehicle& car, float throttle, float brake, float handBrake,
                                float tractionScale, unsigned char& launchSteps, float launchFactor,
                                Ogre::Vector3& gravity)
{
    const InitialVehicleSetup& s = *mSetup;
    const PhysicsAxes axes(s.mOrientation);

    // Grip moves from the back to the front with steering lock and braking.
    const float offset = throttle != 0.0f ? ThrottleSteerOffset : 0.0f;
    const float lock = std::max(std::fabs(mSteer[3] * SteerToUnit) - offset, 0.0f);
    // Example: a steer of 0.475 normalises to 0.5, and less 0.125 with throttle gives a lock of
    // 0.375; with a turn finish of 0.75 the blend is 0.5, half-way between the low and high
    // traction values. Locks beyond the turn finish blend fully.
    const float blend = s.mTurnFinish >= lock ? lock / s.mTurnFinish : 1.0f;
    // A pulled hand brake replaces the foot brake here; the shift is added to the front and taken
    // from the back.
    const float shift = BrakeShift * (handBrake > 0.0f ? handBrake : brake);
    // With mOversteer below 1 and a positive low front traction this is negative, so grip is taken
    // from the front and added to the back; at 1 it vanishes.
    const float oversteer = OversteerShift * (1.0f - s.mOversteer) * s.mLowFrontTraction;
    const float front = s.mLowFrontTraction + oversteer + shift +
                        blend * (s.mHighFrontTraction - s.mLowFrontTraction);
    const float back = s.mLowRearTraction - oversteer + blend * (s.mHighRearTraction - s.mLowRearTraction) - shift;

    unsigned int touching = 0;
    // Visits wheels 3 down to 0. Touching counts every contact, with or without a surface, and
    // tells the cheats whether the car is on the ground.
    for(unsigned int n = 0; n < Count; ++n)
    {
        const unsigned int i = Count - 1 - n;
        if(!mContact[i])
            continue;
        ++touching;
        // A surface without terrain counts as touched but gives no grip.
        if(mTerrainIndex[i] >= 0 && mStaticMeshProcesser)
            traction(car, axes, i, throttle, tractionScale * (isFront(i) ? front : back), launchSteps, launchFactor);
    }
    // Runs with no wheel touching too, which is where the jump cheat ends and the glider acts in
    // the air.
    cheats(car, axes, throttle, brake, touching, gravity);
    if(launchSteps > 0)
        --launchSteps;
}

// Builds the wheel's rolling direction, scales the grip by its load, measures the tyre's slip
// against the ground and reads the surface's traction curve for the push along and across the
// roll. The force is applied at the wheel's arm, front wheels feed it back into the steering, and
// its part along the roll takes spin back from the wheel.
void PhysicsWheels::traction(PhysicsVehicle& car, const PhysicsAxes& axes, unsigned int i, float throttle,
                             float grip, unsigned char launchSteps, float launchFactor)
{
    const InitialVehicleSetup& s = *mSetup;
    const TerrainData& surface = mStaticMeshProcesser->getTerrainData(static_cast<unsigned int>(mTerrainIndex[i]));
    const Ogre::Vector3& normal = mNormal[i];

    // The way the wheel rolls: the car's forward along the ground, turned by the steer.
    const Ogre::Vector3 ahead = PhysicsAxes::normalisedOrSelf(PhysicsVehicle::findTangent(normal, axes.mForward));
    const Ogre::Vector3 dir =
        std::cos(mSteer[i]) * ahead + std::sin(mSteer[i]) * ahead.crossProduct(normal);

    const float weight = s.mMass * s.mGravityForce;
    // Load is measured against a quarter of the car's weight, so a wheel carrying exactly its
    // share reads the curve at 1; a set-up with zero weight reads it at 0.
    const float loadFactor = s.mSuspensionTraction.getPoint(weight != 0.0f ? mLoad[i] * 4.0f / weight : 0.0f);
    const float gamma = grip * loadFactor;

    // Slip: how the tyre's surface moves against the ground.
    const Ogre::Vector3 slip = dir * mSpin[i] - mPointImpulseTangent[i] * s.mInverseMass * PhysicsContact::SlideScale;
    const float sliding = slip.length();
    // Zero slip stays the zero vector, so along, across and the force are all zero.
    const Ogre::Vector3 unit = sliding > 0.0f ? slip / sliding : slip;
    const Ogre::Vector3 along = dir * dir.dotProduct(unit);
    const Ogre::Vector3 across = unit - along;

    const KWSpline* curve = PhysicsContact::tractionCurve(s, surface);
    // With no traction curve for this set-up and surface, all three readings are 0 and the wheel
    // gives no force.
    const float whole = curve ? curve->getPoint(sliding) : 0.0f;
    const float alongGrip = curve ? curve->getPoint(sliding * along.length()) : 0.0f;
    const float acrossGrip = curve ? curve->getPoint(sliding * across.length()) : 0.0f;
    const float* f = surface.mValues;

    // Surface values 3 and 2 weight the whole and along-slip readings for the push along the roll;
    // values 4 and 5 weight the across and whole readings for the side push below.
    Ogre::Vector3 force = along * (whole * f[3] + alongGrip * f[2]) * gamma;
    // A fresh clutch launch draws the force towards a gentle pull.
    const float forceLength = force.length();
    if(launchSteps > 0 && launchFactor > 0.0f && forceLength > LaunchBelow)
    {
        // Example: a full launch count with factor 1 gives w = 1, so a force of length 2 is scaled
        // by 0.125 / 2 to exactly 0.125; as the count falls, the force returns to full. Forces of
        // 0.25 or less are left alone.
        const float w = static_cast<float>(launchSteps) * launchFactor / static_cast<float>(PhysicsVehicle::LaunchSteps);
        force *= 1.0f - w + w * LaunchTarget / forceLength;
    }
    if(sliding <= 0.0f)
        return;
    // Side grip is raised when the throttle is off: the front falls from 1.15 to 1.0 at full
    // throttle, the back from 1.1 to 1.0.
    const float lateral = isFront(i) ? 1.15f - 0.15f * throttle : 1.1f - 0.1f * throttle;
    force += lateral * across * (f[4] * acrossGrip + f[5] * whole) * gamma;

    if(isFront(i))
        car.addSteeringCorrection(SteerFeedback * force.dotProduct(axes.mUp.crossProduct(dir)));
    car.adjustImpulseInc(mWheelArm[i], force);
    // The force's part along the roll is the reaction on the wheel: a forward pull slows the spin
    // by the set-up factor.
    mSpin[i] -= s.mWheelVelocitySub * dir.dotProduct(force);
}

// Each active cheat adds its effect in turn, so several can act in one step. Spider sets gravity
// before lunar scales it, so both together pull towards the surface at a third of the force.
void PhysicsWheels::cheats(PhysicsVehicle& car, const PhysicsAxes& axes, float throttle, float brake,
                           unsigned int touching, Ogre::Vector3& gravity)
{
    const InitialVehicleSetup& s = *mSetup;
    const Ogre::Vector3& up = axes.mUp;
    const Ogre::Vector3& right = axes.mRight;
    const Ogre::Vector3& forward = axes.mForward;
    const float steering = car.getSteering();
    const float speed = car.getLinearVelocity();
    const float rotationDrag = s.mAirDensityRotation;

    if(car.mCheatSpider && touching > 0)
    {
        // Pulled towards the surface under the wheels instead of down.
        Ogre::Vector3 sum = Ogre::Vector3::ZERO;
        for(unsigned int i = 0; i < Count; ++i)
            if(mContact[i])
                sum += mNormal[i];
        // Gravity points against the mean of the touching wheels' normals: two wheels on a wall
        // with normal (1,0,0) give a gravity of minus the gravity force along x.
        gravity = -s.mGravityForce / static_cast<float>(touching) * sum;
    }
    if(car.mCheatICBM)
        car.addLinearImpulseInc(IcbmPush * forward);
    if(car.mCheatApollo)
    {
        // The counter is read before it grows, so each step climbs by the count from before that
        // step.
        const int t = car.mApolloSteps;
        if(t < ApolloSteps)
            car.mApolloSteps = t + 1;
        const float a = (throttle - brake) * ApolloPedal;
        const float r = steering * ApolloSteer;
        car.addLinearImpulseInc(a * forward + ApolloClimb * static_cast<float>(t) * up - r * right);
        car.adjustRot(a * forward + up - r * right, up, speed * ApolloTurn);
        // Pulls the right axis back to the horizontal, keeping the car level in roll.
        car.adjustRot(PhysicsAxes::normalisedOrSelf(Ogre::Vector3(right.x, 0.0f, right.z)), right, ApolloLevel);
        Ogre::Vector3 spin = car.getAngularImpulse();
        spin.y += steering;
        // Steering adds spin about the vertical; the whole spin is then damped by the cube of the
        // rotation drag.
        car.setAngularImpulse(spin * rotationDrag * rotationDrag * rotationDrag);
    }
    if(car.mCheatLunar)
        gravity *= LunarGravity;
    if(car.mCheatJump)
    {
        // The push repeats on every step on the ground; the first step with no wheel touching
        // clears the flag, so the callback runs once.
        if(touching > 0)
            car.addLinearImpulseInc(JumpPush * up);
        else
        {
            // Off the ground: the jump is done, and with it the cheat.
            car.mCheatJump = false;
            if(car.mJumpDone)
                car.mJumpDone();
        }
    }
    if(car.mCheatHover)
    {
        // Starts below any real normal, so the first touching wheel wins and ties keep the higher
        // wheel number. With nothing touching, the turn is skipped and only the pushes act.
        Ogre::Vector3 highest(0.0f, -1.0f, 0.0f);
        for(unsigned int n = 0; n < Count; ++n)
        {
            const unsigned int i = Count - 1 - n;
            if(mContact[i] && mNormal[i].y > highest.y)
                highest = mNormal[i];
        }
        if(touching > 0)
            car.adjustRot2(highest - HoverSteer * steering * right + HoverPitch * (throttle - brake) * forward, up,
                           HoverTurn);
        car.addLinearImpulseInc((HoverThrottle * throttle - HoverBrake * brake) * forward + HoverLift * up);
        car.setAngularImpulse(car.getAngularImpulse() * rotationDrag * rotationDrag * rotationDrag);
        car.addAngularImpulseInc(HoverYaw * steering * right.crossProduct(forward));
    }
    // Glides in the air, or on the ground while braking.
    if(car.mCheatGlider && (touching == 0 || brake > 0.0f))
    {
        const Ogre::Vector3 wing = PhysicsAxes::normalisedOrSelf(0.95f * up - 0.05f * forward);
        // Momentum divided by speed and mass: the direction of travel.
        const Ogre::Vector3 heading = car.getLinearImpulse() / (speed * s.mMass);
        const float l = wing.dotProduct(heading);
        // k follows |l| up to 0.3 and then falls: l = 0.2 gives k = 0.2, and l = 0.5 gives 0.3 -
        // 0.125 = 0.175. The lift also grows with speed.
        const float k = std::fabs(l) <= 0.3f ? std::fabs(l) : 0.3f - 0.25f * std::fabs(l);
        const float lift = GliderLift * speed * l * k;
        car.addLinearImpulseInc(wing * lift + GliderThrust * forward);
        const float e = steering * GliderSteer;
        const float a = (throttle - brake) * GliderPedal;
        car.adjustRot(up - e * right + a * forward, up, speed * 50.0f);
        car.adjustRot(PhysicsAxes::normalisedOrSelf(0.01f * forward + 0.99f * Ogre::Vector3::UNIT_Y), up, speed * 0.48f);
        car.adjustRot(heading, forward, speed * 15.0f);
        Ogre::Vector3 spin = car.getAngularImpulse();
        // Adds twice the right axis's height to the y part of the spin, so a rolled car turns; the
        // spin is then damped by the square of the rotation drag.
        spin.y += 2.0f * right.y;
        car.setAngularImpulse(spin * rotationDrag * rotationDrag);
    }
}
