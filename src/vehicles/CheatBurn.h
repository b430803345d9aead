// One fireball of the burn weapon: shot along the car's heading at 10 units a
// step, it explodes where a probe at the shot saw the track, or at once when it
// passes another car, which it shoves along its flight. Its pool (CheatBurns)
// steps it in the physics' call for its shooter; each step is one pass over the
// cars, each shot one track query.
#pragma once

#include "vehicles/CheatWeapon.h"

#include <OgreNameGenerator.h>

class CheatBurn final : public CheatWeapon
{
public:
    static constexpr float Speed = 10.0f;
    static constexpr float NoHitRange = 1000.0f;
    static constexpr float HitReach = 10.0f;   // added to the car's collision radius
    static constexpr float HitImpulse = 10.0f;
    static constexpr float HitLever = 0.2f;
    static constexpr uint8_t FadeSteps = 25;

    // "Cheats/CheatBurn" followed by a counter: one name per fireball made.
    static Ogre::NameGenerator nameGenNodes;
    // "Cheats/CheatBurn/Particle/Material" followed by a counter: one per shot.
    static Ogre::NameGenerator nameGenParticleMaterials;

    CheatBurn(StaticMeshProcesser* track, Ogre::SceneManager* sceneManager, bool fog, SoundsProcesser* sounds);

    // Fires from the vehicle; ignored while the fireball is in use.
    void createBurnByPlayer(PhysicsVehicle* vehicle);
    // One step, only in the call for the shooter.
    void timeStepForVehicle(PhysicsVehicle* vehicle, const PhysicsVehicles& vehicles) override;

    float getTravelled() const { return mTravelled; }
    float getRange() const { return mRange; }

private:
    void explode();

    float mTravelled = 0.0f;
    float mRange = 0.0f;
};
