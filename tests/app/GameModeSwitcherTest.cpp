// The mode switcher's frame-end table, with modes and screens that record what
// happens to them: which mode is built on which screen, behind which loading
// screen, what is harvested, and what is left alone.
#include "support/FakeClock.h"
#include "support/LapLines.h"
#include "support/RaceState.h"
#include "support/RecordingModes.h"
#include "vehicles/KWPlayerCar.h"

#include <gtest/gtest.h>

#include <algorithm>

// The Lua headers are C headers, so they are included with C linkage to link luaL_newstate,
// luaL_dostring and lua_close.
extern "C"
{
#include <lauxlib.h>
#include <lua.h>
}

using namespace RecordingModes;

namespace
{
    // Members are built in declaration order, so journal exists before factory(journal) takes it.
    // The finish timer is replaced before the switcher is made, so every race the switcher runs
    // reads time from the fake clock.
    class GameModeSwitcherTest : public ::testing::Test
    {
    protected:
        GameModeSwitcherTest() : factory(journal)
        {
            // With the finish timer on the fake clock, a test decides when the after-race delay
            // ends by calling clock.advance.
            race.state.mFinishTimer = PausedTimer(&clock);
            // Building the switcher already builds the first menu, and its events stay in journal
            // until the first frame() clears them.
            switcher = std::make_unique<GameModeSwitcher>(race.context(), factory);
        }

        // One frame's end, with what it did.
        Log frame()
        {
            // Clearing first means the returned log holds only what this one frameEnded did.
            journal.events.clear();
            switcher->frameEnded();
            return journal.events;
        }

        // Runs a switch and returns the switcher's new mode.
        GameMode go(GameMode mode)
        {
            // switchMode only records the request; the switch happens inside frameEnded, so the
            // mode is read only after frame().
            switcher->switchMode(mode);
            frame();
            return switcher->getMode();
        }

        // The player's car drives one lap of 1.7 s from the start signal, so it has a best lap.
        void driveOneLap()
        {
            // The car's tracker is replaced by one on the fake clock, so lap times are counted in
            // the 100 ms steps that at() takes.
            LapUtils& tracker = race.state.getPlayerCar().getLapUtils();
            tracker = LapUtils(&clock);
            const LapLine line = LapLines::squareCircuit();
            ASSERT_TRUE(tracker.setData(line.mPositions, line.mDirections, line.mKeys, line.mCheckpoints, nullptr,
                                        false, false));
            // Each step advances the clock 100 ms, then passes the middle of the given segment
            // through the checkpoint test.
            auto at = [&](unsigned segment) {
                clock.advance(100);
                tracker.checkCheckPoints(line.onSegment(segment, 0.5f), false);
            };
            // The car starts on the last segment, and both timers are reset after that first step.
            // The loop then visits every segment from 0 and returns to 0, so the timed lap covers
            // only the steps after the reset.
            at(line.size() - 1);
            tracker.getLapTimer().reset();
            tracker.getAfterFinishLineTimer().reset();
            for(unsigned segment = 0; segment < line.size(); ++segment)
                at(segment);
            at(0);
            ASSERT_FLOAT_EQ(1.7f, tracker.getBestLapTime());
        }

        std::string availableTrack(unsigned int index) const
        {
            // at() throws std::out_of_range for an index past the end of the list.
            return race.state.getSTRKartwell().getArrayValue("", "available tracks").at(index);
        }

        RaceState race;
        FakeClock clock;
        Journal journal;
        Factory factory;
        std::unique_ptr<GameModeSwitcher> switcher;
    };
}

TEST_F(GameModeSwitcherTest, FirstMenuIsTheNameEntryBehindTheSplash)
{
    // No frame has run yet, so journal still holds what construction did: the first menu is built
    // behind the splash screen and is ready before its camera is set.
    EXPECT_EQ((Log{"build menu 0/14", "show splash", "init menu 0/14 ready=1", "hide splash", "camera menu 0/14"}),
              journal.events);
    EXPECT_EQ(MenuSinglePlayer, switcher->getMode());
    EXPECT_EQ(OptionChangeName, switcher->getSubmenuState());
    EXPECT_TRUE(frame().empty()) << "nothing happens without a request";
}

TEST(GameModeSwitcherFramesTest, LogFramesMarksEachFrameThatReachedTheWindow)
{
    // The test runs twice, once with Main.LogFrames set false and once set true in a real Lua
    // state, which the context carries in place of the fixture's null.
    for(const bool on : {false, true})
    {
        SCOPED_TRACE(on ? "Main.LogFrames = true" : "as shipped");
        lua_State* lua = luaL_newstate();
        ASSERT_EQ(0, luaL_dostring(lua, on ? "Main = { LogFrames = true }" : "Main = { LogFrames = false }"));
        RaceState race;
        const ModeContext base = race.context();
        const ModeContext context(nullptr, nullptr, nullptr, nullptr, nullptr, lua, race.state, nullptr,
                                  base.getSoundsProcesser(), base.getMusicProcessor());
        Journal journal;
        Factory factory(journal);
        GameModeSwitcher switcher(context, factory);
        // Clearing the log drops what construction wrote, so only the two frames below are
        // counted.
        race.log.clear();
        switcher.frameEnded();
        switcher.switchMode(RaceSingle);
        switcher.frameEnded();
        // The mark comes before the switch it ended with: what the switch built shows from the next frame.
        const std::vector<std::string> expected =
            on ? std::vector<std::string>{"[GameModeSwitcher::markFrame]: frame 1 shown",
                                          "[GameModeSwitcher::markFrame]: frame 2 shown"}
               : std::vector<std::string>{};
        std::vector<std::string> marks;
        // This becomes true only if both marks were logged before the switch's start line. With
        // logging off there are no marks, so it stays false.
        bool markBeforeSwitch = false;
        for(const std::string& line : race.log.lines())
        {
            if(line.find("markFrame") != std::string::npos)
                marks.push_back(line);
            if(line.find("switching started") != std::string::npos)
                markBeforeSwitch = marks.size() == 2;
        }
        EXPECT_EQ(expected, marks);
        EXPECT_EQ(on, markBeforeSwitch);
        lua_close(lua);
    }
}

TEST_F(GameModeSwitcherTest, MenuRebuildHappensAtTheEndOfTheNextFrame)
{
    // Both calls land in the same frame. The first frame() after them does nothing, the next
    // rebuilds the menu while the switch waits, and the switch runs on the frame after that.
    switcher->recreateMenu();
    switcher->switchMode(RaceSingle);
    EXPECT_TRUE(frame().empty()) << "the frame of the call";
    EXPECT_EQ((Log{"clear menu 0/14", "build menu 0/0", "init menu 0/0 ready=1", "camera menu 0/0"}), frame());
    EXPECT_TRUE(switcher->isSwitchRequested()) << "a pending switch stays pending";
    // The comma runs one more frame before the mode is read.
    EXPECT_EQ(RaceSingle, (frame(), switcher->getMode()));
}

TEST_F(GameModeSwitcherTest, RacesAreBuiltBehindTheirLoadingScreens)
{
    switcher->switchMode(RaceTimeTrial);
    // Both requests come before any frame, so only RaceSingle is built.
    switcher->switchMode(RaceSingle);   // the later request wins
    race.state.mCheatUsed = true;
    // A race loads behind the track screen and is not ready after init; the screen shows half
    // progress before it hides and the camera is set.
    EXPECT_EQ((Log{"clear menu 0/14", "build race", "show track screen badge=1", "init race ready=0",
                   "progress track screen half", "hide track screen", "camera race"}),
              frame());
    EXPECT_EQ(RaceSingle, switcher->getMode());
    EXPECT_TRUE(switcher->isModeReady());
    EXPECT_FALSE(race.state.mCheatUsed) << "every switch clears the cheat flag";
    EXPECT_TRUE(race.log.contains("[GameModeSwitcher::frameEnded]: game mode switching started [0-4]"));
    EXPECT_EQ(ModeSingleMulti, switcher->getSubmenuState()) << "no main menu while racing";
}

TEST_F(GameModeSwitcherTest, ARaceThatCannotLoadGivesWayToTheMenuWithTheReason)
{
    // The factory's race reports this text as its load error, so init leaves it unready and the
    // switcher falls back.
    factory.raceLoadError = "the track \"dam\" has no lap line to race on";
    for(GameMode mode : {RaceSingle, RaceTimeTrial})
    {
        SCOPED_TRACE(mode);
        switcher->switchMode(mode);
        const Log log = frame();
        // std::to_string of the bool comparison gives "1" for the single race and "0" for the time
        // trial.
        const Log expected = {"build race", "show track screen badge=" + std::to_string(mode == RaceSingle),
                              "init race ready=0", "progress track screen half", "hide track screen", "clear race",
                              "build menu 0/0", "show menu screen", "init menu 0/0 ready=0",
                              "progress menu screen half", "hide menu screen", "camera menu 0/0",
                              "message The race could not start: the track \"dam\" has no lap line to race on."};
        ASSERT_GE(log.size(), expected.size());
        // Only the tail is compared, because the first event differs between rounds. The first
        // round leaves the menu built at start-up, and the second leaves the fallback menu from
        // the round before. The size is cast because iterator offsets are signed.
        EXPECT_EQ(Log(log.end() - static_cast<long>(expected.size()), log.end()), expected);
        EXPECT_EQ(MenuSinglePlayer, switcher->getMode());
        EXPECT_TRUE(switcher->isModeReady());
    }
}

TEST_F(GameModeSwitcherTest, FinishedRaceLeavesAfterTenSeconds)
{
    race.state.setRaceParameters(availableTrack(0), Novice);
    ASSERT_EQ(RaceSingle, go(RaceSingle));
    driveOneLap();   // well under the track's hot lap time
    race.state.mRaceFinished = true;
    // The timer starts when the flag is set, so the 10,000 and 10,001 ms advances below are
    // measured from this point.
    race.state.mFinishTimer.reset();
    clock.advance(10000);
    EXPECT_TRUE(frame().empty()) << "exactly 10,000 ms is not yet over";
    clock.advance(1);
    // Leaving the race clears it and builds a menu behind the menu screen, which reports itself
    // unready until the load finishes.
    EXPECT_EQ((Log{"clear race", "build menu 0/20", "show menu screen", "init menu 0/20 ready=0",
                   "progress menu screen half", "hide menu screen", "camera menu 0/20"}),
              frame());
    EXPECT_EQ(MenuSinglePlayer, switcher->getMode());
    EXPECT_TRUE(switcher->getContext().getLapController()) << "the race's positions were kept";
    EXPECT_TRUE(switcher->getContext().getFinishBoard()) << "and its results board";
    EXPECT_TRUE(race.state.mPlayerData.mFruit[22]) << "the hot lap trophy of track 0";
    EXPECT_TRUE(race.log.contains("[GameState::savePlayerData]: save sucess"));
    EXPECT_TRUE(race.log.contains("game mode switching started [4-0]"))
        << "the log names the menu the race went to, not the race still asked for";
}

TEST_F(GameModeSwitcherTest, AHotLapTrophyHeldIsNotWonAgain)
{
    race.state.setRaceParameters(availableTrack(0), Novice);
    race.state.mPlayerData.mFruit[22] = true;
    // This copy of the trophies is compared after the race, to show the finished race changed none
    // of them.
    const std::vector<bool> held = race.state.mPlayerData.mFruit;
    ASSERT_EQ(RaceSingle, go(RaceSingle));
    driveOneLap();
    race.state.mRaceFinished = true;
    race.state.mFinishTimer.reset();
    // One millisecond past the 10,000 ms limit, so the race leaves on this frame.
    clock.advance(10001);
    frame();
    EXPECT_EQ(MenuSinglePlayer, switcher->getMode());
    EXPECT_EQ(held, race.state.mPlayerData.mFruit);
    EXPECT_FALSE(race.log.contains("[GameState::savePlayerData]")) << "nothing new to save";
}

TEST_F(GameModeSwitcherTest, TimeTrialOffersTheBestLapOnTheWayOut)
{
    race.state.setRaceParameters(availableTrack(0), Novice);
    race.state.mPlayerName = "Lapper";
    ASSERT_EQ(RaceTimeTrial, go(RaceTimeTrial));
    driveOneLap();
    // This is twice the single race's delay, to show the time trial does not leave by itself.
    clock.advance(20000);
    EXPECT_TRUE(frame().empty()) << "a time trial never sets the finished flag, so it never ends by itself";
    // The request is for the time-trial menu, but the mode it reports afterwards is
    // MenuSinglePlayer.
    EXPECT_EQ(MenuSinglePlayer, go(MenuTimeTrial));
    EXPECT_TRUE(journal.has("build menu 2/6")) << "the time-trial menu on its track screen";
    EXPECT_TRUE(race.log.contains("game mode switching started [6-2]"));
    EXPECT_FALSE(switcher->getContext().getFinishBoard()) << "a time trial fills no board";
    // The hiscores section is the original track name followed by " parameters", and its "names"
    // array must hold the player's name.
    const std::vector<std::string> names = race.state.getSTRHiscores().getArrayValue(
        race.state.getTrackNameAsOriginal() + " parameters", "names");
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "Lapper")) << "the best lap is in the hiscores";
}

TEST_F(GameModeSwitcherTest, ChampionshipRaceUsesTheNextTrackAndItsScreen)
{
    // Two tracks done makes the next race use entry 2 of the available tracks.
    race.state.mChampionship.mTracksDone = 2;
    race.state.mAIStrength = Advanced;
    switcher->switchMode(RaceChampionship);
    frame();
    EXPECT_EQ("dam", race.state.mTrackName) << "entry 2 of the available tracks";
    EXPECT_TRUE(journal.has("show championship screen 2"));
    EXPECT_EQ(RaceChampionship, switcher->getMode());
}

TEST_F(GameModeSwitcherTest, ChampionshipPastTheAvailableTracksEndsWithoutARace)
{
    const size_t available = race.state.getSTRKartwell().getArrayValue("", "available tracks").size();
    // Tracks done equal to the list's size points one past its last entry.
    race.state.mChampionship.mTracksDone = static_cast<unsigned>(available);
    race.state.mAIStrength = Insane;
    const std::string before = race.state.mTrackName;
    switcher->switchMode(RaceChampionship);
    const Log events = frame();
    EXPECT_EQ(MenuSinglePlayer, switcher->getMode());
    EXPECT_TRUE(journal.has("build menu 0/0")) << "the main menu";
    EXPECT_EQ(events.end(), std::find(events.begin(), events.end(), "build race")) << "no race on any track";
    EXPECT_EQ(before, race.state.mTrackName);
    EXPECT_TRUE(race.state.mChampionship.mIsFinished);
    // A count of exactly one shows the critical line is written once for this switch.
    EXPECT_EQ(1u, race.log.count("[CRITICAL]: [GameModeSwitcher::frameEnded]: the championship's track " +
                                  std::to_string(available) + " is not among the " + std::to_string(available) +
                                  " available tracks; the championship ends"));
}

TEST_F(GameModeSwitcherTest, WonChampionshipRaisesTheLevelAndGrantsItsTrophies)
{
    // The player alone on the last track of a Novice championship: first every time.
    race.state.setAICountInRace(0);
    // With two tracks done and 20 points, the race below is the championship's last.
    race.state.mChampionship.mTracksDone = 2;
    race.state.mChampionship.mPlayerPoints = 20;
    ASSERT_EQ(RaceChampionship, go(RaceChampionship));
    // After the race, asking for the championship menu brings the results screen, because the
    // championship finished with new awards.
    EXPECT_EQ(MenuChampionship, go(MenuChampionship));
    ASSERT_TRUE(race.state.mChampionship.mIsFinished);
    ASSERT_TRUE(race.state.mChampionship.mHasNewAwards);
    EXPECT_TRUE(journal.has("build menu 1/22")) << "the championship results screen";
    EXPECT_EQ(1, race.state.mPlayerData.mLevel);
    EXPECT_TRUE(race.state.mPlayerData.mFruit[0]) << "the Novice championship trophy";
    EXPECT_TRUE(race.log.contains("[GameState::savePlayerData]: save sucess"));
}

TEST_F(GameModeSwitcherTest, ChampionshipFinishedWithoutNewAwardsReturnsToTheMainMenu)
{
    race.state.setAICountInRace(0);
    race.state.mChampionship.mTracksDone = 2;
    race.state.mChampionship.mPlayerPoints = 20;
    // Every trophy is already held, so finishing the championship can award nothing new.
    std::fill(race.state.mPlayerData.mFruit.begin(), race.state.mPlayerData.mFruit.end(), true);
    const int level = race.state.mPlayerData.mLevel;
    ASSERT_EQ(RaceChampionship, go(RaceChampionship));
    // Without new awards, the championship menu request ends on the main menu instead.
    EXPECT_EQ(MenuSinglePlayer, go(MenuChampionship));
    ASSERT_TRUE(race.state.mChampionship.mIsFinished);
    ASSERT_FALSE(race.state.mChampionship.mHasNewAwards) << "every trophy was held already";
    EXPECT_TRUE(journal.has("build menu 0/0"));
    EXPECT_TRUE(race.log.contains("game mode switching started [5-0]"));
    EXPECT_EQ(level, race.state.mPlayerData.mLevel) << "no award, no new level";
}

TEST_F(GameModeSwitcherTest, LeavingTheChampionshipMenuKeepsIt)
{
    ASSERT_EQ(RaceChampionship, go(RaceChampionship));
    ASSERT_EQ(MenuChampionship, go(MenuChampionship));
    EXPECT_EQ(MenuSinglePlayer, go(MenuSinglePlayer));
    // frame() cleared journal first, so this check and the loop below cover only the last switch:
    // nothing was destroyed or built in it.
    EXPECT_FALSE(journal.has("clear menu 1/20")) << "the championship menu is not destroyed";
    for(const std::string& e : journal.events)
        EXPECT_EQ(std::string::npos, e.find("build")) << e;
    EXPECT_TRUE(switcher->isModeReady());
}

TEST_F(GameModeSwitcherTest, LobbyWithoutARoomFallsBackToTheServerScreen)
{
    // The factory's lobby reports that it could not enter a room.
    factory.mLobbyEntersRoom = false;
    EXPECT_EQ(MenuSinglePlayer, go(MenuMultiplayer));
    // The lobby is built and at once cleared; the menu built in its place shows the reason as a
    // message before init.
    EXPECT_EQ((Log{"clear menu 0/14", "build lobby", "init lobby ready=1", "camera lobby", "clear lobby",
                   "build menu 0/1", "message Could not enter the room: no server", "init menu 0/1 ready=1",
                   "camera menu 0/1"}),
              journal.events)
        << "built quietly, saying why: no loading screen and no progress shown";
    EXPECT_EQ(MultiIP, switcher->getSubmenuState());
}

TEST_F(GameModeSwitcherTest, LeavingALobbyGoesToGameModeOrToTheServerScreenWhenTheRoomWasLost)
{
    ASSERT_EQ(MenuMultiplayer, go(MenuMultiplayer));
    EXPECT_EQ(MenuSinglePlayer, go(MenuSinglePlayer));
    // After an ordinary exit from the lobby, the game-mode submenu is shown.
    EXPECT_EQ(ModeSingleMulti, switcher->getSubmenuState()) << "Exit";

    ASSERT_EQ(MenuMultiplayer, go(MenuMultiplayer));
    // The cast reaches the recording lobby's own hooks, which are used here to lose the room.
    std::static_pointer_cast<Lobby>(factory.lastLobby)->loseRoom("the connection to the lobby was lost");
    journal.events.clear();
    EXPECT_EQ(MenuSinglePlayer, go(MenuSinglePlayer));
    EXPECT_EQ((Log{"clear lobby", "build menu 0/1", "message Left the room: the connection to the lobby was lost",
                   "init menu 0/1 ready=1", "camera menu 0/1"}),
              journal.events);
    EXPECT_EQ(MultiIP, switcher->getSubmenuState());
}

TEST_F(GameModeSwitcherTest, NetworkedRaceTakesTheLobbysControllerAndGivesItBack)
{
    ASSERT_EQ(MenuMultiplayer, go(MenuMultiplayer));
    // The session names the track the networked race will use.
    std::static_pointer_cast<Lobby>(factory.lastLobby)->setSession("dam");
    const std::shared_ptr<MultiplayerController> controller = factory.lastLobby->getController();
    ASSERT_EQ(RaceMultiplayer, go(RaceMultiplayer));
    // The race got the very controller the lobby held, compared by pointer.
    EXPECT_EQ(controller, factory.lastController);
    EXPECT_TRUE(journal.has("show track screen badge=1"));

    EXPECT_EQ(MenuMultiplayer, go(MenuMultiplayer));
    // Back in multiplayer, the lobby is rebuilt in its after-race form with the track it raced on.
    EXPECT_TRUE(journal.has("build lobby after race, track dam"));
    EXPECT_TRUE(journal.has("progress menu screen half")) << "the lobby after a race loads behind the menu screen";
    EXPECT_EQ(controller, factory.lastController);
    // The controller outlives both the race and the lobby; its events pointer was cleared when the
    // race ended.
    EXPECT_EQ(nullptr, controller->getEvents()) << "the race stopped listening before it was destroyed";
    EXPECT_TRUE(switcher->getContext().getLapController()) << "the networked race's positions were kept";
    EXPECT_FALSE(switcher->getContext().getFinishBoard()) << "but it fills no results board";

    EXPECT_EQ(MenuSinglePlayer, go(MenuSinglePlayer));
    // After leaving the lobby for the main menu, the track name is back to "desert track".
    EXPECT_EQ("desert track", race.state.mTrackName);
    EXPECT_TRUE(journal.has("build menu 0/0"));
}

TEST_F(GameModeSwitcherTest, RequestsOutsideTheTableAreIgnored)
{
    // None of these requests has an entry for the first menu; MenuSinglePlayer is the mode already
    // shown.
    const struct
    {
        GameMode to;
    } requests[] = {{RaceMultiplayer}, {MenuChampionship}, {MenuSinglePlayer}};
    for(const auto& r : requests)
    {
        EXPECT_TRUE(frame().empty());
        switcher->switchMode(r.to);
        // Each ignored request leaves the frame empty, keeps the mode, and drops the request, so
        // it is not retried on a later frame.
        EXPECT_TRUE(frame().empty()) << r.to << ": nothing cleared, nothing built";
        EXPECT_EQ(MenuSinglePlayer, switcher->getMode());
        EXPECT_FALSE(switcher->isSwitchRequested());
    }
    // The log line checked here comes from the first request.
    EXPECT_TRUE(race.log.contains("[GameModeSwitcher::frameEnded]: ignored switch [0-7]"));
}
