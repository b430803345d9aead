// The four roof spheres of one simulated car (0 and 1 at the back, 2 and 3 at the
// front, the first of each pair on +X): they keep a car on its roof from sinking,
// rub along the surface, and tell the car that it lies there (which drives its
// turn-over recovery). Owned by its PhysicsVehicle; four sphere tests a step
// against the car's track query.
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

    PhysicsRoofs(const InitialVehicleSetup& setup, Physics* world, StaticMeshProcesser* processer);

    // Every centre at the set-up's position (physics frame).
    void init();
    void initStep();
    // The car's momentum at each roof sphere.
    void calcImpulses(const Ogre::Vector3& angularImpulse, const Ogre::Vector3& angularImpulseCopy,
                      const Ogre::Vector3& axis, const Ogre::Vector3& linearImpulse, float k);
    // True when any roof sphere hit the track this step (also a surface without terrain, which gives no push).
    bool process(PhysicsVehicle& car);

    const Ogre::Vector3& getCentre(unsigned int j) const { return mCentre[j]; }
    const Ogre::Vector3& getPointImpulse(unsigned int j) const { return mPointImpulse[j]; }

private:
    const InitialVehicleSetup* mSetup;
    Physics* mPhysics;
    StaticMeshProcesser* mStaticMeshProcesser;
    Ogre::Vector3 mPointImpulse[Count];
    Ogre::Vector3 mCentre[Count];
    Ogre::Vector3 mPreviousCentre[Count];
};
