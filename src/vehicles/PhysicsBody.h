// The body sphere of one simulated car ("body base 0", "body radius"): pushed out
// of the track and rubbed by its surface. Owned by its PhysicsVehicle. For now it
// touches nothing; its contacts grow here.
#pragma once

#include <OgreVector.h>

class InitialVehicleSetup;
class Physics;
class PhysicsVehicle;
class StaticMeshProcesser;

class PhysicsBody
{
public:
    PhysicsBody(const InitialVehicleSetup& setup, Physics* world, const StaticMeshProcesser* processer);

    // Centre and previous centre at the set-up's position (physics frame).
    void init();
    void initStep();
    // True when the sphere hit the track this step.
    bool process(PhysicsVehicle& car);

private:
    const InitialVehicleSetup* mSetup;
    Physics* mPhysics;
    const StaticMeshProcesser* mStaticMeshProcesser;
    Ogre::Vector3 mCentre = Ogre::Vector3::ZERO;
    Ogre::Vector3 mPreviousCentre = Ogre::Vector3::ZERO;
};
