// The weapons of one kind for a race, all made when the pool is (no weapon is
// made or destroyed while the race runs), in a fixed pool order. A listener of
// the race's Physics: in the call for each car it steps every weapon, and only
// the weapons that car threw move. Header only; CheatBurns and CheatBombs are
// its two kinds.
#pragma once

#include "vehicles/PhysicsListener.h"

#include <vector>

class PhysicsVehicle;
class SoundsProcesser;
class StaticMeshProcesser;

namespace Ogre
{
    class SceneManager;
}

template<class Weapon>
class CheatPool : public PhysicsListener
{
public:
    CheatPool(StaticMeshProcesser* track, Ogre::SceneManager* sceneManager, bool fog, SoundsProcesser* sounds,
              unsigned int count)
    {
        mWeapons.reserve(count);
        for(unsigned int i = 0; i < count; ++i)
            mWeapons.emplace_back(track, sceneManager, fog, sounds);
    }

    void timeStepForVehicle(PhysicsVehicle* vehicle, const PhysicsVehicles& vehicles) override
    {
        for(Weapon& weapon : mWeapons)
            weapon.timeStepForVehicle(vehicle, vehicles);
    }

    // The vehicle's weapons end at once and are free again; nothing of the pool
    // points at it afterwards.
    void endWeaponsOf(const PhysicsVehicle* vehicle)
    {
        for(Weapon& weapon : mWeapons)
            if(weapon.isActive() && weapon.getOwner() == vehicle)
                weapon.end();
    }

    size_t size() const { return mWeapons.size(); }
    const Weapon& at(size_t i) const { return mWeapons.at(i); }
    size_t countActive() const
    {
        size_t active = 0;
        for(const Weapon& weapon : mWeapons)
            active += weapon.isActive() ? 1 : 0;
        return active;
    }

protected:
    // The first idle weapon in pool order; null when every one is in use.
    Weapon* firstIdle()
    {
        for(Weapon& weapon : mWeapons)
            if(!weapon.isActive())
                return &weapon;
        return nullptr;
    }

    std::vector<Weapon> mWeapons;
};
