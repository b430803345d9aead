// The cars of a race: the race positions, the player's car, the time trial's
// ghost, and the computer cars in grid order, each on the start set-up of its
// grid slot. The cars are the game state's; a race builds and clears them.
#include "race/BaseRaceMode.h"

#include "app/LoaderListener.h"
#include "formats/TEXLoader.h"
#include "state/GameLog.h"
#include "state/GameState.h"
#include "state/LogStep.h"
#include "vehicles/InitialVehicleSetup.h"
#include "vehicles/KWAICar.h"
#include "vehicles/KWPlayerCar.h"
#include "vehicles/Physics.h"

namespace
{
    // The set-up of the car on grid slot `slot`; null when the track has no start record for it.
    const InitialVehicleSetup* startSetupOfSlot(const GameState& state, unsigned int slot)
    {
        for(size_t i = 0; i < state.mInitialVehicleSlots.size() && i < state.mInitialVehicleSetups.size(); ++i)
        {
            if(state.mInitialVehicleSlots[i] == slot)
                return &state.mInitialVehicleSetups[i];
        }
        return nullptr;
    }
}

bool BaseRaceMode::prepareCar(KWBaseCar& car, const std::string& character, const InitialVehicleSetup& start,
                              bool drivesCamera)
{
    GameState& state = mModeContext.getGameState();
    car.setCharacterName(character);
    const std::string carId = state.getSTRKartwell().getCarFromCharacter(character);
    InitialVehicleSetup setup = start;
    if(!car.loadCarFiles(state, carId, setup, mPhysics.get()))
    {
        failLoading("BaseRaceMode::initModel", "the car \"" + carId + "\" of \"" + character + "\" cannot race");
        return false;
    }
    car.initPhysicalModel(mPhysics.get(), nullptr, nullptr, setup,
                          car.isComputer() ? InputType_Keyboard : static_cast<InputType>(state.mInputType));
    (void)drivesCamera;
    return true;
}

void BaseRaceMode::initModel(LoaderListener* listener)
{
    const LogStep logStep("BaseRaceMode::initModel");
    GameState& state = mModeContext.getGameState();
    TEXLoader().load(state.getPFLoaderData(), "data/misc", "arrow_m_3.tex", "OriginalArrow", "tempRes", 1.0f);
    const int cameraCar = cameraCarIndex();

    mLapController.clear();
    KWPlayerCar& player = state.getPlayerCar();
    mLapController.addCar(&player);
    player.getLapUtils().mListener = this;

    report(listener, 0.8f, "player model loading");
    // The player starts behind the computer cars: set-up n of n computer cars.
    const unsigned int n = aiCountInRace();
    const InitialVehicleSetup* playerStart = startSetupOfSlot(state, n);
    if(!playerStart)
    {
        failLoading("BaseRaceMode::initModel",
                    "the track \"" + state.mTrackName + "\" has no start record for the player's grid slot " +
                        std::to_string(n));
        return;
    }
    if(!prepareCar(player, player.getCharacterName(), *playerStart, cameraCar < 0))
        return;
    report(listener, 0.81f, "player model loaded");

    if(isTimeTrial())
    {
        mTrialGhost.init(state.mUserDir, state.getTrackNameAsOriginal(), player.getCharacterName());
        mGhostCarStored.setCharacterName(mTrialGhost.hasGhost() ? mTrialGhost.getCharacter() : player.getCharacterName());
        mGhostCarNew.setCharacterName(player.getCharacterName());
        if(state.mGhost)
        {
            // The stored ghost drives from the start; the player's own lap only once it beat it.
            showGhostCar(mGhostCarStored, mTrialGhost.hasGhost());
            showGhostCar(mGhostCarNew, false);
        }
    }

    mRacingAICars.clear();
    for(unsigned int k = 0; k < n; ++k)
    {
        KWAICar& car = state.getAICar(k);
        const InitialVehicleSetup* start = startSetupOfSlot(state, k);
        if(!start)
        {
            // Never another car's slot: the car stays out of this race.
            logCritical("BaseRaceMode::initModel", "the track \"" + state.mTrackName +
                                                       "\" has no start record for grid slot " + std::to_string(k) +
                                                       "; that computer car stays out of the race");
            continue;
        }
        if(!car.getAIUtils().isUsable())
        {
            failLoading("BaseRaceMode::initModel", "the computer driver of grid slot " + std::to_string(k) +
                                                       " on \"" + state.mTrackName + "\" cannot drive");
            return;
        }
        const std::string character = k < state.mAICharacters.size() ? state.mAICharacters[k] : car.getCharacterName();
        if(!prepareCar(car, character, *start, cameraCar == static_cast<int>(k)))
            return;
        mLapController.addCar(&car);
        car.getLapUtils().mListener = nullptr;
        mRacingAICars.push_back(&car);
        report(listener, aiModelFraction(k, n), "ai model loaded");
    }
}
