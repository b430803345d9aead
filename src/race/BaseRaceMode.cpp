// The race mode's lifecycle: construction, the order of the loading, the
// teardown and the small questions every part of the race asks.
#include "race/BaseRaceMode.h"

#include "app/CustomTrayManager.h"
#include "app/GameModeSwitcher.h"
#include "app/InputHandler.h"
#include "app/JxLuaManager.h"
#include "app/LoaderListener.h"
#include "media/MusicProcessor.h"
#include "media/SoundsProcesser.h"
#include "race/UIRace.h"
#include "state/GameLog.h"
#include "state/GameState.h"
#include "state/LogStep.h"
#include "vehicles/AIUtils.h"
#include "vehicles/CameraMan.h"
#include "vehicles/Cheats.h"
#include "vehicles/KWAICar.h"
#include "vehicles/KWPlayerCar.h"
#include "vehicles/Physics.h"

#include <OgreCamera.h>
#include <OgreOverlay.h>
#include <OgreParticleSystemManager.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreViewport.h>

#include <algorithm>
#include <sstream>

BaseRaceMode::BaseRaceMode(const ModeContext& context)
    : BaseMode(context), mUIRace(std::make_shared<UIRace>(context))
{
    // The view widens from 90 to 120 degrees over the first half of the nitro and narrows back.
    const float fov[][2] = {{0.0f, 90.0f}, {100.0f, 120.0f}, {200.0f, 90.0f}};
    // Keys and values go into two lists in the same order, so the i-th key pairs with the i-th
    // value: key 100 with 120 degrees.
    for(const auto& [key, value] : fov)
    {
        mNitroFovKeys.push_back(key);
        mNitroFovValues.push_back(value);
    }
}

BaseRaceMode::~BaseRaceMode()
{
    // clearData let go of the window already; a race that never cleared must not stay its listener.
    if(mListensToWindow)
        if(Ogre::RenderWindow* window = mModeContext.getRenderWindow())
            window->removeListener(this);
}

// A null listener means no progress line is logged either; otherwise the line is logged before the
// listener hears it.
void BaseRaceMode::report(LoaderListener* listener, float fraction, const std::string& text) const
{
    if(!listener)
        return;
    std::ostringstream line;
    line << "[BaseRaceMode::loadState]: " << fraction << " " << text;
    logNormalText(line.str());
    listener->loadState(fraction, text);
}

// Only the first failure of a load is kept and logged; later calls change nothing. A caller that
// has already logged the cause gets a normal line, any other a critical entry.
void BaseRaceMode::failLoading(const std::string& where, const std::string& why, bool logged)
{
    if(hasLoadFailed())
        return;
    mLoadError = why;
    if(logged)
        logNormalText("[" + where + "]: " + why + "; the race is not started");
    else
        logCritical(where, why + "; the race is not started");
}

// False when there is no mode switcher.
bool BaseRaceMode::isTimeTrial() const
{
    const GameModeSwitcher* switcher = mModeContext.getGameModeSwitcher();
    return switcher && switcher->getMode() == RaceTimeTrial;
}

// Capped at the number of computer cars that exist: a state asking for more races with
// GameState::AICarCount of them.
unsigned int BaseRaceMode::aiCountInRace() const
{
    return std::min(mModeContext.getGameState().getAICountInRace(), GameState::AICarCount);
}

// Returns -1 for the player's car. It also returns -1 when there is no script pipeline or the
// script does not put the camera on a computer car. With 3 computer cars in the race, an index of
// 3 or more gives -1.
int BaseRaceMode::cameraCarIndex() const
{
    const JxLuaManager lua;
    lua_State* pipeline = mModeContext.getPipeline();
    if(!pipeline || !lua.ReadScalarBool("Scene.IsCamToAI", pipeline))
        return -1;
    // An index outside the computer cars of this race is ignored: the player's car keeps the camera.
    const int index = lua.ReadScalarInt("Scene.AICamIndex", pipeline);
    return index >= 0 && index < static_cast<int>(aiCountInRace()) ? index : -1;
}

void BaseRaceMode::initData(LoaderListener* listener)
{
    const LogStep logStep("BaseRaceMode::initData");
    GameState& state = mModeContext.getGameState();
    // A new load starts with no failure recorded, so a failure in an earlier load does not stop
    // this one.
    mLoadError.clear();
    if(lua_State* pipeline = mModeContext.getPipeline())
    {
        const JxLuaManager lua;
        // The script's main runs first, so the Main values read next are the ones present after it
        // ran.
        lua.CallFunction_0_0("main", pipeline);
        mStatisticsInterval = lua.ReadScalarFloat("Main.FrameStatistics", pipeline);
        mComputerDrivesPlayer = lua.ReadScalarBool("Main.ComputerDrivesPlayer", pipeline);
        // A negative delay is read as 0.
        mComputerDrivesPlayerAfter = std::max(0.0f, lua.ReadScalarFloat("Main.ComputerDrivesPlayerAfter", pipeline));
        // A race of fewer laps than the track's, for unattended runs; 0 keeps the track's.
        // A networked race keeps the laps its room agreed on.
        const GameModeSwitcher* switcher = mModeContext.getGameModeSwitcher();
        const bool networked = switcher && switcher->getMode() == RaceMultiplayer;
        const int laps = lua.ReadScalarInt("Main.LapsCount", pipeline);
        if(laps > 0 && !networked)
            state.mLapsCount = static_cast<unsigned int>(laps);
        // A networked race has no pause to hold its start with.
        mStartHold = lua.ReadScalarBool("Main.HoldStart", pipeline) && !networked ? StartHold::BeforeReady
                                                                                  : StartHold::None;
    }

    // The scene is always set up; each later stage runs only while no failure has been recorded.
    // The reported fractions climb from 0.2 to 1.0.
    initScene(listener);
    if(!hasLoadFailed())
    {
        report(listener, 0.2f, "scene inited");
        loadResources();
        report(listener, 0.3f, "terrain loading");
        initTerrain(listener);
    }
    if(!hasLoadFailed())
    {
        report(listener, 0.8f, "models loading");
        initModel(listener);
    }
    if(!hasLoadFailed())
    {
        report(listener, 0.9f, "misc loading");
        initMisc();
        report(listener, 0.95f, "light list loading");
        initLightLists();
        report(listener, 1.0f, "all loaded");

        MusicProcessor& music = mModeContext.getMusicProcessor();
        // The track's CD track number names the music file: a number of 5 plays "track_5.ogg".
        music.initTrack("track_" + std::to_string(state.getSTRKartwell().getCDTrack(state.mTrackName)) + ".ogg",
                        state.mIsStuntTrack);
        music.play();
    }
}

// Gives the camera man to exactly one car: the computer car cameraCarIndex names, or else the
// player's car. A null camera man takes it from every car.
void BaseRaceMode::handCameraMan(CameraMan* cameraMan)
{
    GameState& state = mModeContext.getGameState();
    const int cameraCar = cameraCarIndex();
    // The cars outlive the race: none keeps a camera man the race has let go.
    state.getPlayerCar().mCameraMan = cameraCar < 0 ? cameraMan : nullptr;
    // Runs over all GameState::AICarCount cars, not only this race's, so a car left from a race
    // with more cars is cleared too.
    for(unsigned int k = 0; k < GameState::AICarCount; ++k)
        state.getAICar(k).mCameraMan = cameraCar == static_cast<int>(k) ? cameraMan : nullptr;
    if(!cameraMan)
        return;
    // The camera stands behind its car on the grid before the first step moves it.
    state.getPlayerCar().processCamera(state);
    for(unsigned int k = 0; k < GameState::AICarCount; ++k)
        state.getAICar(k).processCamera(state);
}

// Only the computer cars racing in this race are covered.
void BaseRaceMode::deinitCarSounds()
{
    mModeContext.getGameState().getPlayerCar().deinitSounds();
    for(KWAICar* car : mRacingAICars)
        car->deinitSounds();
}

// The input handler lets go of the camera man before it is freed, and the race UI is destroyed
// last, after the scene and the resources.
void BaseRaceMode::clearData()
{
    customClearUI();
    clearScene();
    unloadResources();
    if(InputHandler* input = mModeContext.getInputHandler())
        input->resetCameraMenPointer(nullptr);
    handCameraMan(nullptr);
    mCameraMan.reset();
    mUIRace->destroy(mModeContext.getTrayManager());
}

void BaseRaceMode::clearScene()
{
    GameState& state = mModeContext.getGameState();
    mUIRace->clearMiscPanelText();
    mUIRace->setVisibleFinishSign(false, 0);
    mUIRace->setVisibleCheat(false, InputKeyMappingNone);

    // Pause, start and finish state are reset, so the next race begins unpaused and not yet
    // started.
    state.resetGamePaused();
    state.mRaceStarted = false;
    state.mRaceFinished = false;

    KWPlayerCar& player = state.getPlayerCar();
    player.clear();
    player.deinitSounds();
    // The lap tracker no longer points at this race once it is gone.
    player.getLapUtils().mListener = nullptr;
    for(KWAICar* car : mRacingAICars)
    {
        car->clear();
        car->deinitSounds();
    }
    customClearScene();
    deInitWorld();

    SoundsProcesser& sounds = mModeContext.getSoundsProcesser();
    sounds.stopSounds();
    mModeContext.getMusicProcessor().stop();
    // The listener gain goes back to full, whatever the race had set.
    SoundsProcesser::setListenerGain(1.0f);
    state.setGlobalLight(nullptr);
    state.setShadowLight(nullptr);

    if(InputHandler* input = mModeContext.getInputHandler())
        input->resetCameraMenPointer(nullptr);
    handCameraMan(nullptr);
    mCameraMan.reset();

    // The arrow is taken off the tray layer before its pointer is dropped, so the layer keeps no
    // node of a destroyed scene.
    if(state.mArrowNode)
    {
        if(CustomTrayManager* trays = mModeContext.getTrayManager())
            trays->getTraysLayer()->remove3D(state.mArrowNode);
        state.mArrowNode = nullptr;
    }

    // The viewports go before the cameras they look through.
    const unsigned short viewports = removeRaceViewports();
    destroyDisplayScene();
    Ogre::Root* root = mModeContext.getRoot();
    // The scene manager is destroyed only when it and the root both exist. The pointers are
    // cleared in either case, so none points into a destroyed scene.
    if(mSceneMgr && root)
    {
        mSceneMgr->clearScene();
        mSceneMgr->destroyAllCameras();
        root->destroySceneManager(mSceneMgr);
        logNormalText("[BaseRaceMode::clearScene]: the race's scene manager and " + std::to_string(viewports) +
                      " viewports destroyed");
    }
    mSceneMgr = nullptr;
    mMainNode = nullptr;
    mCamera = nullptr;
    mViewport = nullptr;

    MusicProcessor& music = mModeContext.getMusicProcessor();
    // Once the race scene is gone, "track_0.ogg" plays again.
    music.initTrack("track_0.ogg", true);
    music.play();
}

void BaseRaceMode::deInitWorld()
{
    // The weapons leave the world's listeners before the world goes.
    mCheats.reset();
    // The terrain maps are cleared before the physics world goes.
    mStaticMeshProcesser.clearTerrainMaps();
    mPhysics.reset();
}

void BaseRaceMode::unloadResources()
{
    // No panel may still show the mirror's material when "tempRes" goes.
    mUIRace->setRearViewMirrorPanelMaterial("BaseWhite");
    mUIRace->setRearViewMirrorPanelShow(false);
    deinitCarSounds();
    customUnloadResources();
    mModeContext.getSoundsProcesser().stopSounds();
    // Every particle template goes, so the next race can define its templates again.
    if(Ogre::ParticleSystemManager* particles = Ogre::ParticleSystemManager::getSingletonPtr())
        particles->removeAllTemplates(true);
    // The groups are touched only after a load that marked them loaded. Each group is checked for
    // first, so a load that stopped before making it still unloads without an error. "Popular" is
    // only cleared, while "tempRes" is destroyed.
    if(mResourcesLoaded)
    {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        if(groups.resourceGroupExists("Popular"))
            groups.clearResourceGroup("Popular");
        if(groups.resourceGroupExists("tempRes"))
            groups.destroyResourceGroup("tempRes");
        // A second call leaves the resource groups alone.
        mResourcesLoaded = false;
    }
}

// The mouse handlers pass the position on to the race UI unchanged.
void BaseRaceMode::mousePressed(const Ogre::Vector2& position)
{
    mUIRace->mousePressed(position);
}

void BaseRaceMode::mouseReleased(const Ogre::Vector2& position)
{
    mUIRace->mouseReleased(position);
}

void BaseRaceMode::mouseMoved(const Ogre::Vector2& position)
{
    mUIRace->mouseMoved(position);
}
