// The application's routing of keys and mouse, its ESC and Enter table, and
// the hotkeys and stunt cheats, driven without a window through a switcher
// whose modes record what reaches them.
#include "app/BaseApp.h"
#include "app/InputHandler.h"
#include "scene/StaticMeshProcesser.h"
#include "support/DebugScene.h"
#include "support/EngineRoot.h"
#include "support/GameData.h"
#include "support/LogCapture.h"
#include "support/RecordingModes.h"
#include "support/TempDir.h"
#include "vehicles/CameraMan.h"
#include "vehicles/InitialVehicleSetup.h"
#include "vehicles/KWCarFactory.h"
#include "vehicles/KWPlayerCar.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>

#include <gtest/gtest.h>

// The Lua headers are C; the block gives them C linkage for the lua_ calls in the script test.
extern "C"
{
#include <lua.h>
}

using namespace RecordingModes;

namespace
{
    // Members are built in declaration order, which the constructor relies on: the journal before
    // the recording factory, the factory before the app, and the set-up before the vehicle. The
    // player car is bound to the fixture's vehicle so cheat keys land on it, and the destructor
    // unbinds it before the vehicle is destroyed.
    class BaseAppTest : public ::testing::Test
    {
    protected:
        BaseAppTest() : factory(journal), app(factory, KWCarFactory()), vehicle(nullptr, nullptr, setup, nullptr, nullptr, InputType_Keyboard)
        {
            // The sample world's catalogue: a championship race needs its tracks.
            state().mUserDir = data.path();
            state().initOriginalData();
            // The set-up and the vehicle's saved copy both start at 2, the value that switching
            // hover off must restore.
            setup.mMaxTravel = 2.0f;
            vehicle.mSavedMaxTravel = 2.0f;
            const ModeContext context(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, app.getGameState(), &app,
                                      app.getSoundsProcesser(), app.getMusicProcessor());
            // The switcher shares the app's state, sounds and music, and the app routes keys
            // through it.
            switcher = std::make_shared<GameModeSwitcher>(context, factory);
            app.setGameModeSwitcher(switcher);
            state().getPlayerCar().setPhysicsVehicle(&vehicle);
        }
        ~BaseAppTest() override { state().getPlayerCar().setPhysicsVehicle(nullptr); }

        GameState& state() { return app.getGameState(); }

        void go(GameMode mode)
        {
            switcher->switchMode(mode);
            // A switch completes only at the end of a frame.
            switcher->frameEnded();
            ASSERT_EQ(mode, switcher->getMode());
        }

        // What one ESC (or Enter) does: the journal and the request it leaves.
        Log press(bool escape)
        {
            // Only this press's events are returned: escape true means ESC, false means Enter. A
            // pending switch is appended as its mode number.
            journal.events.clear();
            app.setShutdown(escape);
            Log events = journal.events;
            if(switcher->isSwitchRequested())
                events.push_back("request " + std::to_string(switcher->getRequestedMode()));
            return events;
        }

        // Keys act on release; no device and no text character are passed.
        void release(OIS::KeyCode key) { app.keyUp(OIS::KeyEvent(nullptr, key, 0)); }

        LogCapture log;
        GameData data;
        Journal journal;
        Factory factory;
        BaseApp app;
        InitialVehicleSetup setup;
        PhysicsVehicle vehicle;
        std::shared_ptr<GameModeSwitcher> switcher;
    };
}

TEST_F(BaseAppTest, EscapeAndEnterInTheMainMenu)
{
    // Each case gives the screen, whether the exit question is up, the key, the events expected
    // and whether the game then ends.
    const struct
    {
        SinglePlayerMenuStates screen;
        bool questionShowing;
        bool escape;
        Log events;
        bool shutdown;
    } cases[] = {
        {ModeSingleMulti, false, true, {"question Exit the game?"}, false},
        {ModeSingleMulti, false, false, {}, false},
        {ModeSingleMulti, true, true, {"topmost"}, false},
        {OptionTrophies, false, true, {"default background 1"}, false},
        {OptionTrophies, false, false, {"default background 1"}, false},
        {OptionCredits, false, true, {"default background 1"}, false},
        {OptionCredits, false, false, {}, false},
        {OptionChangeName, false, true, {"default background 1"}, false},   // the first screen
        {OptionChangeName, true, false, {}, false},
        {ModeSingleMulti, true, false, {}, true},   // Enter on the question ends the game: last
    };
    // One menu serves every case; each case shows its screen, sets or clears the question, shows
    // the screen again and then presses one key.
    for(const auto& c : cases)
    {
        // Labels failures with the screen number and the key.
        SCOPED_TRACE(std::to_string(c.screen) + (c.escape ? " ESC" : " Enter"));
        factory.lastMenu->showScreen(c.screen);
        if(c.questionShowing)
            factory.lastMenu->setSubmenu("Exit the game?");
        else
            factory.lastMenu->setTopmostSubmenu();
        factory.lastMenu->showScreen(c.screen);
        EXPECT_EQ(c.events, press(c.escape));
        EXPECT_EQ(c.shutdown, app.isShutdown());
    }
}

TEST_F(BaseAppTest, EscapeAndEnterInTheChampionshipMenu)
{
    go(RaceChampionship);
    go(MenuChampionship);
    // A missing menu fails here with a message instead of a null dereference below.
    const std::string menu = factory.lastMenu ? "" : "no menu";
    ASSERT_EQ("", menu);

    factory.lastMenu->showScreen(Podium);
    EXPECT_EQ((Log{}), press(false));
    EXPECT_EQ((Log{"question Retire from Championship?"}), press(true));
    EXPECT_EQ((Log{"podium"}), press(true)) << "ESC cancels the question";
    // ESC again brings the question back for the Enter below.
    press(true);
    EXPECT_EQ((Log{"topmost", "request 0"}), press(false)) << "Enter retires";

    // Completes the retire request before the second round.
    switcher->frameEnded();
    go(RaceChampionship);
    go(MenuChampionship);
    factory.lastMenu->showScreen(ChampionshipResults);
    // On the results screen, ESC leaves at once without a question.
    EXPECT_EQ((Log{"default background 0", "topmost", "request 0"}), press(true));
}

TEST_F(BaseAppTest, EscapePausesThenLeavesALocalRace)
{
    go(RaceSingle);
    EXPECT_EQ((Log{}), press(true));
    EXPECT_TRUE(state().isGamePaused());
    EXPECT_EQ((Log{}), press(false)) << "Enter does nothing in a race";

    // Key releases are what end a pause.
    release(OIS::KC_NUMPADENTER);
    EXPECT_TRUE(state().isGamePaused()) << "only the main Return key ends a pause";
    release(OIS::KC_RETURN);
    EXPECT_FALSE(state().isGamePaused());

    press(true);
    app.mouseReleased(OIS::MouseEvent(nullptr, OIS::MouseState()), OIS::MB_Right);
    EXPECT_FALSE(state().isGamePaused()) << "any mouse button ends a pause";

    // A first ESC pauses again; the second, pressed while paused, asks for mode 0.
    press(true);
    EXPECT_EQ((Log{"request 0"}), press(true));
}

TEST_F(BaseAppTest, EscapeLeavesTheLobbyAndNetworkedRacesAtOnce)
{
    go(MenuMultiplayer);
    EXPECT_EQ((Log{"request 0"}), press(true));
    switcher->switchMode(RaceMultiplayer);
    switcher->frameEnded();
    ASSERT_EQ(RaceMultiplayer, switcher->getMode());
    // ESC in a networked race asks for mode 3 at once, with no pause first.
    EXPECT_EQ((Log{"request 3"}), press(true));
    EXPECT_FALSE(state().isGamePaused()) << "a networked race is never paused";
}

TEST_F(BaseAppTest, KeypadTypesItsOwnCharacters)
{
    journal.events.clear();
    release(OIS::KC_NUMPAD5);
    release(OIS::KC_DIVIDE);
    release(OIS::KC_DECIMAL);
    // The journal logs the numeric key code and the character each keypad key types.
    EXPECT_EQ((Log{"key 76 text 5", "key 181 text /", "key 83 text ."}), journal.events);
}

TEST_F(BaseAppTest, StuntCheatsOneAtATime)
{
    go(RaceSingle);
    // Before the start signal the key is ignored.
    app.enableSticky();
    EXPECT_FALSE(vehicle.mCheatSticky) << "nothing before the start signal";
    state().mRaceStarted = true;

    // Each switch-on logs sign 20 off, which goes with switching every cheat off, before its own
    // sign; so hover's press first switches sticky off.
    journal.events.clear();
    app.enableSticky();
    EXPECT_TRUE(vehicle.mCheatSticky);
    // Sticky scales the height of the suspension traction curve by 1.5; hover widens the travel to
    // 6.
    EXPECT_FLOAT_EQ(1.5f, setup.mSuspensionTraction.getYScale());
    app.enableHover();
    EXPECT_FALSE(vehicle.mCheatSticky);
    EXPECT_FLOAT_EQ(1.0f, setup.mSuspensionTraction.getYScale()) << "sticky was switched off before hover";
    EXPECT_TRUE(vehicle.mCheatHover);
    EXPECT_FLOAT_EQ(6.0f, setup.mMaxTravel);
    EXPECT_EQ((Log{"cheat sign 20 off", "cheat sign 12 on", "cheat sign 20 off", "cheat sign 18 on"}),
              journal.events);
    EXPECT_TRUE(state().mCheatUsed);

    app.enableHover();
    EXPECT_FALSE(vehicle.mCheatHover) << "the same key switches it off";
    EXPECT_FLOAT_EQ(2.0f, setup.mMaxTravel);

    state().mCheatUsed = false;
    // Lunar replaces spider, since only one cheat acts at a time.
    app.enableSpider();
    app.enableLunar();
    EXPECT_TRUE(vehicle.mCheatLunar);
    EXPECT_FALSE(vehicle.mCheatSpider);
    EXPECT_FALSE(state().mCheatUsed) << "spider and lunar do not spoil lap times";

    app.enableJump();
    ASSERT_TRUE(vehicle.mCheatJump);
    ASSERT_TRUE(vehicle.mJumpDone);
    journal.events.clear();
    // Clears the flag and calls the callback as the wheels do on the first step off the ground.
    vehicle.mCheatJump = false;   // as the car does when it jumps
    vehicle.mJumpDone();
    EXPECT_EQ((Log{"cheat sign 20 off"}), journal.events) << "the jump's end switches every cheat off";

    state().mCheatUsed = false;
    journal.events.clear();
    app.enableNitro();
    EXPECT_TRUE(vehicle.mNitro);
    EXPECT_TRUE(state().mCheatUsed) << "nitro spoils lap times";
    EXPECT_EQ((Log{"cheat sign 20 off", "nitro sign"}), journal.events);
    // Apollo is on before the second nitro press.
    app.enableApollo();
    journal.events.clear();
    app.enableNitro();
    EXPECT_FALSE(vehicle.mCheatApollo) << "a second nitro only switches the cheats off";
    EXPECT_EQ((Log{"cheat sign 20 off"}), journal.events);
}

TEST_F(BaseAppTest, CheatsAndWeaponsOnlyWhereTheyBelong)
{
    go(RaceTimeTrial);
    state().mRaceStarted = true;
    journal.events.clear();
    app.enableSticky();
    // Time trial ignores cheats, the burn and nitro alike, so nothing is logged.
    app.createBurnByPlayer();
    app.enableNitro();
    EXPECT_FALSE(vehicle.mCheatSticky);
    EXPECT_FALSE(vehicle.mNitro);
    EXPECT_TRUE(journal.events.empty());

    // Back through the time-trial menu to a single race.
    switcher->switchMode(MenuTimeTrial);
    switcher->frameEnded();
    go(RaceSingle);
    state().mRaceStarted = false;
    journal.events.clear();
    // Bombs need the start signal.
    app.createBombByPlayer();
    EXPECT_TRUE(journal.events.empty()) << "not before the start signal";
    state().mRaceStarted = true;
    app.createBombByPlayer();
    EXPECT_EQ((Log{"bomb"}), journal.events);
}

TEST_F(BaseAppTest, EachStuntCheatSwitchesOnAloneAndOffAgain)
{
    go(RaceSingle);
    state().mRaceStarted = true;
    const struct
    {
        // Pointers to the key's handler and to the flag it sets on the vehicle.
        void (BaseApp::*key)();
        bool PhysicsVehicle::*flag;
        bool spoilsLaps;
        int sign;
    } cheats[] = {
        {&BaseApp::enableSticky, &PhysicsVehicle::mCheatSticky, true, 12},
        {&BaseApp::enableSpider, &PhysicsVehicle::mCheatSpider, false, 13},
        {&BaseApp::enableICBM, &PhysicsVehicle::mCheatICBM, true, 14},
        {&BaseApp::enableApollo, &PhysicsVehicle::mCheatApollo, true, 15},
        {&BaseApp::enableLunar, &PhysicsVehicle::mCheatLunar, false, 16},
        {&BaseApp::enableJump, &PhysicsVehicle::mCheatJump, true, 17},
        {&BaseApp::enableHover, &PhysicsVehicle::mCheatHover, true, 18},
        {&BaseApp::enableGlider, &PhysicsVehicle::mCheatGlider, true, 19},
    };
    for(const auto& c : cheats)
    {
        SCOPED_TRACE("cheat " + std::to_string(c.sign));
        state().mCheatUsed = false;
        // Reset so that only Apollo's switch-on can leave a count of 1.
        vehicle.mApolloSteps = 0;
        journal.events.clear();
        (app.*c.key)();
        EXPECT_TRUE(vehicle.*c.flag);
        EXPECT_EQ(c.spoilsLaps, state().mCheatUsed);
        EXPECT_EQ((Log{"cheat sign 20 off", "cheat sign " + std::to_string(c.sign) + " on"}), journal.events);
        EXPECT_EQ(c.sign == 15 ? 1 : 0, vehicle.mApolloSteps) << "apollo starts its count at 1";

        journal.events.clear();
        (app.*c.key)();
        EXPECT_FALSE(vehicle.*c.flag) << "the same key switches it off";
        EXPECT_EQ((Log{"cheat sign 20 off"}), journal.events);
    }
    // With every cheat off again, the traction curve and the travel are back at their start
    // values.
    EXPECT_FLOAT_EQ(1.0f, setup.mSuspensionTraction.getYScale());
    EXPECT_FLOAT_EQ(2.0f, setup.mMaxTravel);
}

TEST_F(BaseAppTest, WhileARaceLoadsOnlyTheReturnKeyActs)
{
    // Each result starts at the opposite of what is expected, so the expectations fail if the hook
    // never runs.
    bool pausedAfterMouse = false;
    bool requestAfterEscape = true;
    bool pausedAfterReturn = true;
    // Runs inside the race's initialisation, while input is still held back.
    factory.duringRaceInit = [&] {
        state().setGamePaused();
        app.mouseReleased(OIS::MouseEvent(nullptr, OIS::MouseState()), OIS::MB_Left);
        pausedAfterMouse = state().isGamePaused();
        app.setShutdown(true);
        requestAfterEscape = switcher->isSwitchRequested();
        release(OIS::KC_RETURN);
        pausedAfterReturn = state().isGamePaused();
    };
    go(RaceSingle);
    EXPECT_TRUE(pausedAfterMouse) << "the mouse is ignored while the race loads";
    EXPECT_FALSE(requestAfterEscape) << "so is ESC";
    EXPECT_FALSE(pausedAfterReturn) << "the release of Return still ends the pause";
}

TEST_F(BaseAppTest, DroppedCameraAndRenderTypeNeedARaceCamera)
{
    // The input handler holds the camera that the drop key needs.
    const auto input = std::make_shared<InputHandler>(&app);
    app.setInputHandler(input);
    DebugScene scene;
    Ogre::Camera* engineCamera = scene.get()->createCamera("BaseAppTestCamera");
    StaticMeshProcesser track;
    CameraMan camera(engineCamera, track, CameraChaseHigh);
    KWPlayerCar& car = state().getPlayerCar();

    go(RaceSingle);
    app.dropCamera();
    EXPECT_TRUE(car.mCameraAttached) << "not before the start signal";
    state().mRaceStarted = true;
    app.dropCamera();
    EXPECT_TRUE(car.mCameraAttached) << "not without a race camera";
    // From here on, the race has a camera.
    input->resetCameraMenPointer(&camera);

    const struct
    {
        CameraPositions view;
        bool finished;
        bool drops;
    } cases[] = {
        {CameraChaseHigh, false, true},
        {CameraChaseClose, false, true},
        {CameraCockpit, false, false},      // the cockpit view
        {CameraChaseHigh, true, false},     // after the finish
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.view) + (c.finished ? " finished" : ""));
        camera.setCameraPositionType(c.view);
        state().mRaceFinished = c.finished;
        // Reattached before each case, so the first press shows whether this view drops it.
        car.mCameraAttached = true;
        app.dropCamera();
        EXPECT_EQ(!c.drops, car.mCameraAttached);
        app.dropCamera();
        EXPECT_TRUE(car.mCameraAttached) << "the key toggles";
    }
    state().mRaceFinished = false;

    // The render type cycles from solid through wireframe and points back to solid.
    const Ogre::PolygonMode cycle[] = {Ogre::PM_WIREFRAME, Ogre::PM_POINTS, Ogre::PM_SOLID};
    for(Ogre::PolygonMode next : cycle)
    {
        app.switchRenderType();
        EXPECT_EQ(next, engineCamera->getPolygonMode());
    }

    // Through the menus to a networked race.
    go(MenuSinglePlayer);
    go(MenuMultiplayer);
    go(RaceMultiplayer);
    state().mRaceStarted = true;
    camera.setCameraPositionType(CameraChaseHigh);
    app.dropCamera();
    EXPECT_FALSE(car.mCameraAttached) << "a networked race drops the camera too";
    app.switchRenderType();
    EXPECT_EQ(Ogre::PM_SOLID, engineCamera->getPolygonMode()) << "but keeps its render type";
    // Cleared before the local camera is destroyed.
    input->resetCameraMenPointer(nullptr);
}

TEST(BaseAppLuaTest, ScriptsThatFailLeaveTheGameRunning)
{
    LogCapture log;
    TempDir scripts;
    scripts.write("good.lua", "ran = 'good'");
    // A syntax error, so this script never assigns ran.
    scripts.write("broken.lua", "ran = ");
    EngineRoot::addLocation(scripts.path(), "Lua");
    RecordingModes::Journal journal;
    RecordingModes::Factory modes(journal);
    // The app opens the Lua state that its scripts run in.
    BaseApp app(modes, KWCarFactory());

    const struct
    {
        const char* name;
        bool runs;
    } cases[] = {
        {"good.lua", true},
        {"broken.lua", false},
        {"missing.lua", false},   // reached from a running script: nothing may unwind into it
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.clear();
        // A failing script must not throw out of parseFile; it logs one critical line instead.
        EXPECT_NO_THROW(app.parseFile(c.name));
        EXPECT_EQ(c.runs ? 0u : 1u, log.count("[CRITICAL]: Lua Main Script File Error: "));
        ASSERT_NE(nullptr, BaseApp::getPipeline()) << "a failed script leaves the Lua state open";
    }
    // Only the first script assigned ran, so its value is still good.
    lua_State* lua = BaseApp::getPipeline();
    lua_getglobal(lua, "ran");
    EXPECT_STREQ("good", lua_tostring(lua, -1));
    lua_pop(lua, 1);
    // Drops the script location so later tests do not see it.
    EngineRoot::dropGroup("Lua");
}
