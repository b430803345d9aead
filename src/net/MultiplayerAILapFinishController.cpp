#include "net/MultiplayerAILapFinishController.h"

#include "net/MultiPlayerMode.h"
#include "state/GameState.h"
#include "vehicles/KWAICar.h"

MultiplayerAILapFinishController::MultiplayerAILapFinishController(GameState& gameState, MultiPlayerMode& mode,
                                                                   KWAICar& car)
    : mGameState(gameState), mMultiPlayerMode(mode), mCar(car)
{
}

void MultiplayerAILapFinishController::onLapFinished()
{
    // The lap just completed is the one before the lap now driven.
    if(mCar.getLapUtils().getCurrentLap() == mGameState.mLapsCount + 1)
        mMultiPlayerMode.onRaceFinishedByAI(mCar);
}
