// The main menu screen on the sample data, without a window: what each of the
// 24 screens shows, the starting grid's countdown and race start, the "Race"
// control per menu and championship state, keys and clicks on the video
// screens, the championship's result lines, the room browser against a lobby
// that answers what a test wants, and the name entry.
#include "MenuFixture.h"

#include "menus/UIMainMenu.h"
#include "net/MultiplayerRoomInfo.h"
#include "support/FakeClock.h"
#include "support/RecordingModes.h"
#include "support/SilentAudio.h"
#include "support/TempDir.h"

#include <OgreOverlayManager.h>
#include <OgrePanelOverlayElement.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

using namespace OverlayFixture;

namespace
{
    // Opens the menu's protected widgets and state to the tests, and silences its sounds.
    class TestMenu : public UIMainMenu
    {
    public:
        using UIMainMenu::UIMainMenu;
        using UIMainMenu::mCreditsText;
        using UIMainMenu::mAboutText;
        using UIMainMenu::mChampionshipResults;
        using UIMainMenu::mExitQuestion;
        using UIMainMenu::mGridShown;
        using UIMainMenu::mMainBackground;
        using UIMainMenu::mMessageText;
        using UIMainMenu::mModeMultiPlayer;
        using UIMainMenu::mModeSinglePlayer;
        using UIMainMenu::mMultiRoomNameCaption;
        using UIMainMenu::mMultiJoinRoom;
        using UIMainMenu::mMultiServerCaption;
        using UIMainMenu::mMultiUserNameCaption;
        using UIMainMenu::mNameEditBox;
        using UIMainMenu::mRoomEditBox;
        using UIMainMenu::mRoomInfoTable;
        using UIMainMenu::mRoomsOffset;
        using UIMainMenu::mRoomsTable;
        using UIMainMenu::mScrollDownButton;
        using UIMainMenu::mScrollUpButton;
        using UIMainMenu::mServerEditBox;
        using UIMainMenu::mTimerLabel;
        using UIMainMenu::mTrophyAwardLabel;
        using UIMainMenu::mUserEditBox;
        using UIMainMenu::mVideoPlayer;
        using UIMainMenu::mWindowTitle;
        using UIMainMenu::mWindowTitleTrophies;

        std::string title() const { return mWindowTitle->getCaption().asUTF8(); }
        std::string background() const { return mMainBackground->getMaterialName(); }
        // Reads the controls' visibility from control 0 alone.
        bool controlsShown() const { return getControl(0)->isVisible(); }

        // What of the menu's own widgets a screen shows, in a fixed order.
        std::string shown() const
        {
            std::string text;
            auto add = [&text](bool visible, const char* name) {
                if(visible)
                    text += text.empty() ? name : std::string(" ") + name;
            };
            add(mNameEditBox.isVisible(), "name");
            add(mServerEditBox.isVisible() && mUserEditBox.isVisible() && mRoomEditBox.isVisible(), "boxes");
            add(mRoomsTable.isVisible() && mRoomInfoTable.isVisible(), "tables");
            add(mScrollUpButton.getPanel()->isVisible() && mScrollDownButton.getPanel()->isVisible(), "scroll");
            add(mMultiServerCaption->isVisible(), "captions");
            add(mModeSinglePlayer->isVisible(), "single");
            add(mModeMultiPlayer->isVisible(), "multi");
            add(mWindowTitleTrophies->isVisible(), "trophies");
            add(mTimerLabel->isVisible(), "timer");
            add(mExitQuestion->isVisible(), "question");
            add(mChampionshipResults[0]->isVisible(), "results");
            add(controlsShown(), "controls");
            return text;
        }

    protected:
        void playHoverSound() override {}
        void playClickSound() override {}
    };

    // A lobby server that lists the rooms a test gives it, or fails, or throws.
    class Rooms : public MultiplayerRoomInfo
    {
    public:
        struct Room
        {
            std::string name, host;
            unsigned int humans, ai;
        };
        bool getRoomsList(const std::string& host, unsigned int port, std::vector<std::string>& names,
                          std::vector<std::string>& descriptions, std::vector<std::string>& hosts,
                          std::vector<std::pair<unsigned int, unsigned int>>& slots,
                          std::vector<std::vector<std::string>>& players) const override
        {
            asked.push_back(host + ":" + std::to_string(port));
            if(throws)
                throw std::runtime_error("connection refused");
            // Clearing first means a repeated call replaces the lists instead of adding to them.
            names.clear(), descriptions.clear(), hosts.clear(), slots.clear(), players.clear();
            for(const Room& room : rooms)
            {
                names.push_back(room.name);
                descriptions.push_back("about " + room.name);
                hosts.push_back(room.host);
                slots.emplace_back(room.humans, room.ai);
                players.push_back({room.host});
            }
            return answers;
        }
        std::vector<Room> rooms;
        bool answers = true;
        bool throws = false;
        // Mutable because getRoomsList is const but must still record each request.
        mutable std::vector<std::string> asked;
    };

    class UIMainMenuTest : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { SilentAudio::use(); }

        // The journal is built before the factory because of the order the fields are declared in,
        // and the factory is given that journal.
        UIMainMenuTest() : factory(journal)
        {
            MenuFixture::freshTempRes();
            sample.state.mUserDir = user.path();
            // Creates the storage folder under the temporary user folder, so saving the player's
            // file can succeed in NameEntry.
            std::filesystem::create_directory(user.file(PFLoader::mAndroidStorageDir));
            switcher = std::make_unique<GameModeSwitcher>(sample.context(), factory);
        }
        ~UIMainMenuTest() override { close(); }

        // The room source is set before load, so the room browser always talks to the fake lobby.
        TestMenu& open(GameMode mode = MenuSinglePlayer, SinglePlayerMenuStates state = ModeSingleMulti)
        {
            close();
            MenuFixture::freshTempRes();
            menu = std::make_unique<TestMenu>(switcher->getContext(), mode, nullptr, state, &screen.metrics, &clock);
            // Passes the shared fake lobby, which the test can keep changing after the menu holds
            // it.
            menu->setRoomInfo(rooms);
            menu->load(nullptr, sample.state, nullptr, 640.0f, 480.0f);
            screen.parent()->addChild(menu->mMainBackground);
            return *menu;
        }
        // A new switcher that has asked for nothing yet; the menu goes first.
        void freshSwitcher()
        {
            // The menu is destroyed before the switcher whose context it was built with is
            // replaced.
            close();
            switcher = std::make_unique<GameModeSwitcher>(sample.context(), factory);
        }
        void close()
        {
            if(menu)
                menu->destroy(nullptr);
            menu.reset();
        }

        // The mode the menu asked for at the end of this frame; -1: none.
        int requested() const { return switcher->isSwitchRequested() ? int(switcher->getRequestedMode()) : -1; }

        // Finds the overlay element with this name and passes it to the menu as a hit panel, as if
        // the player had clicked it.
        void hit(const char* control)
        {
            menu->panelHit(static_cast<Ogre::PanelOverlayElement*>(
                Ogre::OverlayManager::getSingleton().getOverlayElement(control)));
        }
        // Moves the fake clock forward by advance milliseconds, then runs a frame that reports
        // seconds as its frame time. The grid countdown follows the clock, not the frame time.
        void frame(uint32_t advance, float seconds = 0.016f)
        {
            clock.advance(advance);
            Ogre::FrameEvent event{};
            event.timeSinceLastFrame = seconds;
            menu->frameStarted(event);
        }
        // Names the colour of a text so that test expectations read as words. The inactive label
        // colour reads as "grey", and any colour not listed reads as "other". Earlier comparisons
        // win, so a colour equal to two entries gets the first name.
        static std::string colourOf(Ogre::TextAreaOverlayElement* text)
        {
            const Ogre::ColourValue c = text->getColour();
            return c == Ogre::ColourValue::Red     ? "red"
                   : c == Ogre::ColourValue::Green ? "green"
                   : c == Ogre::ColourValue::White ? "white"
                   : c == Ogre::ColourValue::Black ? "black"
                   : c == UILabel::mInactiveLabel  ? "grey"
                                                   : "other";
        }
        std::string tableRow(UITable& table, unsigned int row) const { return table.getText(row); }
        std::string serverTextColour() const { return colourOf(menu->mServerEditBox.getTextArea()); }

        // Declared first, so the temporary folder exists before the state is pointed at it.
        TempDir user;
        MenuFixture::SampleState sample;
        FakeClock clock;
        RecordingModes::Journal journal;
        RecordingModes::Factory factory;
        std::unique_ptr<GameModeSwitcher> switcher;
        // Shared, because the menu keeps its own reference to the room source.
        std::shared_ptr<Rooms> rooms = std::make_shared<Rooms>();
        Screen screen;
        std::unique_ptr<TestMenu> menu;
    };
}

// For each screen the test starts from a fresh switcher and an open menu on OptionGraphics with a
// known title, then switches. It checks the title, the background, the visible widgets, the state
// the menu records, whether the grid is shown and whether a mode switch was asked for. Only
// MultiCreateRoom asks, for the multiplayer menu. No critical lines may reach the log.
TEST_F(UIMainMenuTest, EachScreenShowsItsOwnParts)
{
    struct Case
    {
        SinglePlayerMenuStates state;
        // "" means the screen clears the title.
        const char* title;   // "kept": the title set before the switch stays
        const char* background;
        const char* shown;
        // The state the menu reports afterwards, which differs from the one asked for when that
        // switch falls back to another screen.
        SinglePlayerMenuStates recorded;
    };
    const char* main = "Test/MainBackground";
    const char* video = "Test/VideoTexture";
    const Case cases[] = {
        {ModeSingleMulti, "Game Mode", main, "single multi controls", ModeSingleMulti},
        {MultiIP, "Rooms", main, "boxes tables scroll captions controls", MultiIP},
        // Creating with the default fields goes to the lobby; joining without a picked room comes back.
        {MultiCreateRoom, "kept", main, "controls", MultiCreateRoom},
        {MultiJoinRoom, "Rooms", main, "boxes tables scroll captions controls", MultiIP},
        {ModeSingleType, "Game Mode", main, "single controls", ModeSingleType},
        {ModeDifficulty, "Game Mode", main, "single controls", ModeDifficulty},
        {SelectTrack, "Select Track", main, "controls", SelectTrack},
        {SelectCar, "Select Car", main, "controls", SelectCar},
        {SelectCharacter, "Select Character", main, "controls", SelectCharacter},
        {OptionGraphics, "Options: Graphics", main, "controls", OptionGraphics},
        {OptionInput, "kept", main, "controls", OptionInput},
        {OptionSound, "kept", main, "controls", OptionSound},
        {OptionRace, "kept", main, "controls", OptionRace},
        {OptionHiscore, "kept", main, "controls", OptionHiscore},
        {OptionChangeName, "", "Test/NameBackground", "name", OptionChangeName},
        {OptionTrophies, "", "Test/TrophiesBackground", "trophies", OptionTrophies},
        {OptionCredits, "", video, "", OptionCredits},
        {OptionAbout, "", video, "", OptionAbout},
        {TrophyVideo, "", video, "", TrophyVideo},
        {RaceGrid, "Starting Grid", main, "timer controls", RaceGrid},
        {Podium, "Podium", main, "controls", Podium},
        {Leaderboard, "Leaderboard", main, "controls", Leaderboard},
        {ChampionshipResults, "", "Test/EndChampionshipBackground", "results", ChampionshipResults},
        {ExitConfirm, "", main, "question controls", ExitConfirm},
        {SinglePlayerMenuStates(24), "kept", main, "controls", SinglePlayerMenuStates(24)},
    };
    // Gives the screens that read the championship's pending awards one award to work with.
    sample.state.mChampionship.mPendingAwards = {0};
    for(const Case& c : cases)
    {
        freshSwitcher();
        TestMenu& m = open(MenuSinglePlayer, OptionGraphics);
        m.setWindowTitle("Options: Sound");
        m.switchState(c.state);
        // For "kept", the title set just before the switch is expected to survive it.
        const std::string title = std::string(c.title) == "kept" ? "Options: Sound" : c.title;
        EXPECT_EQ(title, m.title()) << c.state;
        EXPECT_EQ(c.background, m.background()) << c.state;
        EXPECT_EQ(c.shown, m.shown()) << c.state;
        EXPECT_EQ(c.recorded, m.getSubmenuState()) << c.state;
        EXPECT_EQ(c.state == RaceGrid, m.mGridShown) << c.state;
        EXPECT_EQ(c.state == MultiCreateRoom ? int(MenuMultiplayer) : -1, requested()) << c.state;
        EXPECT_TRUE(MenuFixture::criticalLines(sample.log).empty()) << MenuFixture::criticalLines(sample.log);
    }
    // The starting grid of a championship says so; leaving the menu's top resets the mode.
    TestMenu& m = open(MenuChampionship, RaceGrid);
    EXPECT_EQ("Starting Grid Championship", m.title());
    m.switchState(ModeSingleMulti);
    m.switchState(RaceGrid);
    EXPECT_EQ("Starting Grid", m.title());
}

TEST_F(UIMainMenuTest, TrophyVideosByIndex)
{
    // Expected file names for sample trophy indices. Several indices share the same video file.
    const std::pair<unsigned int, const char*> cases[] = {
        {0, "apple.avi"},   {3, "sberry.avi"}, {7, "cherry.avi"}, {8, "papaya.avi"},   {11, "papaya.avi"},
        {14, "papaya.avi"}, {15, "mango.avi"}, {22, "rberry.avi"}, {30, "brussel.avi"}, {31, "apple.avi"},
    };
    for(const auto& c : cases)
        EXPECT_EQ(c.second, UIMainMenu::trophyVideoFile(c.first)) << c.first;
}

// countdownSeconds gives 5 for the first 999 ms, then one less for each further full second, and 0
// from 5000 ms on. For example, 4999 ms gives 5 - 4 = 1.
TEST_F(UIMainMenuTest, StartingGridCountsDownToTheRace)
{
    const std::pair<unsigned int, unsigned int> shows[] = {{0, 5},    {999, 5}, {1000, 4}, {4999, 1},
                                                           {5000, 0}, {5999, 0}, {6100, 0}, {100000, 0}};
    for(const auto& c : shows)
        EXPECT_EQ(c.second, UIMainMenu::countdownSeconds(c.first)) << c.first;

    // Frame by frame: the race is asked for in the frame past 4,999 ms, not before.
    TestMenu& m = open();
    m.switchState(RaceGrid);
    frame(0);
    EXPECT_EQ("5", m.mTimerLabel->getCaption().asUTF8());
    // The clock is at 4999 ms, showing "1", and the race is not yet asked for.
    frame(4999);
    EXPECT_EQ("1", m.mTimerLabel->getCaption().asUTF8());
    EXPECT_EQ(-1, requested());
    // One more millisecond reaches 5000: the label shows "0" and a single race is asked for in the
    // same frame.
    frame(1);
    EXPECT_EQ("0", m.mTimerLabel->getCaption().asUTF8());
    EXPECT_EQ(int(RaceSingle), requested());

    // Leaving the grid before the end starts nothing; coming back counts from 5 again.
    freshSwitcher();
    TestMenu& again = open();
    again.switchState(RaceGrid);
    frame(3000);
    // Leaving through the "Mode" control at 3000 ms stops the countdown, so 3000 ms more starts
    // nothing.
    hit("Mode");
    frame(3000);
    EXPECT_EQ(-1, requested());
    again.switchState(RaceGrid);
    // The countdown restarts from the time of the new switch, so 10 ms in it still shows 5.
    frame(10);
    EXPECT_EQ("5", again.mTimerLabel->getCaption().asUTF8());

    // A second grid request starts the race at once, in the menu's kind of race.
    const std::pair<GameMode, GameMode> races[] = {
        {MenuSinglePlayer, RaceSingle}, {MenuChampionship, RaceChampionship}, {MenuTimeTrial, RaceTimeTrial}};
    for(const auto& r : races)
    {
        freshSwitcher();
        TestMenu& twice = open(r.first, SelectCharacter);   // the top screen would make it a single race
        twice.switchState(RaceGrid);
        EXPECT_EQ(-1, requested());
        twice.switchState(RaceGrid);
        EXPECT_EQ(int(r.second), requested()) << r.first;
        // Starting the race at once also clears the grid flag.
        EXPECT_FALSE(twice.mGridShown);
    }
}

TEST_F(UIMainMenuTest, RaceControlByMenuAndChampionship)
{
    // Puts the switcher itself in the championship menu, between two races.
    auto betweenRaces = [this] {
        switcher->switchMode(RaceChampionship);
        switcher->frameEnded();
        switcher->switchMode(MenuChampionship);
        switcher->frameEnded();
    };
    struct Case
    {
        const char* what;
        GameMode menuMode;
        bool switcherInChampionship;
        SinglePlayerMenuStates before;
        bool standingsShown, finished;
        SinglePlayerMenuStates after;
        int request;
        bool standingsAfter;
    };
    // One hit on "Race" from the given screen, with the given menu mode and championship flags.
    // Each case gives the screen the menu should move to, the mode it should ask for (-1: none),
    // and whether the standings count as shown afterwards.
    const Case cases[] = {
        {"single race", MenuSinglePlayer, false, ModeSingleMulti, false, false, RaceGrid, -1, false},
        {"time trial", MenuTimeTrial, false, SelectTrack, false, false, SelectTrack, RaceTimeTrial, false},
        {"championship begins", MenuChampionship, false, SelectCar, false, true, RaceGrid, -1, false},
        {"after a race: standings", MenuChampionship, true, Podium, false, false, Leaderboard, -1, true},
        {"standings seen: grid", MenuChampionship, true, Podium, true, false, RaceGrid, -1, true},
        {"leaderboard: grid", MenuChampionship, true, Leaderboard, true, false, RaceGrid, -1, true},
        {"leaderboard, finished: back to the top", MenuChampionship, true, Leaderboard, true, true,
         ModeSingleMulti, MenuSinglePlayer, true},
    };
    GameState& state = sample.state;
    for(const Case& c : cases)
    {
        freshSwitcher();
        // Each case starts from a fresh championship, so flags from the previous case do not carry
        // over.
        state.mChampionship = Championship();
        if(c.switcherInChampionship)
        {
            betweenRaces();
            ASSERT_EQ(MenuChampionship, switcher->getMode()) << c.what;
        }
        state.mChampionship.mIsStandingsShown = c.standingsShown;
        state.mChampionship.mIsFinished = c.finished;
        // A nonzero count in both cases, so the check below can see a new championship reset it to
        // 0.
        state.mChampionship.mTracksDone = c.switcherInChampionship ? 1 : 3;
        TestMenu& m = open(c.menuMode, c.before);
        hit("Race");
        EXPECT_EQ(c.after, m.getSubmenuState()) << c.what;
        EXPECT_EQ(c.request, requested()) << c.what;
        EXPECT_EQ(c.standingsAfter, state.mChampionship.mIsStandingsShown) << c.what;
        if(c.menuMode == MenuChampionship && !c.switcherInChampionship)
        {
            EXPECT_EQ(0u, state.mChampionship.mTracksDone) << c.what << ": a new championship";
        }
        if(c.menuMode == MenuTimeTrial)
        {
            // A time trial is expected to run with no computer cars.
            EXPECT_EQ(0u, state.getAICountInRace()) << c.what;
        }
        close();
    }

    // A single race takes the opponents' count only on a track with computer cars.
    freshSwitcher();
    open();
    hit("Race");
    // The expected count depends on the sample track, so the test reads the state's own answers
    // instead of a fixed number.
    EXPECT_EQ(state.isAITrack() ? state.getAICount() : 0u, state.getAICountInRace());
}

// While on Podium in a championship, clicks at the track and option points change nothing. After
// setTopmostSubmenu moves the menu to the top, the same track click opens track selection.
TEST_F(UIMainMenuTest, ChampionshipMenuLocksItsChoicesUntilTheTop)
{
    TestMenu& m = open(MenuChampionship, Podium);
    const Ogre::Vector2 track(163, 433), option(372, 433);
    auto click = [&m](const Ogre::Vector2& at) {
        m.mousePressed(at);
        m.mouseReleased(at, OIS::MB_Left);
    };
    click(track);
    click(option);
    EXPECT_EQ(Podium, m.getSubmenuState()) << "mode, track, car and options are fixed in a championship";
    m.setTopmostSubmenu();
    EXPECT_EQ(ModeSingleMulti, m.getSubmenuState());
    click(track);
    EXPECT_EQ(SelectTrack, m.getSubmenuState());
}

// For each video screen: play to the end, check the screen's text appears, replay with Space, see
// other keys ignored, and leave with Return or with a click anywhere.
TEST_F(UIMainMenuTest, KeysAndClicksOnTheVideoScreens)
{
    struct Case
    {
        SinglePlayerMenuStates screen;
        SinglePlayerMenuStates leavesTo;
    };
    const Case cases[] = {{TrophyVideo, OptionTrophies}, {OptionCredits, OptionGraphics}, {OptionAbout, OptionGraphics}};
    for(const Case& c : cases)
    {
        TestMenu& m = open(MenuSinglePlayer, c.screen);
        ASSERT_TRUE(m.mVideoPlayer.isPlaying()) << c.screen;
        // Played to its end, the video leaves its text on the screen.
        for(unsigned int i = 0; i < 400 && !m.mVideoPlayer.isFinished(); ++i)
            frame(100, 0.1f);
        ASSERT_TRUE(m.mVideoPlayer.isFinished()) << c.screen;
        frame(16);
        UILabel* text = c.screen == TrophyVideo ? m.mTrophyAwardLabel
                        : c.screen == OptionCredits ? m.mCreditsText
                                                    : m.mAboutText;
        EXPECT_TRUE(text->isVisible()) << c.screen;

        // Space replays from the start behind the video and without the text.
        m.keyUp(MyGUI::KeyCode::Space, L' ');
        EXPECT_EQ(c.screen, m.getSubmenuState());
        EXPECT_FALSE(text->isVisible()) << c.screen;
        EXPECT_FALSE(m.mVideoPlayer.isFinished()) << c.screen;
        EXPECT_EQ("Test/VideoTexture", m.background()) << c.screen;

        // Other keys do nothing; Return leaves.
        m.keyUp(MyGUI::KeyCode::A, L'a');
        EXPECT_EQ(c.screen, m.getSubmenuState());
        m.keyUp(MyGUI::KeyCode::Return, L'\r');
        EXPECT_EQ(c.leavesTo, m.getSubmenuState()) << c.screen;
        EXPECT_FALSE(m.mVideoPlayer.isPlaying()) << c.screen;

        // So does a click anywhere.
        m.switchState(c.screen);
        m.mousePressed(Ogre::Vector2(5, 5));
        m.mouseReleased(Ogre::Vector2(5, 5), OIS::MB_Left);
        EXPECT_EQ(c.leavesTo, m.getSubmenuState()) << c.screen;
    }

    // The award text of the trophy whose video played.
    TestMenu& m = open();
    m.playVideo(12);
    EXPECT_EQ(TrophyVideo, m.getSubmenuState());
    EXPECT_EQ(Championship::getAwardString(8, sample.state, 4, 0), m.trophyAwardText(12));
    EXPECT_EQ(Championship::getAwardString(10, sample.state, 0, 3), m.trophyAwardText(25));
    EXPECT_EQ("", m.trophyAwardText(31));
}

// Pending awards become result lines in order. In the first case, award 2 is followed by its
// unlocked line. Lines past the awards are empty but still visible, and the controls are hidden on
// this screen.
TEST_F(UIMainMenuTest, ChampionshipResultLines)
{
    GameState& state = sample.state;
    struct Case
    {
        std::vector<uint32_t> awards;
        std::vector<std::string> lines;
    };
    const unsigned int car = 0;   // the sample player's car comes first in "available cars"
    const Case cases[] = {
        {{2, 6, 10},
         {Championship::getAwardString(2, state, car, 0), Championship::getUnlockedString(2),
          Championship::getAwardString(6, state, car, 0), Championship::getAwardString(8, state, car, 0)}},
        {{30, 25, 17},
         {Championship::getAwardString(11, state, car, 0), Championship::getAwardString(10, state, car, 3),
          Championship::getAwardString(9, state, car, 0)}},
        // More awards than lines: the first twelve.
        {std::vector<uint32_t>(20, 4), std::vector<std::string>(12, Championship::getAwardString(4, state, car, 0))},
    };
    for(const Case& c : cases)
    {
        state.mChampionship.mPendingAwards = c.awards;
        TestMenu& m = open(MenuSinglePlayer, ChampionshipResults);
        for(unsigned int line = 0; line < UIMainMenuLabels::RowCount; ++line)
        {
            const std::string expected = line < c.lines.size() ? c.lines[line] : "";
            EXPECT_EQ(expected, m.mChampionshipResults[line]->getCaption().asUTF8()) << line;
            EXPECT_TRUE(m.mChampionshipResults[line]->isVisible());
        }
        EXPECT_FALSE(m.controlsShown());
    }
}

// The fake lobby lists 30 rooms; most have i % 13 humans and no computer cars. The test connects
// without a port and expects port 8800 to be added. Full rooms show in red and rooms with space in
// green.
TEST_F(UIMainMenuTest, RoomBrowserListsScrollsAndShowsARoom)
{
    for(unsigned int i = 0; i < 30; ++i)
        rooms->rooms.push_back({"room" + std::to_string(i), "host" + std::to_string(i), i % 13, 0});
    rooms->rooms[3] = {"three", "ann", 3, 2};
    rooms->rooms[4] = {"full", "bob", 10, 2};
    // Each count is below 2^32, but their sum is not. The room must still count as full, with 0
    // free slots, rather than showing a wrapped-around number.
    rooms->rooms[5] = {"liar", "eve", 4000000000u, 4000000000u};   // a server that counts wrong
    TestMenu& m = open(MenuSinglePlayer, MultiIP);
    m.mServerEditBox.setText("10.0.0.1");
    m.connectToServer();
    EXPECT_EQ((std::vector<std::string>{"10.0.0.1:8800"}), rooms->asked);
    EXPECT_EQ("green", serverTextColour());
    EXPECT_EQ("room0", tableRow(m.mRoomsTable, 0));
    EXPECT_EQ("room11", tableRow(m.mRoomsTable, 11));
    EXPECT_EQ("green", colourOf(m.mRoomsTable.getRowText(3)));
    EXPECT_EQ("red", colourOf(m.mRoomsTable.getRowText(4)));
    EXPECT_EQ("red", colourOf(m.mRoomsTable.getRowText(5)));

    struct Info
    {
        unsigned int row;
        std::vector<std::string> lines;
        const char* freeColour;
        bool join;
    };
    // Free slots worked from these rooms: 12 - (3 + 2) = 7 for "three", and 12 - (10 + 2) = 0 for
    // "full". Only a room with free slots shows "Join Room".
    const Info infos[] = {
        {3, {"three", "Host: ann", "Desc: about three", "Human: 3", "AI: 2", "Free Slots: 7"}, "black", true},
        {4, {"full", "Host: bob", "Desc: about full", "Human: 10", "AI: 2", "Free Slots: 0"}, "red", false},
        {5, {"liar", "Host: eve", "Desc: about liar", "Human: 4000000000", "AI: 4000000000", "Free Slots: 0"},
         "red", false},
    };
    for(const Info& info : infos)
    {
        m.onTableReleased(&m.mRoomsTable, info.row);
        for(unsigned int line = 0; line < info.lines.size(); ++line)
            EXPECT_EQ(info.lines[line], tableRow(m.mRoomInfoTable, line)) << info.row;
        EXPECT_EQ(info.freeColour, colourOf(m.mRoomInfoTable.getRowText(5))) << info.row;
        EXPECT_EQ(info.join, m.mMultiJoinRoom->isVisible()) << info.row;
    }

    // 30 rooms in 12 rows: down to 18 and no further, up to 0; scrolling hides "Join Room".
    for(unsigned int i = 0; i < 40; ++i)
        m.onButtonReleased(&m.mScrollDownButton);
    EXPECT_EQ(18u, m.mRoomsOffset);
    EXPECT_EQ("room18", tableRow(m.mRoomsTable, 0));
    EXPECT_EQ("room29", tableRow(m.mRoomsTable, 11));
    EXPECT_FALSE(m.mMultiJoinRoom->isVisible());
    m.onTableReleased(&m.mRoomsTable, 0);
    // Picking a row after scrolling picks the room at offset + row, so row 0 here shows room18.
    EXPECT_EQ("room18", tableRow(m.mRoomInfoTable, 0)) << "rows count from the offset";
    for(unsigned int i = 0; i < 40; ++i)
        m.onButtonReleased(&m.mScrollUpButton);
    EXPECT_EQ(0u, m.mRoomsOffset);

    // A taken room or host name turns its caption red at the next redraw; editing makes it neutral.
    m.mRoomEditBox.setText("three");
    m.mUserEditBox.setText("bob");
    m.onButtonReleased(&m.mScrollDownButton);
    EXPECT_EQ("red", colourOf(m.mMultiRoomNameCaption));
    EXPECT_EQ("red", colourOf(m.mMultiUserNameCaption));
    m.mRoomEditBox.mFocused = true;
    m.keyUp(MyGUI::KeyCode::X, L'x');
    EXPECT_EQ("grey", colourOf(m.mMultiRoomNameCaption));
    // Typing into the focused room box resets only that box's caption.
    EXPECT_EQ("red", colourOf(m.mMultiUserNameCaption)) << "only the box being edited";
}

// With an empty server the menu sends no request, marks the server caption red and leaves the user
// caption grey. A false answer and an exception both turn the server text red and leave the table
// empty. Only those two requests reach the fake lobby.
TEST_F(UIMainMenuTest, RoomListFailures)
{
    TestMenu& m = open(MenuSinglePlayer, MultiIP);
    m.mServerEditBox.setText("");
    m.connectToServer();
    EXPECT_TRUE(rooms->asked.empty()) << "no server, no request";
    EXPECT_EQ("red", colourOf(m.mMultiServerCaption));
    EXPECT_EQ("grey", colourOf(m.mMultiUserNameCaption));

    // Typing into the server box makes it neutral again.
    m.mServerEditBox.mFocused = true;
    m.keyUp(MyGUI::KeyCode::One, L'1');
    EXPECT_EQ("grey", colourOf(m.mMultiServerCaption));

    rooms->rooms.push_back({"room", "host", 1, 0});
    rooms->answers = false;
    m.connectToServer();
    EXPECT_EQ("red", serverTextColour());
    EXPECT_EQ("", tableRow(m.mRoomsTable, 0));
    rooms->throws = true;
    m.connectToServer();
    EXPECT_EQ("red", serverTextColour());
    EXPECT_EQ("", tableRow(m.mRoomsTable, 0));
    EXPECT_EQ(2u, rooms->asked.size());
}

// Runs create and join over a table of cases. On success the menu asks for the multiplayer menu
// and stores the room, the host flag, the server and the nick name. Otherwise the state's room
// name stays "before" and the rooms screen is shown again, with the missing fields' captions in
// red.
TEST_F(UIMainMenuTest, CreatingAndJoiningARoom)
{
    rooms->rooms = {{"first", "ann", 1, 0}, {"second", "bob", 2, 1}};
    GameState& state = sample.state;
    struct Case
    {
        const char* what;
        bool join;
        const char *server, *room, *user;
        // With -2, connectToServer is never called, so no room list exists.
        int releasedRow;   // -1: none picked; -2: no list asked for
        const char* redCaptions;
        const char* roomTaken;
    };
    const Case cases[] = {
        {"create", false, "10.0.0.1", "mine", "me", -1, "", "mine"},
        {"create over a listed name", false, "10.0.0.1", "first", "ann", -1, "", "first"},
        {"create without a user", false, "10.0.0.1", "mine", "", -1, "user", nullptr},
        {"create with nothing", false, "", "", "", -1, "server user room", nullptr},
        {"join takes the row, not the box", true, "10.0.0.1", "mine", "me", 1, "", "second"},
        {"join before a list", true, "10.0.0.1", "mine", "me", -2, "room", nullptr},
        {"join without a server", true, "", "mine", "me", 0, "server", nullptr},
    };
    for(const Case& c : cases)
    {
        freshSwitcher();
        state.mRoomName = "before";
        TestMenu& m = open(MenuSinglePlayer, MultiIP);
        if(c.releasedRow != -2)
            m.connectToServer();
        if(c.releasedRow >= 0)
            m.onTableReleased(&m.mRoomsTable, unsigned(c.releasedRow));
        m.mServerEditBox.setText(c.server);
        m.mRoomEditBox.setText(c.room);
        m.mUserEditBox.setText(c.user);
        // "Create Room" and "Join Room" run through the screen switch.
        m.switchState(c.join ? MultiJoinRoom : MultiCreateRoom);
        std::string red;
        for(auto* caption : {m.mMultiServerCaption, m.mMultiUserNameCaption, m.mMultiRoomNameCaption})
            if(colourOf(caption) == "red")
                red += std::string(red.empty() ? "" : " ") +
                       (caption == m.mMultiServerCaption ? "server" : caption == m.mMultiUserNameCaption ? "user" : "room");
        EXPECT_EQ(c.redCaptions, red) << c.what;
        if(c.roomTaken)
        {
            EXPECT_EQ(int(MenuMultiplayer), requested()) << c.what;
            EXPECT_EQ(c.roomTaken, state.mRoomName) << c.what;
            EXPECT_EQ(!c.join, state.mIsHost) << c.what;
            EXPECT_EQ(c.server, state.mServerName) << c.what;
            EXPECT_EQ(c.user, state.mNickName) << c.what;
        }
        else
        {
            EXPECT_EQ(-1, requested()) << c.what;
            EXPECT_EQ("before", state.mRoomName) << c.what;
            EXPECT_EQ(MultiIP, m.getSubmenuState()) << c.what;
            EXPECT_TRUE(m.mRoomsTable.isVisible()) << c.what << ": back on the rooms screen";
        }
    }
}

// A message given on the rooms screen stays through a switch to the same screen. It is hidden once
// the player leaves and is not shown again on return.
TEST_F(UIMainMenuTest, LobbyFailureIsShownOnTheRoomsScreenUntilLeft)
{
    TestMenu& m = open(MenuSinglePlayer, MultiIP);
    m.setMessage("Could not enter the room: refused");
    EXPECT_TRUE(m.mMessageText->isVisible());
    EXPECT_EQ("Could not enter the room: refused", m.mMessageText->getCaption().asUTF8());
    m.switchState(MultiIP);
    EXPECT_TRUE(m.mMessageText->isVisible()) << "the same screen again keeps it";
    m.switchState(ModeSingleMulti);
    EXPECT_FALSE(m.mMessageText->isVisible());
    m.switchState(MultiIP);
    EXPECT_FALSE(m.mMessageText->isVisible()) << "old news once the player left";

    // Given before the menu is built, it shows on the first screen.
    close();
    MenuFixture::freshTempRes();
    // Built by hand instead of with open, so the message can be set before load.
    menu = std::make_unique<TestMenu>(switcher->getContext(), MenuSinglePlayer, nullptr, MultiIP, &screen.metrics,
                                      &clock);
    menu->setRoomInfo(rooms);
    menu->setMessage("Could not enter the room: no server");
    menu->load(nullptr, sample.state, nullptr, 640.0f, 480.0f);
    EXPECT_TRUE(menu->mMessageText->isVisible());
    menu->connectToServer();
    // A new connection attempt hides the earlier failure.
    EXPECT_FALSE(menu->mMessageText->isVisible()) << "a new attempt";
}

TEST_F(UIMainMenuTest, NameEntry)
{
    GameState& state = sample.state;
    const std::string file = user.file(PFLoader::mAndroidStorageDir + "/player.str");
    // Clears the box, types each character with a fixed key code, then presses Return to submit.
    auto typed = [this](TestMenu& m, const std::string& name) {
        m.mNameEditBox.setText("");
        for(char c : name)
            m.keyUp(MyGUI::KeyCode::A, wchar_t(c));
        m.keyUp(MyGUI::KeyCode::Return, L'\r');
    };

    // The first screen of a run: the name box has the keys and the player's name.
    TestMenu& m = open(MenuSinglePlayer, OptionChangeName);
    EXPECT_TRUE(m.mNameEditBox.mFocused);
    EXPECT_EQ(state.mPlayerName, m.mNameEditBox.getCaption().asUTF8());
    EXPECT_FALSE(m.controlsShown());

    // The same name: back to the top, nothing read or written.
    typed(m, state.mPlayerName);
    EXPECT_EQ(ModeSingleMulti, m.getSubmenuState());
    EXPECT_TRUE(m.controlsShown());
    // No player file was written for an unchanged name.
    EXPECT_FALSE(std::ifstream(file).good());

    // An empty name is refused on the screen.
    m.switchState(OptionChangeName);
    typed(m, "");
    EXPECT_EQ(OptionChangeName, m.getSubmenuState());
    EXPECT_TRUE(m.mMessageText->isVisible());
    EXPECT_FALSE(std::ifstream(file).good());

    // A new name: typed through the name filter, the player's data loaded and saved.
    state.mPlayerData.mLevel = 3;
    // The name filter drops these punctuation characters, so the stored name is "Zed".
    typed(m, "Zed]=,;");
    EXPECT_EQ("Zed", state.mPlayerName);
    // The level set above is replaced by fresh data for a name with no saved file.
    EXPECT_EQ(0u, state.mPlayerData.mLevel) << "a name without saved data starts afresh";
    EXPECT_EQ(ModeSingleMulti, m.getSubmenuState());
    EXPECT_TRUE(std::ifstream(file).good());
    EXPECT_FALSE(m.mMessageText->isVisible());

    // A player file that cannot be written is said on the name screen.
    state.mUserDir = user.file("player.str") + "/nowhere";
    m.switchState(OptionChangeName);
    typed(m, "Other");
    // The new name is taken even though saving failed; the menu stays on the name screen and shows
    // the message.
    EXPECT_EQ("Other", state.mPlayerName);
    EXPECT_EQ(OptionChangeName, m.getSubmenuState());
    EXPECT_TRUE(m.mMessageText->isVisible());
}

TEST_F(UIMainMenuTest, MenuModeOpensOnItsScreen)
{
    // A menu mode built directly opens on the screen it is given, which is not the exit screen.
    MenuMode mode(switcher->getContext(), MenuChampionship, Podium);
    EXPECT_EQ(Podium, mode.getSubmenuState());
    EXPECT_FALSE(mode.isExitSubmenu());
}
