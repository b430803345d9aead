// The networked race's building and teardown: the chat line, the controller's
// listener, the remote cars on the session's grid, the camera option, input and
// the clean-up of the cars the race built.
#include "net/MultiPlayerMode.h"

#include "app/JxLuaManager.h"
#include "app/MovableText.h"
#include "net/MultiplayerAILapFinishController.h"
#include "net/MultiplayerController.h"
#include "net/MultiplayerRaceRules.h"
#include "net/UIRaceMulti.h"
#include "state/GameLog.h"
#include "state/GameState.h"
#include "state/PlayerNames.h"
#include "vehicles/CameraMan.h"
#include "vehicles/InitialVehicleSetup.h"
#include "vehicles/KWAICar.h"
#include "vehicles/KWMultiplayerCar.h"
#include "vehicles/KWPlayerCar.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreLogManager.h>

const char* const MultiPlayerMode::DefaultCharacter = "frantic";

namespace
{
    // The camera option of "Main.lua": the networked computer car that drives the chase camera, or -1.
    int networkCameraCar(lua_State* pipeline)
    {
        const JxLuaManager lua;
        if(!pipeline || !lua.ReadScalarBool("Scene.IsCamToAI", pipeline))
            return -1;
        // Only the computer cars' slots: any other index leaves the camera where it is.
        const int index = lua.ReadScalarInt("Scene.AICamIndex", pipeline);
        // A negative index, or one equal to or above GameState::AICarCount, gives -1, the same as
        // the option being off or no pipeline.
        return index >= 0 && index < static_cast<int>(GameState::AICarCount) ? index : -1;
    }
}

// The mode becomes the controller's listener at once; the destructor undoes that only if no other
// listener has been set since.
MultiPlayerMode::MultiPlayerMode(const ModeContext& context, const std::shared_ptr<MultiplayerController>& controller)
    : BaseRaceMode(context), mUIRaceMulti(std::make_shared<UIRaceMulti>(context, this)), mController(controller)
{
    if(mController)
        mController->setEvents(this);
}

MultiPlayerMode::~MultiPlayerMode()
{
    // The controller may die with this mode (its last share) and say goodbye to
    // its session on the way: that must not reach a mode half destroyed.
    if(mController && mController->getEvents() == this)
        mController->setEvents(nullptr);
}

void MultiPlayerMode::customInitScene()
{
    GameState& state = mModeContext.getGameState();
    // Only the host drives computer cars; a guest shows the host's.
    if(!state.mIsHost)
        state.setAICountInRace(0);
}

void MultiPlayerMode::customInitUI()
{
    mUIRaceMulti->load(mModeContext.getTrayManager(), mModeContext.getGameState());
}

void MultiPlayerMode::initCamera()
{
    // The base builds mCameraMan first; only then can it be handed to the networked computer car
    // that the option names.
    BaseRaceMode::initCamera();
    const int index = networkCameraCar(mModeContext.getPipeline());
    if(index >= 0)
        mModeContext.getGameState().getMultiplayerCarAI(static_cast<unsigned>(index)).mCameraMan = mCameraMan.get();
}

bool MultiPlayerMode::buildRemoteCar(KWMultiplayerCar& car, const std::string& character, unsigned slot,
                                     bool drivesCamera, const std::string& name, bool nameTag)
{
    GameState& state = mModeContext.getGameState();
    const InitialVehicleSetup* start = startSetupOfSlot(state, slot);
    if(!start)
    {
        // Logged under prepareDataForSession, the only caller here.
        logCritical("MultiPlayerMode::prepareDataForSession", "the track \"" + state.mTrackName +
                                                                 "\" has no start record for grid slot " +
                                                                 std::to_string(slot) + "; that car stays out");
        return false;
    }
    InitialVehicleSetup setup = *start;
    lua_State* pipeline = mModeContext.getPipeline();
    car.setCharacterName(character);
    if(!car.initModel(pipeline, state, mSceneMgr, mMainNode, &mModelsPool, mPhysics.get(), character, setup,
                      drivesCamera, name, nameTag))
    {
        logCritical("MultiPlayerMode::prepareDataForSession",
                    "the car of \"" + character + "\" cannot race; that car stays out");
        return false;
    }
    car.initSounds(pipeline, state);
    // The car is placed and counted for laps only after its model built, so a car that stays out
    // never reports a lap.
    car.repositionVehicle(setup.mStartTransform);
    mLapController.addCar(&car);
    return true;
}

void MultiPlayerMode::prepareDataForSession(const MultiplayerSessionStartInfo& info)
{
    // The copy is kept before the checks, so the start info is there even when nothing is built; a
    // second call after a successful one only replaces this copy.
    mSessionStartInfo = info;
    if(!mSceneMgr || !mPhysics || hasLoadFailed() || mIsSessionPrepared)
    {
        Ogre::LogManager::getSingleton().logMessage(
            "[MultiPlayerMode::prepareDataForSession]: the race is not loaded; no car built");
        return;
    }
    GameState& state = mModeContext.getGameState();
    // Taken from the room now; later changes of host do not change who may send the computer cars'
    // finishes.
    if(mController)
        mRaceHostName = mController->getRoomInfo().host;

    // The cars built here steer by a value (the received steering), as with the mouse.
    const int inputType = state.mInputType;
    // Nothing between here and the restore returns early (failed cars use continue); an early
    // return would leave the player on mouse input.
    state.mInputType = InputType_Mouse;

    // Sessions naming more computer characters than GameState::AICarCount get only that many cars;
    // for example, 3 characters under a larger cap give n = 3, and every grid slot below depends
    // on n.
    const unsigned n = static_cast<unsigned>(std::min<size_t>(info.aiCharacters.size(), GameState::AICarCount));
    if(const InitialVehicleSetup* start =
           startSetupOfSlot(state, MultiplayerRaceRules::humanGridSlot(n, info.localGridIndex)))
        state.getPlayerCar().repositionVehicle(start->mStartTransform);
    else
        logCritical("MultiPlayerMode::prepareDataForSession",
                    "no start record for the player's grid slot " +
                        std::to_string(MultiplayerRaceRules::humanGridSlot(n, info.localGridIndex)) +
                        "; the player starts where the race put the car");

    // Cars of an earlier session are dropped and the networked computer count reset before this
    // session's cars are built.
    state.clearMultiplayerCarsHuman();
    state.setMultiplayerCountAI(0);
    const int cameraCar = networkCameraCar(mModeContext.getPipeline());

    for(unsigned k = 0; k < info.humanNames.size(); ++k)
    {
        // The local player's own entry in humanNames gets no remote car; its index still decides
        // its grid slot through humanGridSlot.
        if(k == info.localGridIndex)
            continue;
        const std::string& name = info.humanNames[k];
        // The race waits for every human of the session, whether its car could be built or not.
        mResults.addPlayer(name);
        const auto chosen = info.playerCharacters.find(name);
        const std::string character = chosen == info.playerCharacters.end() ? DefaultCharacter : chosen->second;
        // Fails when no car is left for another human; the logged name is sanitized because it
        // comes from the peer.
        if(!state.addMultiplayerCarHuman(name))
        {
            logCritical("MultiPlayerMode::prepareDataForSession", "no car left for the player [" +
                                                                     sanitizePlayerName(name) + "]");
            continue;
        }
        KWMultiplayerCar* car = state.getMultiplayerCarHuman(name);
        // A car that cannot be built is removed again, so remoteHumanCars never lists it, yet
        // mResults still waits for that player. On a guest with the camera option off, each remote
        // human's car is built with drivesCamera set.
        if(!car || !buildRemoteCar(*car, character, MultiplayerRaceRules::humanGridSlot(n, k),
                                   !info.isHost && cameraCar < 0, name, true))
            state.removeMultiplayerCarHuman(name);
    }

    if(info.isHost)
    {
        // The car holds only a raw pointer to its listener; mAILapFinishControllers owns it, and
        // customClearScene clears the pointer before the cars outlive the race.
        for(KWAICar* car : mRacingAICars)
        {
            auto listener = std::make_shared<MultiplayerAILapFinishController>(state, *this, *car);
            car->getLapUtils().mListener = listener.get();
            mAILapFinishControllers.push_back(std::move(listener));
        }
    }
    else
    {
        // The count covers all n slots, even cars whose build fails; networkAICars drops those by
        // their missing physics vehicle.
        state.setMultiplayerCountAI(n);
        for(unsigned i = 0; i < n; ++i)
        {
            KWMultiplayerCar& car = state.getMultiplayerCarAI(i);
            const bool drivesCamera = cameraCar == static_cast<int>(i);
            const bool built = buildRemoteCar(car, info.aiCharacters[i], MultiplayerRaceRules::aiGridSlot(i),
                                              drivesCamera, "", false);
            // As the frame statistics name it.
            car.setLogName("computer car " + std::to_string(i));
            if(built && drivesCamera && car.mCameraMan)
            {
                // The computer car the option names has the camera to itself.
                state.getPlayerCar().mCameraMan = nullptr;
                car.processCamera(state);
            }
        }
    }

    state.mInputType = inputType;
    mIsSessionPrepared = true;
    // The counts are of cars that were actually built, not of the session's names.
    Ogre::LogManager::getSingleton().logMessage(
        "[MultiPlayerMode::prepareDataForSession]: " + std::to_string(remoteHumanCars().size()) +
        " remote players and " + std::to_string(networkAICars().size()) + " networked computer cars on the grid, " +
        std::string(info.isHost ? "hosting " : "joining ") + std::to_string(mRacingAICars.size()) +
        " local computer cars; the player on grid slot " +
        std::to_string(MultiplayerRaceRules::humanGridSlot(n, info.localGridIndex)));
}

std::vector<KWMultiplayerCar*> MultiPlayerMode::networkAICars() const
{
    GameState& state = mModeContext.getGameState();
    std::vector<KWMultiplayerCar*> cars;
    for(unsigned i = 0; i < state.getMultiplayerCountAI(); ++i)
    {
        KWMultiplayerCar& car = state.getMultiplayerCarAI(i);
        // Only cars whose physics vehicle exists count; a slot whose build failed, or was never
        // built, is skipped.
        if(car.getPhysicsVehicle())
            cars.push_back(&car);
    }
    return cars;
}

void MultiPlayerMode::showWhatTheMirrorMustNotSee(bool visible)
{
    BaseRaceMode::showWhatTheMirrorMustNotSee(visible);
    // The tags are turned off for the mirror's pass and back on afterwards, through the same
    // visible flag the base uses.
    for(KWMultiplayerCar* car : remoteHumanCars())
    {
        if(Ogre::MovableText* tag = car->getNameTag())
            tag->setVisible(visible);
    }
}

std::vector<KWMultiplayerCar*> MultiPlayerMode::remoteHumanCars() const
{
    GameState& state = mModeContext.getGameState();
    std::vector<KWMultiplayerCar*> cars;
    for(const std::string& name : state.getMultiplayerCarHumanNames())
    {
        KWMultiplayerCar* car = state.getMultiplayerCarHuman(name);
        if(car && car->getPhysicsVehicle())
            cars.push_back(car);
    }
    return cars;
}

void MultiPlayerMode::keyUp(MyGUI::KeyCode key, wchar_t text)
{
    mUIRaceMulti->keyUp(key, text);
}

void MultiPlayerMode::tabPressed()
{
    mUIRaceMulti->switchVisibleMessageWidget();
}

void MultiPlayerMode::frameStarted(const Ogre::FrameEvent& event)
{
    BaseRaceMode::frameStarted(event);
    mUIRaceMulti->frameStarted(event);
}

void MultiPlayerMode::createBurnByPlayer()
{
    BaseRaceMode::createBurnByPlayer();
    // The flag marks the weapon for repeating to the other players; nitro sets only its flag and
    // calls no base behaviour.
    mIsBurnPending = true;
}

void MultiPlayerMode::createBombByPlayer()
{
    BaseRaceMode::createBombByPlayer();
    mIsBombPending = true;
}

void MultiPlayerMode::nitroByPlayer()
{
    mIsNitroPending = true;
}

bool MultiPlayerMode::sendLobbyMessage(const MultiplayerLobbyData& data, bool toSelf, unsigned tries)
{
    // False when there is no controller, without trying at all.
    return mController && mController->sendLobbyMessage(data, toSelf, tries);
}

void MultiPlayerMode::noteRefusal(const char* where, const std::string& source, const std::string& kind,
                                  const std::string& message)
{
    // Without a controller nothing is counted or cut short: every refusal is logged in full.
    if(mController)
        mController->noteRefusal(where, source, kind, message);
    else
        logCritical(where, message);
}

void MultiPlayerMode::clearData()
{
    // The race UI goes first, while the tray manager the base clearData handles is still in place.
    mUIRaceMulti->destroy(mModeContext.getTrayManager());
    BaseRaceMode::clearData();
}

void MultiPlayerMode::customClearScene()
{
    GameState& state = mModeContext.getGameState();
    // Only built cars are cleared, each one's scene parts first and then its sounds.
    for(KWMultiplayerCar* car : networkAICars())
    {
        car->clear();
        car->deinitSounds();
    }
    for(KWMultiplayerCar* car : remoteHumanCars())
    {
        car->clear();
        car->deinitSounds();
    }
    // The cars outlive the race: none keeps its camera man or its lap listener.
    for(unsigned i = 0; i < GameState::AICarCount; ++i)
        state.getMultiplayerCarAI(i).mCameraMan = nullptr;
    for(KWAICar* car : mRacingAICars)
        car->getLapUtils().mListener = nullptr;
}

void MultiPlayerMode::customUnloadResources()
{
    // Only the sounds are released here; the cars themselves stay in GameState for the next race.
    for(KWMultiplayerCar* car : networkAICars())
        car->deinitSounds();
    for(KWMultiplayerCar* car : remoteHumanCars())
        car->deinitSounds();
}
