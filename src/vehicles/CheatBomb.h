// One bomb: thrown forward and up from a car, it falls, bounces off the track
// with 0.95 of its speed, comes to rest, and explodes 201 steps after the throw
// or at once when it touches another car, throwing every car within 75 units
// upwards. Its pool (CheatBombs) steps it in the physics' call for its thrower;
// a flying bomb costs one track ray a step, every bomb one pass over the cars.
#pragma once

#include "vehicles/CheatWeapon.h"

#include <OgreNameGenerator.h>

class CheatBomb final : public CheatWeapon
{
public:
    static constexpr float ThrowSpeed = 8.0f;      // along the heading, and as much upwards
    static constexpr float Gravity = 0.8f;
    static constexpr float Drag = 0.97f;
    static constexpr float Bounce = 0.95f;
    static constexpr float StepBack = 0.1f;        // of the new velocity, off the surface
    static constexpr float RestSpeed = 5.0f;
    static constexpr uint8_t FuseSteps = 200;      // explodes once the count is above this
    static constexpr uint8_t ContactCount = 211;   // the count of a step that touched a car
    static constexpr float BlastRadius = 75.0f;
    static constexpr float BlastImpulse = 150.0f;  // at the centre, falling to 0 at the radius
    static constexpr float BlastLever = 0.1f;      // of the car's collision radius
    static constexpr uint8_t FadeSteps = 30;
    static constexpr float ThrowScale = 0.05f;
    static constexpr float FadeGrowth = 0.1f;

    // "Cheats/CheatBomb" followed by a counter: one name per bomb made.
    static Ogre::NameGenerator nameGenNodes;
    // "Cheats/CheatBomb/Particle/Material" followed by a counter: one per throw.
    static Ogre::NameGenerator nameGenParticleMaterials;

    CheatBomb(StaticMeshProcesser* track, Ogre::SceneManager* sceneManager, bool fog, SoundsProcesser* sounds);

    // Throws from the vehicle; ignored while the bomb is in use.
    void createBombByPlayer(PhysicsVehicle* vehicle);
    // One step, only in the call for the thrower.
    void timeStepForVehicle(PhysicsVehicle* vehicle, const PhysicsVehicles& vehicles) override;

    bool isMoving() const { return mMoving; }
    uint8_t getFuse() const { return mFuse; }

    // The upward push of the blast at distance d from a car, and its lever:
    // from the car's set-up position away from the bomb, straight up when the
    // bomb sits exactly there.
    static float blastImpulse(float d);
    static Ogre::Vector3 blastLever(const Ogre::Vector3& car, const Ogre::Vector3& bomb, float collisionRadius);

private:
    void bounce();
    void explode(const PhysicsVehicles& vehicles);

    bool mMoving = false;
    uint8_t mFuse = 0;
};
