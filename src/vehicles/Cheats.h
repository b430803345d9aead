// The two cheat weapons of a race: owns the fireball pool and the bomb pool (100
// each), registers them with the race's Physics (fireballs first, then bombs:
// after the race mode, before the cars) and is the one way to fire them. The
// race mode makes one right after its Physics and keeps it for the race; the
// pools' engine objects live in the race's scene and "tempRes".
#pragma once

#include <memory>

namespace Ogre
{
    class SceneManager;
}

class CheatBombs;
class CheatBurns;
class Physics;
class PhysicsVehicle;
class SoundsProcesser;
class StaticMeshProcesser;

class Cheats
{
public:
    static constexpr unsigned int PoolSize = 100;

    // physics may be null (nothing registered, the caller steps the pools);
    // sceneManager may be null (headless runs: the weapons work unseen); sounds
    // may be null (silent explosions). fog chooses the particle material.
    Cheats(StaticMeshProcesser* track, Ogre::SceneManager* sceneManager, Physics* physics, bool fog,
           SoundsProcesser* sounds);
    ~Cheats();
    Cheats(const Cheats&) = delete;
    Cheats& operator=(const Cheats&) = delete;

    // Fire from the vehicle when a weapon is free; nothing happens otherwise
    // (the race mode plays the throw sound either way).
    void createBurnByPlayer(PhysicsVehicle* vehicle);
    void createBombByPlayer(PhysicsVehicle* vehicle);

    // A car leaves the race: its fireballs and bombs end now, so none waits
    // forever for a thrower that no longer steps, and none keeps its address.
    void endWeaponsOf(const PhysicsVehicle* vehicle);

    CheatBurns& getBurns() { return *mBurns; }
    CheatBombs& getBombs() { return *mBombs; }

private:
    Physics* mPhysics;
    std::shared_ptr<CheatBurns> mBurns;
    std::shared_ptr<CheatBombs> mBombs;
};
