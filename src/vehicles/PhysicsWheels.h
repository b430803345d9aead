// The four wheels of one simulated car: suspension travel and the ground's push
// on each wheel, the surface under it, spin driven by the engine and slowed by
// brakes and surface, traction by surface, load and slip, the clutch launch, the
// front wheels' steering feedback, the drawn wheels and the stunt cheats. Owned
// by its PhysicsVehicle, which calls it at fixed points of every step; the car
// scene model, sounds and particles read the per-wheel state. Four sphere tests
// a step against the car's one track query; nothing here allocates.
// Wheel order: 0 back right, 1 back left, 2 front right, 3 front left.
#pragma once

#include <OgreVector.h>

namespace Ogre
{
    class SceneNode;
}

class InitialVehicleSetup;
class Physics;
class PhysicsAxes;
class PhysicsVehicle;
class StaticMeshProcesser;

class PhysicsWheels
{
public:
    static constexpr unsigned int Count = 4;
    // Wheels 2 and 3 steer; 0 and 1 are at the back.
    static bool isFront(unsigned int wheel) { return wheel >= 2; }

    PhysicsWheels(const InitialVehicleSetup& setup, Physics* world, StaticMeshProcesser* processer);

    // Stores the drawn wheels (null entries, or a null list, for a car without a
    // scene) and takes the start values from the live set-up.
    void init(Ogre::SceneNode** wheelNodes);
    // Takes the start values from the given set-up (a car put back at its start).
    void init(const InitialVehicleSetup& setup);

    // Hubs and travel from the current pose; clears this step's contact state.
    void initStep();
    // The front wheels' steer value.
    void setSteering(float steering);
    // The car's momentum at each wheel's lowest point.
    void calcImpulses(const Ogre::Vector3& angularImpulse, const Ogre::Vector3& angularImpulseCopy,
                      const Ogre::Vector3& axis, const Ogre::Vector3& linearImpulse, float k);
    // Suspension, contacts and the ground's push. allDown stays true only when
    // every wheel is pressed in beyond its travel.
    void process(PhysicsVehicle& car, bool& allDown);
    // The averaged ground normal of wheel i over the triangles its last sphere
    // test overlapped, and the depth value its push reads.
    float averageCollisionNormal(const Ogre::Vector3& up, unsigned int wheel, Ogre::Vector3& normal) const;
    // Brakes and differential; the back wheels' mean spin.
    float calcVelocity(float speed, float throttle, float brake, float handBrake);
    // Engine drive and the surfaces' drag on the spins.
    void calcVelocityMore(float power, int gear);
    // Traction of the touching wheels, then the cheats; may bend gravity.
    void calcPhysics(PhysicsVehicle& car, float throttle, float brake, float handBrake, float tractionScale,
                     unsigned char& launchSteps, float launchFactor, Ogre::Vector3& gravity);
    // Place and turn the drawn wheels (no nodes: nothing to do).
    void reposition();
    void rerotation();

    // Wheels 0 to 3; any other number is a wheel that touches nothing and does not turn.
    unsigned char getWheelCollision(unsigned int wheel) const { return wheel < Count ? mContact[wheel] : 0; }
    signed char getWheelTerainIndex(unsigned int wheel) const { return wheel < Count ? mTerrainIndex[wheel] : -1; }
    float getWheelVelocity(unsigned int wheel) const { return wheel < Count ? mSpin[wheel] : 0.0f; }
    void setWheelVelocity(unsigned int wheel, float spin)
    {
        if(wheel < Count)
            mSpin[wheel] = spin;
    }
    // The rest take 0 to 3.
    // The ground's normal times how far the fully compressed wheel is pressed in.
    const Ogre::Vector3& getContactDepth(unsigned int wheel) const { return mContactDepth[wheel]; }
    // Suspension extension below the hub, 0 to "max travel".
    float getLength(unsigned int wheel) const { return mLength[wheel]; }
    float getStiffening(unsigned int wheel) const { return mStiffening[wheel]; }
    float getSteer(unsigned int wheel) const { return mSteer[wheel]; }
    float getRollAngle(unsigned int wheel) const { return mRollAngle[wheel]; }
    float getLoad(unsigned int wheel) const { return mLoad[wheel]; }
    const Ogre::Vector3& getNormal(unsigned int wheel) const { return mNormal[wheel]; }
    const Ogre::Vector3& getPointImpulse(unsigned int wheel) const { return mPointImpulse[wheel]; }
    // Wheel centre, physics frame, and its arm from the car's position.
    const Ogre::Vector3& getWheelCentre(unsigned int wheel) const { return mWheelCentre[wheel]; }
    const Ogre::Vector3& getWheelArm(unsigned int wheel) const { return mWheelArm[wheel]; }
    // Where the drawn wheel stands, scene frame.
    Ogre::Vector3 getDrawnPosition(unsigned int wheel) const;

private:
    // How much a front wheel's push turns the steering.
    static constexpr float SteerFeedback = 0.02f;

    void touch(PhysicsVehicle& car, const PhysicsAxes& axes, unsigned int wheel, bool& allDown);
    void traction(PhysicsVehicle& car, const PhysicsAxes& axes, unsigned int wheel, float throttle,
                  float grip, unsigned char launchSteps, float launchFactor);
    void cheats(PhysicsVehicle& car, const PhysicsAxes& axes, float throttle, float brake, unsigned int touching,
                Ogre::Vector3& gravity);

    const InitialVehicleSetup* mSetup;
    Physics* mPhysics;
    StaticMeshProcesser* mStaticMeshProcesser;
    Ogre::SceneNode* mWheelNodes[Count] = {nullptr, nullptr, nullptr, nullptr};

    // Physics frame. The hub is the top of the suspension; middle and lowest are
    // half-way and all the way down its travel.
    Ogre::Vector3 mHub[Count];
    Ogre::Vector3 mLowestArm[Count];
    Ogre::Vector3 mPreviousMiddle[Count];
    Ogre::Vector3 mMiddle[Count];
    Ogre::Vector3 mLowest[Count];
    Ogre::Vector3 mWheelArm[Count];
    Ogre::Vector3 mWheelCentre[Count];

    float mLength[Count] = {};
    float mPreviousLength[Count] = {};
    Ogre::Vector3 mContactDepth[Count];
    float mStiffening[Count] = {1.0f, 1.0f, 1.0f, 1.0f};
    float mSteer[Count] = {};
    float mSpin[Count] = {};
    float mRollAngle[Count] = {};
    Ogre::Vector3 mPointImpulse[Count];
    Ogre::Vector3 mPointImpulseTangent[Count];
    Ogre::Vector3 mNormal[Count];
    float mLoad[Count] = {};
    signed char mTerrainIndex[Count] = {-1, -1, -1, -1};
    unsigned char mContact[Count] = {};
};
