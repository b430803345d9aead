/*
 * Owns the fireball and bomb pools of a race and, when given a Physics, keeps both registered with
 * it for its own lifetime. Firing, and ending a leaving car's weapons, go straight to the pools.
 */
#include "vehicles/Cheats.h"

#include "vehicles/CheatBombs.h"
#include "vehicles/CheatBurns.h"
#include "vehicles/Physics.h"

Cheats::Cheats(StaticMeshProcesser* track, Ogre::SceneManager* sceneManager, Physics* physics, bool fog,
               SoundsProcesser* sounds)
    : mPhysics(physics),
      mBurns(std::make_shared<CheatBurns>(track, sceneManager, fog, sounds, PoolSize)),
      mBombs(std::make_shared<CheatBombs>(track, sceneManager, fog, sounds, PoolSize))
{
    if(mPhysics)
    {
        mPhysics->addListener(mBurns.get());
        mPhysics->addListener(mBombs.get());
    }
}

Cheats::~Cheats()
{
    if(mPhysics)
    {
        // Removed before the pools are released, so Physics never steps a destroyed pool.
        mPhysics->removeListener(mBurns.get());
        mPhysics->removeListener(mBombs.get());
    }
    mBombs.reset();
    mBurns.reset();
}

void Cheats::createBurnByPlayer(PhysicsVehicle* vehicle)
{
    mBurns->createBurnByPlayer(vehicle);
}

void Cheats::createBombByPlayer(PhysicsVehicle* vehicle)
{
    mBombs->createBombByPlayer(vehicle);
}

void Cheats::endWeaponsOf(const PhysicsVehicle* vehicle)
{
    mBurns->endWeaponsOf(vehicle);
    mBombs->endWeaponsOf(vehicle);
}
