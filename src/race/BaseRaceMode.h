// The base of the race modes: one race, from loading behind the track loading
// screen through the start lights, the laps and the finish, to its teardown.
// The mode switcher builds it (initData, then initCamera), drives it every
// frame, reads its race positions and clears it before destroying it; one
// object serves exactly one race. Everything that outlives the race (the cars,
// the settings, the clocks and flags of the race) lives in the game state; the
// mode owns the track scene, the physics world, the race positions, the race
// display and the camera of this race. Split by operation: BaseRaceMode.cpp
// (lifecycle and teardown), _load.cpp (scene, world, track files, terrain,
// arrow), _cars.cpp (the cars of the race), _frame.cpp (start sequence and
// per-frame work), _finish.cpp (laps and finish), _camera.cpp (the cameras, their
// viewports and what each of them draws).
#pragma once

#include "app/BaseMode.h"
#include "rules/LapController.h"
#include "rules/LapUtils.h"
#include "rules/TrialGhost.h"
#include "scene/ModelsPool.h"
#include "scene/StaticMeshProcesser.h"
#include "state/InputKeyMapping.h"
#include "vehicles/KWBaseGraphicsVehicle.h"
#include "vehicles/PhysicsListener.h"

#include <OgreRenderTargetListener.h>
#include <OgreResourceGroupManager.h>
#include <OgreVector.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class AIUtils;
class CameraMan;
class Cheats;
class InitialVehicleSetup;
class KWAICar;
class KWBaseCar;
class KWControllableCar;
class KWPlayerCar;
class Physics;
class UIRace;

class BaseRaceMode : public BaseMode,
                     public LapUtils::Events,
                     public PhysicsListener,
                     public Ogre::ResourceGroupListener,
                     public Ogre::RenderTargetListener
{
public:
    explicit BaseRaceMode(const ModeContext& context);
    ~BaseRaceMode() override;

    // Loads the race; a track or car the race cannot use stops the loading with
    // one critical line (hasLoadFailed), and the switcher goes back to the menu.
    void initData(LoaderListener* listener) override;
    void initCamera() override;
    // Leaves nothing of the race behind: scene managers, viewports, cameras,
    // resource groups, sounds, the cars' models; safe after a failed load.
    void clearData() override;
    void frameStarted(const Ogre::FrameEvent& event) override;
    void frameRenderingQueued(const Ogre::FrameEvent& event) override;

    virtual void createBurnByPlayer();
    virtual void createBombByPlayer();
    virtual void nitroByPlayer();
    // Shows the sign of a cheat that was switched on; off or InputKeyMappingNone hides it.
    virtual void cheatByPlayer(bool on, InputKeyMapping cheat);

    // The player's completed lap, from the player's lap tracker inside timeStepBefore.
    void onLapFinished() override;

    void resourceGroupScriptingStarted(const Ogre::String&, size_t) override {}
    void scriptParseStarted(const Ogre::String&, bool&) override {}
    void scriptParseEnded(const Ogre::String&, bool) override {}
    void resourceGroupScriptingEnded(const Ogre::String&) override {}
    void resourceGroupLoadStarted(const Ogre::String&, size_t) override {}
    void resourceGroupLoadEnded(const Ogre::String&) override {}
    void resourceLoadStarted(const Ogre::ResourcePtr&) override {}
    void resourceLoadEnded() override {}
    void worldGeometryStageStarted(const Ogre::String&) override {}
    void worldGeometryStageEnded() override {}

    void timeStepBefore(Physics* physics) override;
    void timeStepAfter(Physics* physics) override;

    // The window and the mirror texture tell the race what they draw: the mirror
    // never shows the player's own car, its particles or the tachometer needle;
    // the display draws over the display's viewport, the arrow over the race's.
    void preRenderTargetUpdate(const Ogre::RenderTargetEvent& event) override;
    void postRenderTargetUpdate(const Ogre::RenderTargetEvent& event) override;
    void preViewportUpdate(const Ogre::RenderTargetViewportEvent& event) override;

    // "PlayerCam" keeps the 4:3 picture's height: a wider window sees more to the sides.
    static float playerCameraAspect(float width, float height) { return width / height / 1.3333334f; }
    // The race viewport's top, as a share of the window's height: the picture is
    // shifted up so that its bottom lies behind the dashboard.
    static float raceViewportTop(float height) { return -(height / 4.73f / 1.7f) / height; }
    // The mirror texture's size from "Main.lua"; a size that is missing (0) or
    // makes no sense takes the default 256 x 64.
    static std::pair<int, int> mirrorTextureSize(int width, int height);

    // The race positions: the player first (index 0), then the computer cars in grid order.
    const LapController& getLapController() const { return mLapController; }
    // Why the loading stopped; empty when the race loaded.
    const std::string& getLoadError() const { return mLoadError; }
    bool hasLoadFailed() const { return !mLoadError.empty(); }

    // The mouse goes on to the race display.
    virtual void mousePressed(const Ogre::Vector2& position);
    virtual void mouseReleased(const Ogre::Vector2& position);
    virtual void mouseMoved(const Ogre::Vector2& position);
    // F5 in a single race; a race is not restarted in place.
    void restart() {}

    // Start sequence stages at race time t (ms), for the settings of the track's
    // start ("ready left start" and the others, in seconds).
    struct StartTimes
    {
        float ready = 0.0f, set = 0.0f, go = 0.0f, goLength = 0.0f;
    };
    // The field of view under nitro at counter value c of the table (keys ascending).
    static float interpolateFov(const std::vector<float>& keys, const std::vector<float>& values, float c);
    // The loading report of computer car k (0-based) of n.
    static float aiModelFraction(unsigned int k, unsigned int n) { return 0.81f + 0.09f * k / n; }

protected:
    virtual void clearScene();
    virtual void initMisc();

    // Extension points for the race modes; each is called at one fixed point.
    virtual void customInitScene() {}
    virtual void customClearScene() {}
    virtual void customInitUI() {}
    virtual void customClearUI() {}
    virtual void customProcessCollision(int) {}
    virtual void customUnloadResources() {}
    virtual void customFrameStartedDoProcessFrameBeforePhysics() {}
    virtual void customFrameStartedDoProcessFrameAfterPhysics() {}
    virtual void customFrameRenderingQueuedDoBegining() {}
    virtual void customFrameRenderingQueuedDoRaceStarted() {}
    virtual void customFrameRenderingQueuedDo2DUI() {}
    // After the frame statistics lines ("Main.FrameStatistics"), what the mode adds to them.
    virtual void customLogFrameStatistics() {}

    // Loading steps (BaseRaceMode_load.cpp, BaseRaceMode_cars.cpp).
    void initWorld();
    void initScene(LoaderListener* listener);
    void loadResources();
    void unloadResources();
    void initTerrain(LoaderListener* listener);
    void initLightLists();
    // The mirror texture, once per race-mode object, with the mirror option.
    void initRearViewMirror();
    void initModel(LoaderListener* listener);
    void deInitWorld();
    // Builds the car for this race on a copy of its start set-up: its files, its
    // scene model, its simulated car and its engine loops; false ends the loading.
    bool prepareCar(KWControllableCar& car, const std::string& character, const InitialVehicleSetup& start,
                    bool drivesCamera);
    // The time trial's two replay cars on the player's start: the stored ghost
    // in its own character's car, the player's new ghost in the player's.
    void initGhostCars(const InitialVehicleSetup& playerStart);
    // Where the car is and which way it faces: the sound listener and the arrow follow the player's.
    static void carAxes(const KWBaseCar& car, Ogre::Vector3& position, Ogre::Vector3& up, Ogre::Vector3& forward);
    // Per-frame steps (BaseRaceMode_frame.cpp).
    void beforeStartSequence();
    void processSounds();
    // When "Main.lua" asks for them, the frame statistics of the race on screen
    // (frame times, physics steps) go to the log every few seconds.
    void logFrameStatistics(float seconds);
    void resetFrameStatistics();
    // The race is over for the player (BaseRaceMode_finish.cpp): the finish
    // timer starts, "Race finished" with the time shown, the camera stands at the
    // track's finish camera, the mirror goes and the sign of the position shows.
    void finishRace(float shownTime, unsigned int position);
    // The time trial's two replay cars (BaseRaceMode_finish.cpp).
    void showGhostCar(KWBaseGraphicsVehicle& ghost, bool visible);
    bool isGhostCarShown(const KWBaseGraphicsVehicle& ghost) const;
    // With "Main.ComputerDrivesPlayer" a computer driver of the track gives the
    // player's car its steering and pedals each step; the car stays the player's
    // in everything else (laps, hiscore, ghost, camera). For unattended runs.
    void driveByComputer(KWPlayerCar& player);
    // The chase camera goes to the car that drives it (cameraCarIndex), every
    // other car of the game lets go of it; null: all let go. The camera car
    // places the camera at once.
    void handCameraMan(CameraMan* cameraMan);
    // The cars' engine loops end: the player's, then each computer car of the race.
    void deinitCarSounds();
    // Camera steps of initCamera and clearScene (BaseRaceMode_camera.cpp).
    void initRaceViewport(float width, float height);
    void initDisplayScene(float width, float height);
    void initRearViewCamera();
    // Removes the viewports of the window and of the mirror, and the race's
    // listening to them; how many viewports went.
    unsigned short removeRaceViewports();
    void destroyDisplayScene();
    // The player's car, its particles and the tachometer needle around a mirror
    // update; a race with more to hide from the mirror adds it.
    virtual void showWhatTheMirrorMustNotSee(bool visible);

    // The start set-up of grid slot `slot`; null when the track has no start record for it.
    static const InitialVehicleSetup* startSetupOfSlot(const GameState& state, unsigned int slot);
    // Ends the loading: one critical line (none when the reader wrote it), and the reason for the menu.
    void failLoading(const std::string& where, const std::string& why, bool logged = false);
    // A progress report to the listener (when there is one), also written to the log.
    void report(LoaderListener* listener, float fraction, const std::string& text) const;
    // The switcher's current mode is the time trial.
    bool isTimeTrial() const;
    // The computer cars of this race (the game state's count in race, at most 11).
    unsigned int aiCountInRace() const;
    // The index of the computer car that drives the camera, or -1 for the player's car.
    int cameraCarIndex() const;

    StaticMeshProcesser mStaticMeshProcesser;
    ModelsPool mModelsPool;
    LapController mLapController;
    std::shared_ptr<CameraMan> mCameraMan;
    std::shared_ptr<Physics> mPhysics;
    // The bomb and fireball pools of the race, listening to mPhysics right after the race.
    std::shared_ptr<Cheats> mCheats;
    std::shared_ptr<UIRace> mUIRace;
    // The display's own scene, camera "PlayerUICam" and viewport over the race's
    // (the tachometer needle lives there); the mirror's camera "RearViewCamera",
    // only with the mirror option. The scene managers own the cameras.
    Ogre::SceneManager* mUISceneManager = nullptr;
    Ogre::Viewport* mUIViewport = nullptr;
    Ogre::Camera* mRearViewCamera = nullptr;
    bool mListensToWindow = false;
    bool mIsFirstInit = true;
    std::vector<float> mNitroFovKeys;
    std::vector<float> mNitroFovValues;
    KWBaseGraphicsVehicle mGhostCarStored;
    KWBaseGraphicsVehicle mGhostCarNew;
    TrialGhost mTrialGhost;
    bool mGhostCarStoredShown = false;
    bool mGhostCarNewShown = false;

    // The computer cars of this race in grid order; a car without a start record stays out.
    std::vector<KWAICar*> mRacingAICars;
    std::string mLoadError;
    bool mResourcesLoaded = false;
    // The computer driver of the player's car ("Main.ComputerDrivesPlayer"); null: the player drives.
    bool mComputerDrivesPlayer = false;
    // "Main.ComputerDrivesPlayerAfter": seconds after the start before it takes
    // the wheel (a late player for unattended runs); 0 at once.
    float mComputerDrivesPlayerAfter = 0.0f;
    std::unique_ptr<AIUtils> mPlayerDriver;
    // "Main.HoldStart": where the start sequence still pauses the race by itself.
    enum class StartHold
    {
        None,
        BeforeReady,
        AtGo
    };
    StartHold mStartHold = StartHold::None;
    // Seconds between two frame statistics lines ("Main.FrameStatistics"; 0: none).
    float mStatisticsInterval = 0.0f;
    bool mStatisticsSkipFrame = true;
    unsigned int mStatisticsFrames = 0;
    float mStatisticsSeconds = 0.0f;
    float mStatisticsWorst = 0.0f;
    unsigned int mStepsSinceStatistics = 0;
};
