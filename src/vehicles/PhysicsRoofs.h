// The four roof spheres of one simulated car (0 and 1 at the back, 2 and 3 at the
// front): they keep a car on its roof from sinking and tell the car that it lies
// there. Owned by its PhysicsVehicle. For now they touch nothing; their contacts
// grow here.
#pragma once

#include <OgreVector.h>

class InitialVehicleSetup;
class Physics;
class PhysicsVehicle;
class StaticMeshProcesser;

class PhysicsRoofs
{
public:
    static constexpr unsigned int Count = 4;

    PhysicsRoofs(const InitialVehicleSetup& setup, Physics* world, const StaticMeshProcesser* processer);

    void init();
    void initStep();
    void calcImpulses(const Ogre::Vector3& angularImpulse, const Ogre::Vector3& angularImpulseCopy,
                      const Ogre::Vector3& axis, const Ogre::Vector3& linearImpulse, float k);
    // True when any roof sphere hit the track this step.
    bool process(PhysicsVehicle& car);

private:
    const InitialVehicleSetup* mSetup;
    Physics* mPhysics;
    const StaticMeshProcesser* mStaticMeshProcesser;
    Ogre::Vector3 mPointImpulse[Count];
    Ogre::Vector3 mCentre[Count];
    Ogre::Vector3 mPreviousCentre[Count];
};
