// The lap listener of one computer car on the host of a networked race: at the
// car's last lap it has the race tell every client (itself included) that the
// car finished. MultiPlayerMode makes one per computer car and keeps it for the
// race; the game state's car, the game state and the mode are not owned.
#pragma once

#include "rules/LapUtils.h"

class GameState;
class KWAICar;
class MultiPlayerMode;

class MultiplayerAILapFinishController : public LapUtils::Events
{
public:
    MultiplayerAILapFinishController(GameState& gameState, MultiPlayerMode& mode, KWAICar& car);
    virtual ~MultiplayerAILapFinishController() = default;

    void onLapFinished() override;

private:
    GameState& mGameState;
    MultiPlayerMode& mMultiPlayerMode;
    KWAICar& mCar;
};
