// The cars of a race: the race positions, the player's car, the time trial's
// ghost, and the computer cars in grid order, each on the start set-up of its
// grid slot. The cars are the game state's; a race builds and clears them.
#include "race/BaseRaceMode.h"

#include "app/LoaderListener.h"
#include "formats/TEXLoader.h"
#include "state/GameLog.h"
#include "state/GameState.h"
#include "state/LogStep.h"
#include "state/STRSettings.h"
#include "state/Tools.h"
#include "vehicles/InitialVehicleSetup.h"
#include "vehicles/KWAICar.h"
#include "vehicles/KWPlayerCar.h"
#include "vehicles/Physics.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreLogManager.h>

const InitialVehicleSetup* BaseRaceMode::startSetupOfSlot(const GameState& state, unsigned int slot)
{
    for(size_t i = 0; i < state.mInitialVehicleSlots.size() && i < state.mInitialVehicleSetups.size(); ++i)
    {
        if(state.mInitialVehicleSlots[i] == slot)
            return &state.mInitialVehicleSetups[i];
    }
    return nullptr;
}

bool BaseRaceMode::prepareCar(KWControllableCar& car, const std::string& character,
                              const InitialVehicleSetup& start, bool drivesCamera)
{
    GameState& state = mModeContext.getGameState();
    // The game state's start record stays as the track gives it for the next race.
    InitialVehicleSetup setup = start;
    lua_State* pipeline = mModeContext.getPipeline();
    // The player's and the computer's cars override this form: each knows what it
    // is, and the last argument says whether it drives the race camera.
    if(!car.initModel(pipeline, state, mSceneMgr, mMainNode, &mModelsPool, mPhysics.get(), character, setup,
                      drivesCamera))
    {
        failLoading("BaseRaceMode::initModel", "the car of \"" + character + "\" cannot race", true);
        return false;
    }
    car.initSounds(pipeline, state);
    return true;
}

void BaseRaceMode::initGhostCars(const InitialVehicleSetup& playerStart)
{
    GameState& state = mModeContext.getGameState();
    const KWPlayerCar& player = state.getPlayerCar();
    lua_State* pipeline = mModeContext.getPipeline();

    // The stored ghost may drive another car: its wheels sit where that car's files put them.
    const std::string storedCharacter = mTrialGhost.hasGhost() ? mTrialGhost.getCharacter() : player.getCharacterName();
    mGhostCarStored.setCharacterName(storedCharacter);
    STRSettings params;
    params.parse(state.getPFLoaderStore(), "data/cars/" + mGhostCarStored.getCarPath(state) + "/data/default",
                 "params.str");
    InitialVehicleSetup storedSetup = playerStart;
    KWBaseCar::setWheelBase(storedSetup, params.getArray3Value("", "centre of gravity"),
                            params.getArray3Value("", "wheelbase back"), params.getArray3Value("", "wheelbase front"));
    // A ghost's model the pool refuses (logged there) leaves that replay out; the trial still runs.
    mGhostCarStored.initGraphicsModel(pipeline, state, mSceneMgr, mMainNode, &mModelsPool, storedCharacter,
                                      storedSetup, state.mAdvLightingPlayer);
    showGhostCar(mGhostCarStored, mTrialGhost.hasGhost());
    if(mTrialGhost.hasGhost())
        Ogre::LogManager::getSingleton().logMessage("[BaseRaceMode::initGhostCars]: the stored ghost of " +
                                                    storedCharacter + ", a lap of " +
                                                    Tools::SecondsToString(mTrialGhost.getBestTime()) + ", replays");

    mGhostCarNew.initGraphicsModel(pipeline, state, mSceneMgr, mMainNode, &mModelsPool, player.getCharacterName(),
                                   player.getSetup(), state.mAdvLightingPlayer);
    showGhostCar(mGhostCarNew, false);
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

    if(!mModelsPool.initModels(mSceneMgr, state))
    {
        failLoading("BaseRaceMode::initModel", "the direction arrow's model cannot be read", true);
        return;
    }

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
    if(PhysicsVehicle* vehicle = player.getPhysicsVehicle())
    {
        vehicle->getEngine().mMode = state.mTransmission;
        // The computer shifts no gears, and its steering is a value, not held keys.
        if(mPlayerDriver)
        {
            vehicle->getEngine().mMode = KWCarEngine::Automatic;
            vehicle->setInputType(InputType_Mouse);
        }
    }
    report(listener, 0.81f, "player model loaded");

    if(isTimeTrial())
    {
        mTrialGhost.init(state.mUserDir, state.getTrackNameAsOriginal(), player.getCharacterName());
        mGhostCarNew.setCharacterName(player.getCharacterName());
        // Without the ghost option the lap is still sampled, but nothing replays it.
        if(state.mGhost)
            initGhostCars(*playerStart);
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
