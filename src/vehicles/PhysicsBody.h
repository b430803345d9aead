// The body sphere of one simulated car ("body base 0", "body radius"): pushed out
// of the track and rubbed by its surface when the car bottoms out or rolls, and
// part of the report that drives the car's turn-over recovery. Owned by its
// PhysicsVehicle; one sphere test a step against the car's track query.
#pragma once

#include <OgreVector.h>

class InitialVehicleSetup;
class Physics;
class PhysicsVehicle;
class StaticMeshProcesser;

class PhysicsBody
{
public:
    PhysicsBody(const InitialVehicleSetup& setup, Physics* world, StaticMeshProcesser* processer);

    // Centre and previous centre at the set-up's position (physics frame).
    void init();
    void initStep();
    // True when the sphere hit the track this step (also a surface without terrain, which gives no push).
    bool process(PhysicsVehicle& car);

    const Ogre::Vector3& getCentre() const { return mCentre; }

private:
    const InitialVehicleSetup* mSetup;
    Physics* mPhysics;
    StaticMeshProcesser* mStaticMeshProcesser;
    Ogre::Vector3 mCentre = Ogre::Vector3::ZERO;
    Ogre::Vector3 mPreviousCentre = Ogre::Vector3::ZERO;
};
