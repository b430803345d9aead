// The weapons on the sample track: its collision model, a physics world on a
// test clock, a scene for the weapons' particles, and cars that only register
// (plain set-ups, each with a collision radius) placed where a test wants them.
// For the weapons' tests and benchmarks.
#pragma once

#include "scene/StaticMeshProcesser.h"
#include "state/GameState.h"
#include "support/FakeClock.h"
#include "support/PhysicsCars.h"
#include "support/WeaponScene.h"
#include "vehicles/Physics.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <memory>
#include <vector>

class WeaponFixture
{
public:
    WeaponFixture();
    ~WeaponFixture();

    // A car at a scene position, facing its local -z turned by the orientation.
    PhysicsVehicle* addCar(const Ogre::Vector3& scenePosition,
                           const Ogre::Quaternion& orientation = Ogre::Quaternion::IDENTITY,
                           float collisionRadius = 3.0f, float aimTilt = 0.0f,
                           const Ogre::Vector3& momentum = Ogre::Vector3::ZERO);
    // Moves a car's set-up position (scene frame), or puts it at a physics-frame point.
    static void place(PhysicsVehicle* car, const Ogre::Vector3& scenePosition);
    static void placeAtPhysicsPoint(PhysicsVehicle* car, const Ogre::Vector3& point);
    const PhysicsVehicles& vehicles() const { return world.getVehicles(); }
    // Moves the clock on by one step of the world and runs it.
    void worldStep();

    WeaponScene scene;
    StaticMeshProcesser track;
    FakeClock clock;
    Physics world;
    GameState state;

private:
    std::vector<std::unique_ptr<PhysicsCars::Car>> mCars;
    uint32_t mSteps = 0;
};
