// The race mode without a window: the whole loading of the sample desert track
// (scene, world, track files, terrain, cars) on an engine without a render
// system, its reports and its refusals, the teardown, the start sequence and
// the player's laps and finish. What a race looks like is checked under Xvfb
// (e2e race_road).
#include "race/SinglePlayerMode.h"

#include "app/LoaderListener.h"
#include "race/UIRace.h"
#include "rules/TrialGhost.h"
#include "state/GhostPos.h"
#include "state/GameState.h"
#include "state/Tools.h"
#include "support/RaceWorld.h"
#include "vehicles/CameraMan.h"
#include "vehicles/KWAICar.h"
#include "vehicles/KWPlayerCar.h"
#include "vehicles/Physics.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreParticleSystem.h>
#include <OgreRenderTarget.h>
#include <OgreRoot.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <filesystem>

// The Lua headers are plain C headers, so they are included with C linkage; luaL_dostring below
// runs settings in the fixture's Lua state before the race loads.
extern "C"
{
#include <lauxlib.h>
#include <lualib.h>
}

namespace
{
    using namespace RaceWorld;

    // The race mode with what its tests look at: the display, the ghost cars,
    // and the hooks of the teardown, each noting what was already gone.
    class TestRace : public SinglePlayerMode
    {
    public:
        using SinglePlayerMode::SinglePlayerMode;

        // These accessors only read protected members of the mode; world dereferences the physics
        // pointer, so the tests call it only once initData has built the race.
        const UIRace& display() const { return *mUIRace; }
        // storedGhostShown and newGhostShown ask the mode about its two replay cars: the ghost
        // saved before the race was loaded, and the one recorded from this session's laps.
        bool storedGhostShown() const { return isGhostCarShown(mGhostCarStored); }
        bool newGhostShown() const { return isGhostCarShown(mGhostCarNew); }
        const TrialGhost& ghost() const { return mTrialGhost; }
        const KWBaseGraphicsVehicle& storedGhostCar() const { return mGhostCarStored; }
        const KWBaseGraphicsVehicle& newGhostCar() const { return mGhostCarNew; }
        Physics& world() { return *mPhysics; }
        CameraMan* cameraMan() const { return mCameraMan.get(); }

        // One entry per teardown hook, appended by note in the order the base mode calls the
        // hooks; the teardown test compares the whole list.
        std::vector<std::string> hooks;

    protected:
        // The overrides only record: each entry tells which parts of the race still existed when
        // the base mode reached that hook.
        void customClearUI() override { note("clear UI"); }
        void customClearScene() override { note("clear scene"); }
        void customUnloadResources() override { note("unload resources"); }

    private:
        // Builds the entry from the hook's name plus one tag for each part still present, in a
        // fixed order: the player's car in the physics world, its high engine sound, the weapons
        // (mCheats), the physics world and the scene manager. A missing part just drops its tag,
        // so "clear scene, weapons, world, scene" means the player's car has left the world and
        // lost its engine sound while the rest remains.
        void note(const std::string& hook)
        {
            const GameState& state = mModeContext.getGameState();
            hooks.push_back(hook + (state.getPlayerCar().getPhysicsVehicle() ? ", player in the world" : "") +
                            (state.getPlayerCar().getSoundHigh() ? ", player's engine" : "") +
                            (mCheats ? ", weapons" : "") + (mPhysics ? ", world" : "") + (mSceneMgr ? ", scene" : ""));
        }
    };

    // Keeps every loading report as (fraction, text) in arrival order, duplicates included.
    struct Reports : public LoaderListener
    {
        void loadState(float fraction, const std::string& text) override { seen.emplace_back(fraction, text); }
        std::vector<std::pair<float, std::string>> seen;
    };

    using RaceFixture = RaceWorld::Fixture<TestRace>;

    // The reports of the race itself: the track scene's texture reports between
    // "DE2 loaded" and "Textures loaded" depend on the track's textures.
    std::vector<std::pair<float, std::string>> raceReports(const Reports& reports)
    {
        std::vector<std::pair<float, std::string>> own;
        // textures is true only between a "DE2 loaded" report and the next "Textures loaded". Both
        // markers are kept, because the end marker clears the flag before the push and the start
        // marker sets it after. For reports A, DE2 loaded, t1, t2, Textures loaded, B, the result
        // is A, DE2 loaded, Textures loaded, B.
        bool textures = false;
        for(const auto& report : reports.seen)
        {
            if(report.second == "Textures loaded")
                textures = false;
            if(!textures)
                own.push_back(report);
            if(report.second == "DE2 loaded")
                textures = true;
        }
        return own;
    }
}

TEST(BaseRaceModeTest, LoadingReportsEveryStepInOrder)
{
    using R = std::vector<std::pair<float, std::string>>;
    // Reports that every mode gives, up to the player's model; each case's computer-car reports
    // are spliced in after these and before the closing reports below.
    const R before = {{0.1f, "world inited"},  {0.12f, "LLT loaded"},      {0.13f, "Exclusions loaded"},
                      {0.14f, "PHY loaded"},   {0.18f, "AI loaded"},       {0.2f, "scene inited"},
                      {0.3f, "terrain loading"}, {0.3f, "DE2 reading"},    {0.31f, "DE2 loaded"},
                      {0.7f, "Textures loaded"}, {0.8f, "models loading"}, {0.8f, "player model loading"},
                      {0.81f, "player model loaded"}};
    const R after = {{0.9f, "misc loading"}, {0.95f, "light list loading"}, {1.0f, "all loaded"}};
    // A single race adds one "ai model loaded" report per computer car, 0.03 apart from 0.81; a
    // time trial has none, so it goes straight from the player's model to "misc loading".
    struct Case
    {
        GameMode mode;
        R cars;
    } cases[] = {
        {RaceSingle, {{0.81f, "ai model loaded"}, {0.84f, "ai model loaded"}, {0.87f, "ai model loaded"}}},
        {RaceTimeTrial, {}},
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        RaceFixture fixture(c.mode);
        Reports reports;
        fixture.race->initData(&reports);
        // ASSERT ends this case on a failed load and prints the mode's own reason.
        ASSERT_FALSE(fixture.race->hasLoadFailed()) << fixture.race->getLoadError();
        R expected = before;
        expected.insert(expected.end(), c.cars.begin(), c.cars.end());
        expected.insert(expected.end(), after.begin(), after.end());
        const R seen = raceReports(reports);
        // The sizes are asserted first, so the indexed loop below never reads past either list.
        ASSERT_EQ(seen.size(), expected.size());
        for(size_t i = 0; i < seen.size(); ++i)
        {
            // Fractions are floats, so they are compared within 1e-5 rather than exactly.
            EXPECT_NEAR(seen[i].first, expected[i].first, 1e-5f) << i;
            EXPECT_EQ(seen[i].second, expected[i].second) << i;
        }
        // (The engine without a render system has critical warnings of its own.)
        EXPECT_EQ(fixture.log.count("[CRITICAL]"), 0u);
        // Every car of the race is in the physics world and the race positions, the player first.
        EXPECT_EQ(fixture.race->getLapController().getCarCount(), 1 + c.cars.size());
        // The race positions list the player's car first, as the very object held by the game
        // state.
        EXPECT_EQ(fixture.race->getLapController().getCar(0), &fixture.state.getPlayerCar());
        EXPECT_NE(fixture.state.getPlayerCar().getPhysicsVehicle(), nullptr);
        // Each car's model stands on its own grid slot; the arrow shows the arrow model.
        for(size_t i = 0; i < fixture.race->getLapController().getCarCount(); ++i)
        {
            const KWBaseCar* car = fixture.race->getLapController().getCar(i);
            ASSERT_NE(car->getCarNode(), nullptr) << i;
            // The player takes the grid slot after the computer cars. In a single race with three
            // computer cars, the player (car 0) stands on slot 3 and car i on slot i - 1; in a
            // time trial the player alone stands on slot 0.
            const unsigned int slot = i == 0 ? static_cast<unsigned int>(c.cars.size()) : static_cast<unsigned int>(i - 1);
            EXPECT_LT(car->getCarNode()->getPosition().distance(
                          fixture.state.mInitialVehicleSetups[slot].mStartTransform.getTrans()),
                      1.0f)
                << i;
        }
        ASSERT_NE(fixture.state.mArrowNode, nullptr);
        EXPECT_EQ(fixture.state.mArrowNode->numAttachedObjects(), 1u);
    }
}

TEST(BaseRaceModeTest, WithoutAListenerTheSameRaceLoadsSilently)
{
    RaceFixture fixture;
    // With no listener there is nowhere to report to, and the log must not carry the reports
    // instead.
    fixture.race->initData(nullptr);
    EXPECT_FALSE(fixture.race->hasLoadFailed());
    EXPECT_EQ(fixture.log.count("[BaseRaceMode::loadState]"), 0u);
    // Four cars: the player plus three computer cars, each with a physics vehicle.
    EXPECT_EQ(fixture.race->getLapController().getCarCount(), 4u);
    for(unsigned int k = 0; k < 3; ++k)
        EXPECT_NE(fixture.state.getAICar(k).getPhysicsVehicle(), nullptr) << k;
}

TEST(BaseRaceModeTest, ARaceItCannotLoadStopsWithOneCriticalLineAndLeavesNothing)
{
    struct Case
    {
        const char* name;
        std::string track;
        std::vector<unsigned int> missingSlots;
        std::string lastReport;
        std::string why;
        // Two of the three cases drive the default character; only the case with an unusable car
        // overrides it.
        std::string character = "frantic";
    } cases[] = {
        {"no lap line", "dam", {}, "world inited", "the track \"dam\" has no lap line to race on"},
        {"no start record for the player", "desert track", {3}, "player model loading",
         "the track \"desert track\" has no start record for the player's grid slot 3"},
        // The model pool writes the critical line.
        {"a car without its model", "desert track", {}, "player model loading",
         "the car of \"" + otherCarsCharacter() + "\" cannot race", otherCarsCharacter()},
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The missing slots drop start records from the track data; the fixture gets the character
        // only when a case uses a driver other than the default.
        RaceFixture fixture(RaceSingle, c.missingSlots, c.character == "frantic" ? "" : c.character);
        fixture.state.setRaceParameters(c.track, Novice);
        fixture.state.getPlayerCar().setCharacterName(c.character);
        // Counted before loading, so the teardown below can be shown to remove every scene manager
        // the failed load created.
        const size_t sceneManagers = EngineRoot::get().getSceneManagers().size();
        Reports reports;
        fixture.race->initData(&reports);
        EXPECT_EQ(fixture.race->getLoadError(), c.why);
        ASSERT_FALSE(reports.seen.empty());
        // The last report shows how far loading got: the lap-line refusal comes right after "world
        // inited", the other two once the player's model starts loading.
        EXPECT_EQ(reports.seen.back().second, c.lastReport);
        // Each refusal gives exactly one critical line, carrying the reason and the notice that
        // the race is not started.
        EXPECT_EQ(fixture.log.count("[CRITICAL]"), 1u);
        EXPECT_TRUE(fixture.log.contains(c.why + "; the race is not started"));

        // Teardown after a refusal still runs to the end: the scene manager count returns to its
        // value before loading, the "tempRes" group is gone, and neither the player's physics
        // vehicle nor the arrow node is left over.
        fixture.race->clearData();
        fixture.cleared = true;
        EXPECT_EQ(EngineRoot::get().getSceneManagers().size(), sceneManagers);
        EXPECT_FALSE(Ogre::ResourceGroupManager::getSingleton().resourceGroupExists("tempRes"));
        EXPECT_EQ(fixture.state.getPlayerCar().getPhysicsVehicle(), nullptr);
        EXPECT_EQ(fixture.state.mArrowNode, nullptr);
    }
}

TEST(BaseRaceModeTest, ARefusedCarAfterARaceReachesNothingOfThatRace)
{
    // The cars outlive their races: the second race's refused player car must
    // not clear itself from the first race's world (gone with it).
    const std::string broken = otherCarsCharacter();
    // The first race must load, so the refusal below can only come from the second.
    RaceFixture fixture(RaceTimeTrial, {}, broken);
    fixture.race->initData(nullptr);
    ASSERT_FALSE(fixture.race->hasLoadFailed()) << fixture.race->getLoadError();
    fixture.race->initCamera();
    fixture.race->clearData();
    // A fresh mode on the same context: the game state and its cars carry over from the first
    // race, whose world is already cleared.
    fixture.race = std::make_unique<TestRace>(fixture.switcher->getContext());
    // Now the player's car is the one that cannot race, so the second load stops at it.
    fixture.state.getPlayerCar().setCharacterName(broken);
    fixture.race->initData(nullptr);
    EXPECT_TRUE(fixture.race->hasLoadFailed());
    fixture.race->clearData();
    fixture.cleared = true;
    // No physics vehicle from either race is left on the player's car.
    EXPECT_EQ(fixture.state.getPlayerCar().getPhysicsVehicle(), nullptr);
    EXPECT_FALSE(Ogre::ResourceGroupManager::getSingleton().resourceGroupExists("tempRes"));
}

TEST(BaseRaceModeTest, AGridSlotWithoutAStartRecordLeavesItsCarOut)
{
    // Only grid slot 1 lacks a start record, so only computer car 1 is affected.
    RaceFixture fixture(RaceSingle, {1});
    fixture.race->initData(nullptr);
    ASSERT_FALSE(fixture.race->hasLoadFailed()) << fixture.race->getLoadError();
    // A missing computer slot gives one critical line but is not a refusal: the race still loads.
    EXPECT_EQ(fixture.log.count("[CRITICAL]"), 1u);
    EXPECT_TRUE(fixture.log.contains("no start record for grid slot 1; that computer car stays out of the race"));
    const LapController& positions = fixture.race->getLapController();
    // The positions close up around the missing car: the player, computer car 0, then computer car
    // 2.
    ASSERT_EQ(positions.getCarCount(), 3u);
    EXPECT_EQ(positions.getCar(1), &fixture.state.getAICar(0));
    EXPECT_EQ(positions.getCar(2), &fixture.state.getAICar(2));
    // The left-out car never gets a physics vehicle.
    EXPECT_EQ(fixture.state.getAICar(1).getPhysicsVehicle(), nullptr);
    // Car 2 stands on its own slot, not on slot 1's.
    const Ogre::Vector3 expected = fixture.state.mInitialVehicleSetups[1].mStartTransform.getTrans();
    EXPECT_TRUE(fixture.state.mInitialVehicleSlots[1] == 2u);
    EXPECT_LT(fixture.state.getAICar(2).getSetup().mPosition.distance(expected), 1.0f);
}

TEST(BaseRaceModeTest, TeardownClearsTheCarsThenTheWorldThenTheResources)
{
    RaceFixture fixture;
    GameState& state = fixture.state;
    // Counted before loading; after teardown the count must be back to this value.
    const size_t sceneManagers = EngineRoot::get().getSceneManagers().size();
    fixture.race->initData(nullptr);
    ASSERT_FALSE(fixture.race->hasLoadFailed());
    fixture.race->initCamera();
    // The race is marked started and paused, so the test can check that teardown resets both
    // flags.
    state.mRaceStarted = true;
    state.setGamePaused();

    fixture.race->clearData();
    fixture.cleared = true;
    // The cars go with their engines before the weapons, the weapons before the world.
    const std::vector<std::string> expected = {"clear UI, player in the world, player's engine, weapons, world, scene",
                                               "clear scene, weapons, world, scene", "unload resources"};
    // Compared as a whole list: three hooks, in this order, each with exactly the parts named.
    EXPECT_EQ(fixture.race->hooks, expected);
    EXPECT_FALSE(state.mRaceStarted);
    EXPECT_FALSE(state.mRaceFinished);
    EXPECT_FALSE(state.isGamePaused());
    EXPECT_EQ(state.mArrowNode, nullptr);
    // During a race the player's lap listener is the mode itself (see the computer-drives test);
    // teardown clears it along with the mode's other references.
    EXPECT_EQ(state.getPlayerCar().getLapUtils().mListener, nullptr);
    for(unsigned int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(state.getAICar(k).getPhysicsVehicle(), nullptr) << k;
        // Each computer car loses both its physics vehicle and its engine sound.
        EXPECT_EQ(state.getAICar(k).getSoundHigh(), nullptr) << k;
    }
    // No car keeps the race's camera man.
    EXPECT_EQ(state.getPlayerCar().mCameraMan, nullptr);
    EXPECT_EQ(state.getPlayerCar().getSoundLow(), nullptr);
    EXPECT_EQ(EngineRoot::get().getSceneManagers().size(), sceneManagers);
    EXPECT_FALSE(Ogre::ResourceGroupManager::getSingleton().resourceGroupExists("tempRes"));
    // The display reports itself unloaded once the race is gone.
    EXPECT_FALSE(fixture.race->display().isLoaded());
}

TEST(BaseRaceModeTest, StartLightsBeepsAndTheStartSignalFollowTheRaceTime)
{
    // The sample start: ready at 5 s, set at 6.5 s, go at 8 s for 6 s.
    struct Step
    {
        uint32_t advance;       // ms of race time before the frame
        bool pause, resume;     // before the frame
        std::string lights;
        bool started;
    } steps[] = {
        {500, false, false, "", false},
        {5000, false, false, "READY", false},
        {1500, false, false, "SET", false},
        {1500, true, false, "SET", false},      // paused past "go": no start
        {5000, false, false, "SET", false},     // the race clock stands still
        {0, false, true, "GO!", true},          // the first frame after the pause
        {500, false, false, "GO!", true},
        {5600, false, false, "", true},         // "go left length" over
    };
    // Race time at each frame: 0.5 s shows nothing; 5.5 s shows READY; 7 s shows SET. At 8.5 s the
    // race is past go, but the frame is paused, so the lights stay SET and nothing starts. The 5 s
    // advanced while paused don't count, so resuming shows GO! at 8.5 s, and 9 s still shows GO!.
    // At 14.6 s go's 6 s (ending at 14 s) are over, so the lights clear.
    RaceFixture fixture;
    fixture.race->initData(nullptr);
    ASSERT_FALSE(fixture.race->hasLoadFailed());
    fixture.race->initCamera();
    GameState& state = fixture.state;
    // An empty frame event: as the steps show, the mode reads time from the fixture's clock, not
    // from the event.
    const Ogre::FrameEvent frame{};
    for(size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i)
    {
        const Step& s = steps[i];
        SCOPED_TRACE(i);
        fixture.clock.advance(s.advance);
        if(s.pause)
            state.setGamePaused();
        if(s.resume)
            state.resetGamePaused();
        fixture.race->frameRenderingQueued(frame);
        EXPECT_EQ(fixture.race->display().getStartText(), s.lights);
        EXPECT_EQ(state.mRaceStarted, s.started);
        // Every car's physics vehicle stays disabled until the start, so no car can move off the
        // grid early.
        EXPECT_EQ(state.getPlayerCar().getPhysicsVehicle()->isEnabled(), s.started);
        for(unsigned int k = 0; k < 3; ++k)
            EXPECT_EQ(state.getAICar(k).getPhysicsVehicle()->isEnabled(), s.started) << k;
    }
    // Before the start the display shows gear 1 and no time.
    EXPECT_NE(fixture.race->display().getReadoutText().find("Gear 1"), std::string::npos);
}

TEST(BaseRaceModeTest, ThePlayersCarDrivesOffWithTheChaseCameraBehindIt)
{
    RaceFixture fixture;
    GameState& state = fixture.state;
    fixture.race->initData(nullptr);
    ASSERT_FALSE(fixture.race->hasLoadFailed()) << fixture.race->getLoadError();
    fixture.race->initCamera();
    KWPlayerCar& player = state.getPlayerCar();
    CameraMan* cameraMan = fixture.race->cameraMan();
    ASSERT_NE(cameraMan, nullptr);
    ASSERT_NE(cameraMan->getCamera(), nullptr);
    // Only the player's car drives the camera; every car of the race has its engine.
    EXPECT_EQ(player.mCameraMan, cameraMan);
    EXPECT_TRUE(player.drivesCamera());
    EXPECT_NE(player.getSoundLow(), nullptr);
    for(unsigned int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(state.getAICar(k).mCameraMan, nullptr) << k;
        EXPECT_FALSE(state.getAICar(k).drivesCamera()) << k;
        EXPECT_NE(state.getAICar(k).getSoundHigh(), nullptr) << k;
    }

    // 8.5 s of race time is past the 8 s go, so this frame starts the race.
    fixture.clock.advance(8500);
    fixture.race->frameRenderingQueued(Ogre::FrameEvent{});
    ASSERT_TRUE(state.mRaceStarted);
    const Ogre::Vector3 start = player.getCarNode()->getPosition();
    const Ogre::Vector3 firstCamera = cameraMan->getCamera()->getDerivedPosition();
    // Throttle is set both on the car and on its physics vehicle, then 300 physics steps run.
    player.mIsAcc = true;
    player.getPhysicsVehicle()->setAcceleration(1.0f);
    for(unsigned int step = 0; step < 300; ++step)
        fixture.race->world().timeStepOnce(state);

    const Ogre::Vector3 position = player.getCarNode()->getPosition();
    const Ogre::Vector3 forward = player.getForwardAxis();
    EXPECT_GT(position.distance(start), 5.0f);
    // Driven forward, not pushed about.
    EXPECT_GT((position - start).dotProduct(forward), 0.0f);
    // The camera man places the camera every step once the player's car drives it.
    EXPECT_GT(cameraMan->getCamera()->getDerivedPosition().distance(firstCamera), 5.0f);
    const Ogre::Vector3 camera = cameraMan->getCamera()->getDerivedPosition();
    // A negative projection on the car's forward axis puts the camera behind the car.
    EXPECT_LT((camera - position).dotProduct(forward), 0.0f) << "the camera is not behind the car";
    // Behind and close: within 30 units of the car.
    EXPECT_LT(camera.distance(position), 30.0f);
}

TEST(BaseRaceModeTest, ATimeTrialStartsAtTheFirstFrameWithoutLights)
{
    RaceFixture fixture(RaceTimeTrial);
    fixture.race->initData(nullptr);
    ASSERT_FALSE(fixture.race->hasLoadFailed());
    fixture.race->initCamera();
    // A paused first frame must not start the trial; the first unpaused one does, with no
    // countdown.
    fixture.state.setGamePaused();
    fixture.race->frameRenderingQueued(Ogre::FrameEvent{});
    EXPECT_FALSE(fixture.state.mRaceStarted);
    fixture.state.resetGamePaused();
    fixture.race->frameRenderingQueued(Ogre::FrameEvent{});
    EXPECT_TRUE(fixture.state.mRaceStarted);
    // Some time later the start text is still empty: a time trial never shows lights.
    fixture.clock.advance(4000);
    fixture.race->frameRenderingQueued(Ogre::FrameEvent{});
    EXPECT_EQ(fixture.race->display().getStartText(), "");
}

TEST(BaseRaceModeTest, LapsOfARaceEndInTheFinishAndTheHiscore)
{
    // Case one follows a three-lap race: 30 + 32 + 31 give the 1:33 total. The fourth lap of 29 s
    // comes after the finish, so it adds no message, and the record kept is the best lap of 30 s.
    // In case two, 60 + 61 + 62 give 3:03 with no record; two laps of a three-lap race finish
    // nothing.
    struct Case
    {
        const char* name;
        std::vector<std::pair<float, bool>> laps;   // seconds, cheat
        std::vector<std::string> messages;          // newest first
        bool finished;
    } cases[] = {
        {"three laps, a record",
         {{30.0f, false}, {32.0f, false}, {31.0f, false}, {29.0f, false}},
         {"Track record updated: [00:30.00]", "Race finished: [01:33.00]", "Lap finished 3: [00:31.00]",
          "Lap finished 2: [00:32.00]", "Lap finished 1: [00:30.00]"},
         true},
        {"slower than the table", {{60.0f, false}, {61.0f, false}, {62.0f, false}},
         {"Race finished: [03:03.00]", "Lap finished 3: [01:02.00]", "Lap finished 2: [01:01.00]",
          "Lap finished 1: [01:00.00]"},
         true},
        {"every lap with a cheat: no best lap, no record", {{30.0f, true}, {30.0f, true}, {30.0f, true}},
         {"Race finished: [01:30.00]", "Lap finished 3: [00:30.00]", "Lap finished 2: [00:30.00]",
          "Lap finished 1: [00:30.00]"},
         true},
        {"two laps", {{30.0f, false}, {30.0f, false}}, {"Lap finished 2: [00:30.00]", "Lap finished 1: [00:30.00]"},
         false},
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RaceFixture fixture;
        fixture.race->initData(nullptr);
        ASSERT_FALSE(fixture.race->hasLoadFailed());
        fixture.race->initCamera();
        fixture.race->timeStepBefore(nullptr);   // the race positions
        // The player's position before the laps is the one the finish sign must show.
        const uint32_t position = fixture.race->getLapController().getTotalPosition(0);
        fixture.startLaps();
        for(const auto& [seconds, cheat] : c.laps)
            fixture.lap(seconds, cheat);
        const UIRace& display = fixture.race->display();
        // Every message line is checked: lines past the expected list must be empty, so no stray
        // message slips in.
        for(unsigned int line = 0; line < UIRace::MessageLines; ++line)
            EXPECT_EQ(display.getMessage(line), line < c.messages.size() ? c.messages[line] : "") << line;
        EXPECT_EQ(fixture.state.mRaceFinished, c.finished);
        EXPECT_EQ(display.isFinishSignShown(), c.finished);
        if(c.finished)
        {
            EXPECT_EQ(display.getFinishPosition(), position);
        }
        // rfind at position 0 tests whether the newest message starts with "Track record"; exactly
        // then must the saved lap times contain "30".
        EXPECT_EQ(c.messages.front().rfind("Track record", 0) == 0,
                  fixture.state.getSTRHiscores().getValue("desert track parameters", "lap times", "").find("30") !=
                      std::string::npos);
    }
}

TEST(BaseRaceModeTest, TimeTrialLapsKeepTheFastestAsTheGhost)
{
    struct Case
    {
        const char* name;
        float stored;                              // seconds of a ghost saved before; 0: none
        std::vector<std::pair<float, bool>> laps;  // seconds, cheat
        float ghost;                               // the ghost's time after the laps
        bool storedShown, newShown;
    } cases[] = {
        {"first lap without a ghost", 0.0f, {{40.0f, false}}, 40.0f, false, true},
        {"a slower lap keeps the ghost", 0.0f, {{40.0f, false}, {50.0f, false}}, 40.0f, false, true},
        {"a faster lap takes over", 0.0f, {{40.0f, false}, {35.0f, false}}, 35.0f, false, true},
        {"slower than the stored ghost", 30.0f, {{40.0f, false}}, 30.0f, true, false},
        {"a cheat lap is never the ghost", 0.0f, {{20.0f, true}}, 0.0f, true, false},
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RaceFixture fixture(RaceTimeTrial);
        // A ghost saved before the race loads: one sample at the origin, a lap time of c.stored,
        // and "zig" as its driver.
        if(c.stored > 0.0f)
        {
            TrialGhost saved;
            saved.init(fixture.state.mUserDir, "desert track", "frantic");
            saved.storePoint(GhostPos(), 0.0f);
            // lapFinished must report that it kept the lap, or the case has no stored ghost to
            // test.
            ASSERT_TRUE(saved.lapFinished(c.stored, fixture.state.mUserDir, false, "zig"));
        }
        fixture.race->initData(nullptr);
        ASSERT_FALSE(fixture.race->hasLoadFailed());
        fixture.race->initCamera();
        EXPECT_EQ(fixture.race->storedGhostShown(), c.stored > 0.0f);
        EXPECT_FALSE(fixture.race->newGhostShown());
        // Both replay cars are built, in their drivers' characters; only a shown one is visible.
        const KWBaseGraphicsVehicle& storedCar = fixture.race->storedGhostCar();
        const KWBaseGraphicsVehicle& newCar = fixture.race->newGhostCar();
        ASSERT_NE(storedCar.getCarNode(), nullptr);
        ASSERT_NE(newCar.getCarNode(), nullptr);
        // The stored replay car takes its driver from the saved ghost ("zig"); without one it has
        // the player's character.
        EXPECT_EQ(storedCar.getCharacterName(), c.stored > 0.0f ? "zig" : "frantic");
        EXPECT_EQ(newCar.getCharacterName(), "frantic");
        EXPECT_EQ(storedCar.getEntity(0)->isVisible(), c.stored > 0.0f);
        EXPECT_FALSE(newCar.getEntity(0)->isVisible());
        // A time trial starts at its first unpaused frame, as the test above shows.
        fixture.race->frameRenderingQueued(Ogre::FrameEvent{});   // the start
        fixture.startLaps();
        for(const auto& [seconds, cheat] : c.laps)
        {
            // Each lap gets one ghost sample before it finishes, so a kept lap has something to
            // save.
            fixture.race->timeStepAfter(nullptr);   // a sample of the lap
            fixture.lap(seconds, cheat);
        }
        EXPECT_FLOAT_EQ(fixture.race->ghost().getBestTime(), c.ghost);
        EXPECT_EQ(fixture.race->storedGhostShown(), c.storedShown);
        EXPECT_EQ(fixture.race->newGhostShown(), c.newShown);
        EXPECT_EQ(storedCar.getEntity(0)->isVisible(), c.storedShown);
        EXPECT_EQ(newCar.getEntity(0)->isVisible(), c.newShown);
        // Entity 4 is checked as well, so visibility is tested beyond the first entity.
        EXPECT_EQ(newCar.getEntity(4)->isVisible(), c.newShown);
        // The stored ghost (one sample at the origin) drives its replay car there.
        if(c.stored > 0.0f)
        {
            EXPECT_EQ(storedCar.getCarNode()->getPosition(), Ogre::Vector3::ZERO);
        }
        // The ghost file exists exactly when a best time above zero was kept, so there is none for
        // the cheat-only case.
        EXPECT_EQ(std::filesystem::exists(fixture.data.dir().file(TrialGhost::mFileName)), c.ghost > 0.0f);
        // The best lap at the left; the race never finishes.
        EXPECT_TRUE(fixture.race->display().isMiscTextShown());
        EXPECT_FALSE(fixture.state.mRaceFinished);
        EXPECT_FALSE(fixture.race->display().isFinishSignShown());
    }
}

TEST(BaseRaceModeTest, ThePauseStopsTheLapClock)
{
    RaceFixture fixture;
    GameState& state = fixture.state;
    fixture.race->initData(nullptr);
    ASSERT_FALSE(fixture.race->hasLoadFailed());
    fixture.race->initCamera();
    fixture.clock.advance(8500);
    fixture.race->frameRenderingQueued(Ogre::FrameEvent{});
    ASSERT_TRUE(state.mRaceStarted);
    fixture.startLaps();
    // Each read renders a frame first, so the readout reflects the clock at that moment.
    const auto shownTime = [&fixture] {
        fixture.race->frameRenderingQueued(Ogre::FrameEvent{});
        return fixture.race->display().getReadoutText();
    };

    fixture.clock.advance(10000);
    state.setGamePaused();
    fixture.clock.advance(60000);
    // The physics steps go on while paused: they must not count either.
    for(unsigned int step = 0; step < 10; ++step)
        fixture.race->world().timeStepOnce(state);
    // Only the 10 s before the pause count: neither the 60 s paused nor the physics steps taken
    // during it.
    EXPECT_NE(shownTime().find(" 0:10.00"), std::string::npos) << shownTime();
    state.resetGamePaused();
    fixture.clock.advance(2000);
    EXPECT_NE(shownTime().find(" 0:12.00"), std::string::npos) << shownTime();
    // The lap, its message and the race's total leave the pause out.
    fixture.lap(18.0f);
    const LapUtils& laps = state.getPlayerCar().getLapUtils();
    EXPECT_FLOAT_EQ(laps.getLastLapTime(), 30.0f);
    EXPECT_FLOAT_EQ(laps.getTotalTime(), 30.0f);
    EXPECT_EQ(fixture.race->display().getMessage(0), "Lap finished 1: [00:30.00]");
    // A pause before the next lap's first second: that lap too counts only the racing.
    state.setGamePaused();
    fixture.clock.advance(45000);
    state.resetGamePaused();
    // 45 s of pause, then a 31 s lap: the last lap is 31 s and the total is 30 + 31 = 61 s.
    fixture.lap(31.0f);
    EXPECT_FLOAT_EQ(laps.getLastLapTime(), 31.0f);
    EXPECT_FLOAT_EQ(laps.getTotalTime(), 61.0f);
}

TEST(BaseRaceModeTest, TheComputerCanDriveThePlayersCarToTheFinish)
{
    for(const bool computerDrives : {false, true})
    {
        SCOPED_TRACE(computerDrives ? "the computer drives" : "nobody drives");
        RaceFixture fixture;
        GameState& state = fixture.state;
        if(computerDrives)
        {
            // The settings run in the fixture's Lua state before loading: the computer drives the
            // player's car, and the race is one lap.
            ASSERT_EQ(0, luaL_dostring(fixture.lua.L, "Main.ComputerDrivesPlayer = true Main.LapsCount = 1"));
        }
        fixture.race->initData(nullptr);
        ASSERT_FALSE(fixture.race->hasLoadFailed()) << fixture.race->getLoadError();
        fixture.race->initCamera();
        // The race has 3 laps when the settings leave the count alone.
        EXPECT_EQ(state.mLapsCount, computerDrives ? 1u : 3u);
        KWPlayerCar& player = state.getPlayerCar();
        // Still the player's car: no computer car of the world, its own lap listener and camera.
        EXPECT_FALSE(player.isComputer());
        ASSERT_NE(player.getPhysicsVehicle(), nullptr);
        EXPECT_EQ(player.getPhysicsVehicle()->getControllerKind(), PhysicsVehicle::ControllerPlayer);
        EXPECT_EQ(player.getLapUtils().mListener, fixture.race.get());
        EXPECT_EQ(player.mCameraMan, fixture.race->cameraMan());

        // Before "go" the car stands on its grid slot whoever drives.
        const Ogre::Vector3 grid = player.getCarNode()->getPosition();
        for(unsigned int step = 0; step < 120; ++step)
            fixture.race->world().timeStepOnce(state);
        EXPECT_LT(player.getCarNode()->getPosition().distance(grid), 1.0f);
        fixture.clock.advance(8500);
        fixture.race->frameRenderingQueued(Ogre::FrameEvent{});
        ASSERT_TRUE(state.mRaceStarted);

        // A lap of the sample track takes the computer about 45 s: two minutes is plenty.
        const unsigned int steps = (computerDrives ? 120 : 10) * Physics::StepsPerSecond;
        // The loop stops as soon as the race finishes; without a driver it runs only 10 s worth of
        // steps.
        for(unsigned int step = 0; step < steps && !state.mRaceFinished; ++step)
        {
            fixture.race->world().timeStepOnce(state);
            // Five seconds after go, the car must be more than 20 units from the grid only when
            // the computer drives.
            if(step == 5 * Physics::StepsPerSecond)
            {
                EXPECT_EQ(player.getCarNode()->getPosition().distance(grid) > 20.0f, computerDrives)
                    << player.getCarNode()->getPosition();
            }
        }
        EXPECT_EQ(state.mRaceFinished, computerDrives);
        EXPECT_EQ(fixture.race->display().isFinishSignShown(), computerDrives);
        // After a one-lap race the lap counter stands at 2, one past the finished lap; an undriven
        // car stays at lap 0.
        EXPECT_EQ(player.getCurrentLap(), computerDrives ? 2u : 0u);
        // The expected message is built from the lap time itself with the same formatting, since
        // the computer's lap time is not fixed.
        const std::string lapMessage = "Lap finished 1: [" +
                                       Tools::SecondsToString(player.getLapUtils().getLastLapTime()) + "]";
        bool shown = false;
        for(unsigned int line = 0; line < UIRace::MessageLines; ++line)
            shown = shown || fixture.race->display().getMessage(line) == lapMessage;
        EXPECT_EQ(shown, computerDrives);
        if(computerDrives)
        {
            // The camera stands at the track's finish camera and stays there.
            const Ogre::Vector3 finish = state.getSTRKartwell().getFinishCameraPos(state.mTrackName);
            // Sixty more steps after the finish: the camera must not drift from the finish
            // position by more than 0.01.
            for(unsigned int step = 0; step < 60; ++step)
                fixture.race->world().timeStepOnce(state);
            EXPECT_TRUE(fixture.race->cameraMan()->getCamera()->getDerivedPosition().positionEquals(finish, 0.01f))
                << fixture.race->cameraMan()->getCamera()->getDerivedPosition() << " " << finish;
        }
    }
}

TEST(BaseRaceModeTest, NitroWidensTheViewAndNarrowsItBack)
{
    // Keys are counter values and values are fields of view in degrees. Between keys the view is
    // interpolated linearly; outside them it holds the end value. For 50, halfway from 90 to 120
    // gives 105; for 150, halfway back gives 105; -5 and 250 give 90.
    const std::vector<float> keys = {0.0f, 100.0f, 200.0f}, values = {90.0f, 120.0f, 90.0f};
    const std::pair<float, float> cases[] = {{-5.0f, 90.0f}, {0.0f, 90.0f}, {50.0f, 105.0f}, {100.0f, 120.0f},
                                             {150.0f, 105.0f}, {200.0f, 90.0f}, {250.0f, 90.0f}};
    for(const auto& [counter, fov] : cases)
        EXPECT_FLOAT_EQ(BaseRaceMode::interpolateFov(keys, values, counter), fov) << counter;
}

TEST(BaseRaceModeTest, TheRacePictureKeepsItsHeightAndSitsAboveTheDashboard)
{
    const struct
    {
        float width, height, aspect;
    } windows[] = {{640.0f, 480.0f, 1.0f}, {1024.0f, 768.0f, 1.0f}, {1920.0f, 1080.0f, 1.3333333f},
                   {1280.0f, 1024.0f, 0.9375f}};
    for(const auto& w : windows)
    {
        SCOPED_TRACE(std::to_string(w.width) + " x " + std::to_string(w.height));
        // Each expected aspect is the window's width over its height times 3/4: 640 x 480 gives
        // 1.0, 1920 x 1080 gives 1.3333, and 1280 x 1024 gives 0.9375.
        EXPECT_NEAR(BaseRaceMode::playerCameraAspect(w.width, w.height), w.aspect, 1e-5f);
        // The same share of any window lies above it: 1 / 4.73 / 1.7.
        EXPECT_NEAR(BaseRaceMode::raceViewportTop(w.height), -0.124362f, 1e-6f);
    }
    // Without the mirror's settings (or with nonsense) the mirror still has a texture.
    const struct
    {
        int width, height;
        std::pair<int, int> size;
    } mirrors[] = {{512, 128, {512, 128}}, {0, 0, {256, 64}}, {300, 0, {300, 64}}, {-4, 90, {256, 90}}};
    // Each non-positive size is replaced on its own, a width by 256 and a height by 64: 300 x 0
    // gives 300 x 64, and -4 x 90 gives 256 x 90.
    for(const auto& m : mirrors)
        EXPECT_EQ(BaseRaceMode::mirrorTextureSize(m.width, m.height), m.size) << m.width << " x " << m.height;
}

TEST(BaseRaceModeTest, TheCamerasOfARaceWithoutAWindow)
{
    RaceFixture fixture;
    fixture.race->initData(nullptr);
    ASSERT_FALSE(fixture.race->hasLoadFailed()) << fixture.race->getLoadError();
    fixture.race->initCamera();
    // A 640 x 480 picture: 4:3, so the player's camera is square.
    Ogre::Camera* player = fixture.race->cameraMan()->getCamera();
    EXPECT_EQ(player->getName(), "PlayerCam");
    EXPECT_FLOAT_EQ(player->getAspectRatio(), 1.0f);
    EXPECT_FLOAT_EQ(player->getFOVy().valueDegrees(), 90.0f);
    // No window, nothing to show a mirror in: no texture, no rear camera.
    EXPECT_EQ(fixture.race->cameraMan()->mRearCamera, nullptr);
    EXPECT_FALSE(fixture.race->display().hasRearViewMirrorTexture());
    EXPECT_FALSE(fixture.race->display().isRearViewMirrorPanelShown());
}

TEST(BaseRaceModeTest, ACameraIndexOutsideTheComputerCarsOfTheRaceIsIgnored)
{
    // Three computer cars race; -1 is the player's car.
    const struct
    {
        const char* settings;
        int cameraCar;
    } cases[] = {
        {"Scene.IsCamToAI = true; Scene.AICamIndex = 2", 2},
        {"Scene.IsCamToAI = true; Scene.AICamIndex = 3", -1},
        {"Scene.IsCamToAI = true; Scene.AICamIndex = 40", -1},
        {"Scene.IsCamToAI = true; Scene.AICamIndex = -1", -1},
        {"Scene.IsCamToAI = false; Scene.AICamIndex = 1", -1},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.settings);
        RaceFixture fixture;
        // Each case's settings run before loading. Index 2 is the last of the three computer cars
        // (0 to 2), so it takes the camera; 3, 40, -1 or a disabled switch leave the camera with
        // the player's car.
        ASSERT_EQ(0, luaL_dostring(fixture.lua.L, c.settings));
        fixture.race->initData(nullptr);
        ASSERT_FALSE(fixture.race->hasLoadFailed()) << fixture.race->getLoadError();
        fixture.race->initCamera();
        CameraMan* cameraMan = fixture.race->cameraMan();
        EXPECT_EQ(fixture.state.getPlayerCar().mCameraMan, c.cameraCar < 0 ? cameraMan : nullptr);
        EXPECT_EQ(fixture.state.getPlayerCar().drivesCamera(), c.cameraCar < 0);
        // Exactly one car holds the camera man: the chosen computer car or, failing that, the
        // player's.
        for(int k = 0; k < static_cast<int>(GameState::AICarCount); ++k)
            EXPECT_EQ(fixture.state.getAICar(k).mCameraMan, k == c.cameraCar ? cameraMan : nullptr) << k;
    }
}

namespace
{
    // A render target that is not the window, as the mirror's texture is to the race.
    class MirrorTarget : public Ogre::RenderTarget
    {
    public:
        // Both overrides do nothing; the test only needs a render target other than the window to
        // name in the event.
        void copyContentsToMemory(const Ogre::Box&, const Ogre::PixelBox&, FrameBuffer) override {}
        bool requiresTextureFlipping() const override { return false; }
    };
}

TEST(BaseRaceModeTest, TheMirrorNeverShowsThePlayersOwnCar)
{
    RaceFixture fixture;
    fixture.race->initData(nullptr);
    ASSERT_FALSE(fixture.race->hasLoadFailed()) << fixture.race->getLoadError();
    fixture.race->initCamera();
    KWPlayerCar& player = fixture.state.getPlayerCar();
    ASSERT_NE(player.getEntity(0), nullptr);
    ASSERT_NE(player.getWheelParticles(0), nullptr);
    MirrorTarget mirror;
    // The event names the mirror as the target being updated; the mode hides and restores the
    // player's car around it.
    const Ogre::RenderTargetEvent event{&mirror};

    // A chase view: the car and its dust are hidden for the mirror's picture only.
    fixture.race->cameraMan()->setCameraPositionType(CameraChaseLow);
    player.setVisibility(true);
    // Before the mirror is drawn, the chase view hides the car's model and its wheel dust.
    fixture.race->preRenderTargetUpdate(event);
    EXPECT_FALSE(player.getEntity(0)->isVisible());
    EXPECT_FALSE(player.getWheelParticles(0)->isVisible());
    // After the mirror, both are shown again.
    fixture.race->postRenderTargetUpdate(event);
    EXPECT_TRUE(player.getEntity(0)->isVisible());
    EXPECT_TRUE(player.getWheelParticles(0)->isVisible());

    // The cockpit view hides the model itself; the mirror leaves it hidden.
    fixture.race->cameraMan()->setCameraPositionType(CameraCockpit);
    player.setVisibility(false);
    fixture.race->preRenderTargetUpdate(event);
    fixture.race->postRenderTargetUpdate(event);
    EXPECT_FALSE(player.getEntity(0)->isVisible());
    // After the mirror the dust is shown again, but the model stays as the cockpit view left it.
    EXPECT_TRUE(player.getWheelParticles(0)->isVisible());
}
