// The bombs of a race (see CheatPool): Cheats makes 100 and throws them.
#pragma once

#include "vehicles/CheatBomb.h"
#include "vehicles/CheatPool.h"

class CheatBombs : public CheatPool<CheatBomb>
{
public:
    using CheatPool<CheatBomb>::CheatPool;

    // The first idle bomb is thrown; with all in use nothing happens.
    void createBombByPlayer(PhysicsVehicle* vehicle)
    {
        if(CheatBomb* bomb = firstIdle())
            bomb->createBombByPlayer(vehicle);
    }
};
