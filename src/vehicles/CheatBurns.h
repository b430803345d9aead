// The fireballs of a race (see CheatPool): Cheats makes 100 and fires them.
#pragma once

#include "vehicles/CheatBurn.h"
#include "vehicles/CheatPool.h"

class CheatBurns : public CheatPool<CheatBurn>
{
public:
    using CheatPool<CheatBurn>::CheatPool;

    // The first idle fireball fires; with all in use nothing happens.
    void createBurnByPlayer(PhysicsVehicle* vehicle)
    {
        if(CheatBurn* burn = firstIdle())
            burn->createBurnByPlayer(vehicle);
    }
};
