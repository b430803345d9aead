// The four wheels of one simulated car: suspension, ground contact, surface,
// spin, traction and the drawn wheels. Owned by its PhysicsVehicle, which calls
// it at fixed points of every step. For now the wheels touch nothing: the car
// keeps its own maths (steering, engine, recovery) while the wheels' grow here.
// Wheel order: 0 back right, 1 back left, 2 front right, 3 front left.
#pragma once

#include <OgreVector.h>

namespace Ogre
{
    class SceneNode;
}

class InitialVehicleSetup;
class Physics;
class PhysicsVehicle;
class StaticMeshProcesser;

class PhysicsWheels
{
public:
    static constexpr unsigned int Count = 4;

    PhysicsWheels(const InitialVehicleSetup& setup, Physics* world, const StaticMeshProcesser* processer);

    // Stores the drawn wheels (null entries, or a null list, for a car without a
    // scene) and takes the start values from the live set-up.
    void init(Ogre::SceneNode** wheelNodes);
    // Takes the start values from the given set-up (a car put back at its start).
    void init(const InitialVehicleSetup& setup);

    void initStep();
    void setSteering(float steering);
    void calcImpulses(const Ogre::Vector3& angularImpulse, const Ogre::Vector3& angularImpulseCopy,
                      const Ogre::Vector3& axis, const Ogre::Vector3& linearImpulse, float k);
    // allDown stays true only when every wheel is pressed in beyond its travel.
    void process(PhysicsVehicle& car, bool& allDown);
    // Brakes and differential; the back wheels' mean spin.
    float calcVelocity(float speed, float throttle, float brake, float handBrake);
    void calcVelocityMore(float power, int gear);
    void calcPhysics(PhysicsVehicle& car, float throttle, float brake, float handBrake, float tractionScale,
                     unsigned char& launchSteps, float launchFactor, Ogre::Vector3& gravity);
    void reposition();
    void rerotation();

    // Callers pass 0 to 3.
    unsigned char getWheelCollision(unsigned int wheel) const { return mContact[wheel]; }
    signed char getWheelTerainIndex(unsigned int wheel) const { return mTerrainIndex[wheel]; }
    float getWheelVelocity(unsigned int wheel) const { return mSpin[wheel]; }
    void setWheelVelocity(unsigned int wheel, float spin) { mSpin[wheel] = spin; }
    // The ground's normal times how far the fully compressed wheel is pressed in.
    const Ogre::Vector3& getContactDepth(unsigned int wheel) const { return mContactDepth[wheel]; }
    // Suspension extension below the hub, 0 to "max travel".
    float getLength(unsigned int wheel) const { return mLength[wheel]; }

private:
    const InitialVehicleSetup* mSetup;
    Physics* mPhysics;
    const StaticMeshProcesser* mStaticMeshProcesser;
    Ogre::SceneNode* mWheelNodes[Count] = {nullptr, nullptr, nullptr, nullptr};

    float mLength[Count] = {};
    float mPreviousLength[Count] = {};
    float mSteer[Count] = {};
    float mSpin[Count] = {};
    Ogre::Vector3 mContactDepth[Count] = {Ogre::Vector3::ZERO, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO,
                                          Ogre::Vector3::ZERO};
    signed char mTerrainIndex[Count] = {-1, -1, -1, -1};
    unsigned char mContact[Count] = {};
};
