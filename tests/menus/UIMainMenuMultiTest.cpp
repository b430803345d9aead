// The lobby room screen on the sample data, without a window: what load builds
// for a host and a guest, the rows drawn from the room's events, the chat box,
// the clicks on lamps and choosers, the race settings stored in the game state,
// and the "Race" and "Exit" controls.
#include "MenuFixture.h"

#include "menus/UIMainMenuMulti.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/RecordingLink.h"
#include "support/RecordingModes.h"
#include "support/SilentAudio.h"
#include "ui/UICharacterIcons.h"
#include "vehicles/KWPlayerCar.h"

#include <OgreOverlayManager.h>
#include <OgrePanelOverlayElement.h>

#include <gtest/gtest.h>

using namespace OverlayFixture;

namespace
{
    class TestScreen : public UIMainMenuMulti
    {
    public:
        using UIMainMenuMulti::UIMainMenuMulti;
        using UIMainMenuMulti::mCarNext;
        using UIMainMenuMulti::mChatBox;
        using UIMainMenuMulti::mDifficultyValue;
        using UIMainMenuMulti::mErrorText;
        using UIMainMenuMulti::mIconPanels;
        using UIMainMenuMulti::mLapsUp;
        using UIMainMenuMulti::mLapsValue;
        using UIMainMenuMulti::mMainBackground;
        using UIMainMenuMulti::mModeValue;
        using UIMainMenuMulti::mPlayerMessages;
        using UIMainMenuMulti::mPlayerNames;
        using UIMainMenuMulti::mReadyPanels;
        using UIMainMenuMulti::mTrackNext;
        using UIMainMenuMulti::mTrackPrev;
        using UIMainMenuMulti::mTrackValue;

        // Builds one character per row from the last character of that row's lamp material, rows
        // in order from 0. In these tests '0' is a lamp not lit, '1' is a ready player and '2'
        // marks a computer place, so three computer cars give "000000000222".
        std::string lamps() const
        {
            std::string text;
            for(Ogre::PanelOverlayElement* lamp : mReadyPanels)
                text += lamp->getMaterialName().back();
            return text;
        }
        // Row 0 is this player's own row, because roomEnter puts "me" there ahead of the others.
        std::string name(unsigned int row) const { return mPlayerNames[row]->getCaption().asUTF8(); }

    protected:
        // Empty overrides, so hovers and clicks in these tests play no sound.
        void playHoverSound() override {}
        void playClickSound() override {}
    };

    class UIMainMenuMultiTest : public ::testing::Test
    {
    protected:
        // Runs once for the whole suite, before any screen is built.
        static void SetUpTestSuite() { SilentAudio::use(); }

        // The factory is handed the journal in the initialiser list. This only works because
        // journal is declared above factory and so is built first; swapping the two fields would
        // give the factory a journal that does not exist yet.
        UIMainMenuMultiTest() : factory(journal)
        {
            // The switcher is made in the body because it needs both the sample's context and the
            // finished factory.
            switcher = std::make_unique<GameModeSwitcher>(sample.context(), factory);
        }
        // Closing here runs the screen's destroy, which resetting the pointer alone would skip.
        ~UIMainMenuMultiTest() override { close(); }

        // Resets the shared game state to a known race on every call: host or guest, "desert
        // track" at Novice, the given count of computer cars, and "frantic" as the player's
        // character. It then builds and loads a 640 by 480 screen and hangs it under the surface,
        // so overlay lookups and clicks can find its widgets.
        TestScreen& open(bool host, unsigned int computerCars = 3)
        {
            // A test may open twice. Closing first destroys the earlier screen, so only one
            // screen's widgets exist at a time.
            close();
            MenuFixture::freshTempRes();
            GameState& state = sample.state;
            state.mIsHost = host;
            state.setRaceParameters("desert track", Novice);
            state.setAICountInRace(computerCars);
            state.getPlayerCar().setCharacterName("frantic");
            screen = std::make_unique<TestScreen>(switcher->getContext(), nullptr, link, &surface.metrics, &clock);
            screen->load(nullptr, state, 640.0f, 480.0f);
            // Without this the background and its children would not sit in the surface's overlay.
            surface.parent()->addChild(screen->mMainBackground);
            return *screen;
        }
        // Does nothing when no screen is open, so both the destructor and open can call it freely.
        void close()
        {
            if(screen)
                screen->destroy(nullptr);
            screen.reset();
        }
        // A full left click: press, then release at the same point.
        void click(float x, float y)
        {
            screen->mousePressed(Ogre::Vector2(x, y));
            screen->mouseReleased(Ogre::Vector2(x, y), OIS::MB_Left);
        }
        // Gives -1 when the switcher has no pending request, otherwise the requested mode as an
        // int.
        int requested() const { return switcher->isSwitchRequested() ? int(switcher->getRequestedMode()) : -1; }
        // The icon material of a character.
        std::string icon(const std::string& character) const
        {
            // Builds the same material name the screen is expected to give this character's icon,
            // under the test resource prefix "Test/".
            return "Test/" + UICharacterIcons::iconOf(sample.state.getSTRKartwell(), character);
        }

        MenuFixture::SampleState sample;
        FakeClock clock;
        RecordingModes::Journal journal;
        RecordingModes::Factory factory;
        std::unique_ptr<GameModeSwitcher> switcher;
        RecordingLink link;
        Screen surface;
        // Last field, so it is destroyed first. The fixture's destructor has already closed it by
        // then.
        std::unique_ptr<TestScreen> screen;
    };
}

// Runs the same checks for a host and then a guest. The named widgets must exist; three computer
// cars fill the last three lamps; only row 0 shows an icon; the chat box starts focused and empty.
// Only the host gets the track and lap choosers, and the host's setting captions are the grey
// value rather than white. Controls 0 to 4 start inactive, while Exit is live. Loading sends
// nothing over the link.
TEST_F(UIMainMenuMultiTest, LoadBuildsTheRowsWithTheComputerPlacesAndTheHostsOrAGuestsChoosers)
{
    for(bool host : {true, false})
    {
        TestScreen& s = open(host);
        SCOPED_TRACE(host ? "host" : "guest");
        for(const char* name : {"ChatBut_11", "MainWindowPlayers1_11", "MainWindowPlayersIcon_11",
                                "MainWindowPlayersMessages1_10", "MainWindowChatroom", "MainWindowTrackNameSelected",
                                "MainWindowLapsCount", "MainWindowAIStrengthVal", "MainWindowCharacterVal"})
            EXPECT_TRUE(exists(name)) << name;
        EXPECT_EQ("000000000222", s.lamps());
        EXPECT_TRUE(s.mIconPanels[0]->isVisible());
        EXPECT_EQ(icon("frantic"), s.mIconPanels[0]->getMaterialName());
        for(unsigned int r = 1; r < 12; ++r)
            EXPECT_FALSE(s.mIconPanels[r]->isVisible()) << r;
        EXPECT_TRUE(s.mChatBox.mFocused);
        EXPECT_EQ("", s.mChatBox.mText.asUTF8());
        EXPECT_EQ(sample.state.getSTRKartwell().getTrackTitle("desert track"), s.mTrackValue->getCaption().asUTF8());
        EXPECT_EQ("3", s.mLapsValue->getCaption().asUTF8());
        EXPECT_EQ("Novice", s.mDifficultyValue->getCaption().asUTF8());
        EXPECT_EQ(host, s.mTrackNext.isActive());
        EXPECT_EQ(host, s.mLapsUp.isActive());
        EXPECT_TRUE(s.mCarNext.isActive());
        // The host and the guest show their setting captions in different colours, so the expected
        // colour depends on the loop's flag.
        const Ogre::ColourValue setting = host ? Ogre::ColourValue(0.5f, 0.5f, 0.5f, 1.0f) : Ogre::ColourValue::White;
        EXPECT_EQ(setting, s.mModeValue->getColour());
        EXPECT_EQ(setting, s.mDifficultyValue->getColour());
        // A top V of 0.75 is how these tests recognise an inactive control; 0 means live.
        for(unsigned int c = 0; c < 5; ++c)
            EXPECT_FLOAT_EQ(0.75f, topV(s.getControl(c))) << "control " << c << " is inactive";
        EXPECT_FLOAT_EQ(0.0f, topV(s.getControl(5))) << "Exit is live";
        EXPECT_TRUE(link.said.empty()) << "loading says nothing";
    }

    // With no computer cars, no row is marked '2'.
    TestScreen& none = open(true, 0);
    EXPECT_EQ("000000000000", none.lamps());
}

TEST_F(UIMainMenuMultiTest, TheRowsFollowTheRoomAndAReturnFromARaceShowsTheRaceCharacters)
{
    TestScreen& s = open(false);
    // The rows fill as me, host, p2. A later arrival takes the next free row, so p3 lands on row
    // 3.
    s.roomEnter("room", "me", {"host", "p2"}, "host");
    s.roomJoined("p3");
    // Exactly one message goes out, sent when p3 joins.
    ASSERT_EQ(1u, link.said.size()) << "the newcomer learns this player's state";
    s.playerReadyChange("p2", true);
    s.playerSkinChanged("p2", "cyber");
    s.playerMessage("p2", "hello\nthere");
    s.playerSkinChanged("p3", "no such character");
    EXPECT_EQ("me", s.name(0));
    EXPECT_EQ("p3", s.name(3));
    EXPECT_EQ("001000000222", s.lamps());
    // Message captions count rows without this player, so p2 is at index 1. The line break is
    // dropped from the caption.
    EXPECT_EQ("hellothere", s.mPlayerMessages[1]->getCaption().asUTF8());
    // A character name the screen cannot match falls back to this material.
    EXPECT_EQ("Test/car0_0s.bmp", s.mIconPanels[3]->getMaterialName());

    // Chat is text: what a name may not hold stays.
    s.playerMessage("p3", "hi, all = [me]");
    EXPECT_EQ("hi, all = [me]", s.mPlayerMessages[2]->getCaption().asUTF8());

    // When the host leaves, every row below it moves up one. p2 takes row 1, its message moves to
    // index 0, its ready lamp moves too, and row 3 becomes empty with its icon hidden.
    s.roomLeft("host");
    EXPECT_EQ("p2", s.name(1));
    EXPECT_EQ("hellothere", s.mPlayerMessages[0]->getCaption().asUTF8());
    EXPECT_EQ("", s.name(3));
    EXPECT_FALSE(s.mIconPanels[3]->isVisible());
    EXPECT_EQ("010000000222", s.lamps());

    // Coming back from a race: refill lists this player only once, on row 0, even though "me" is
    // also in the list. Characters come from the map, and a player missing from the map gets the
    // fallback icon. All ready lamps go out.
    TestScreen& back = open(false, 0);
    back.refill("me", {"host", "me", "p2"}, "host", {{"host", "cyber"}, {"me", "frantic"}});
    EXPECT_EQ("host", back.name(1));
    EXPECT_EQ("p2", back.name(2));
    EXPECT_EQ(icon("cyber"), back.mIconPanels[1]->getMaterialName());
    EXPECT_EQ("Test/car0_0s.bmp", back.mIconPanels[2]->getMaterialName()) << "p2 raced with no character known";
    EXPECT_EQ("000000000000", back.lamps()) << "everyone must be ready again";
}

TEST_F(UIMainMenuMultiTest, AnErrorOfTheRoomShowsBelowTheRows)
{
    TestScreen& s = open(true);
    // The error text is built by load, ahead of any error.
    ASSERT_NE(nullptr, s.mErrorText);
    EXPECT_FALSE(s.mErrorText->isVisible()) << "nothing went wrong yet";
    s.showError("Error: session not started");
    EXPECT_TRUE(s.mErrorText->isVisible());
    EXPECT_EQ("Error: session not started", s.mErrorText->getCaption().asUTF8());
    EXPECT_EQ(Ogre::ColourValue::Red, s.mErrorText->getColour());
}

// Each key release sends the chat text as it stands, so "h" then "hi". Return sends an empty line
// and clears the box.
TEST_F(UIMainMenuMultiTest, ChatGoesOutAsTypedAndReturnEmptiesIt)
{
    TestScreen& s = open(false);
    s.roomEnter("room", "me", {"host"}, "host");
    s.keyUp(MyGUI::KeyCode::H, L'h');
    s.keyUp(MyGUI::KeyCode::I, L'i');
    s.keyUp(MyGUI::KeyCode::Return, L'\r');
    ASSERT_EQ(3u, link.said.size());
    EXPECT_EQ("h", link.said[0].playerMessage);
    EXPECT_EQ("hi", link.said[1].playerMessage);
    EXPECT_EQ("", link.said[2].playerMessage);
    // Only the host's messages carry the race; a guest's carry an empty track name.
    EXPECT_EQ("", link.said[2].trackName) << "a guest tells no race";
    EXPECT_EQ("", s.mChatBox.mText.asUTF8());
}

// Logging of another player's chat is throttled. The first line ("h") is logged at once. Every
// later line within ChatLogGapMs is held back, and only the latest one is logged at the first
// frame after the gap. An empty line is never logged. A line that comes after a further gap is
// logged immediately, even if its text matches a line logged earlier.
TEST_F(UIMainMenuMultiTest, AnotherPlayersChatLinesReachTheLogAtMostOnceASecondEndingWithTheLastLine)
{
    TestScreen& s = open(true);
    s.roomEnter("room", "me", {"p1"}, "me");
    LogCapture log;
    const std::string prefix = "[UIMainMenuMulti::playerMessage]: row 1: ";
    // A line typed key by key, then a flood of lines, all within one second.
    std::string typed;
    for(const char c : std::string("hello, host"))
        s.playerMessage("p1", typed += c);
    for(int i = 0; i < 500; ++i)
        s.playerMessage("p1", "spam " + std::to_string(i));
    s.playerMessage("p1", "hello, host");
    // A zeroed frame event, since the screen's timing in this test comes from the fake clock.
    const Ogre::FrameEvent frame{};
    s.frameStarted(frame);
    EXPECT_EQ(1u, log.count(prefix)) << "the first line, then nothing within the second";
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(prefix + "h", log.lines().back());
    clock.advance(UIMainMenuMulti::ChatLogGapMs);
    s.frameStarted(frame);
    // The second frame logs nothing more, because the held line was already written by the first.
    s.frameStarted(frame);
    EXPECT_EQ(2u, log.count(prefix));
    EXPECT_TRUE(log.contains(prefix + "hello, host")) << "the line as it stands when the second is up";
    // Return empties it: nothing to log; the same line again later is logged again.
    s.playerMessage("p1", "");
    clock.advance(UIMainMenuMulti::ChatLogGapMs);
    s.playerMessage("p1", "hello, host");
    EXPECT_EQ(3u, log.count(prefix));
}

TEST_F(UIMainMenuMultiTest, ClicksOnLampsAndChoosersChangeTheRoomAndTheGameState)
{
    TestScreen& s = open(true);
    s.roomEnter("room", "me", {"p1"}, "me");

    // On the host, clicking a row's lamp toggles that row's ready state and sends it.
    click(20, 110);   // row 0's lamp
    EXPECT_EQ('1', s.lamps()[0]);
    ASSERT_EQ(1u, link.said.size());
    EXPECT_TRUE(link.said[0].isReady);

    // Rows are 22 pixels apart, so the point is 106 + 176 + 4 = 286. Clicking the lamp of the
    // empty row just above the computer rows makes it a computer place too: four computer cars,
    // reserved on the link, stored in the state and sent.
    click(20, 106 + 22 * 8 + 4);   // row 8, just above the block of rows 9 to 11
    EXPECT_EQ("100000002222", s.lamps());
    EXPECT_EQ(std::vector<unsigned int>{4}, link.reserved);
    EXPECT_EQ(4u, sample.state.getAICountInRace());
    EXPECT_EQ(4u, link.said.back().aiCount);

    // These two points are where this layout puts the lap and car choosers.
    click(405, 38);   // one lap more
    EXPECT_EQ(4u, sample.state.mLapsCount);
    EXPECT_EQ("4", s.mLapsValue->getCaption().asUTF8());

    const std::string before = sample.state.getPlayerCar().getCharacterName();
    click(465, 38);   // the next car
    EXPECT_NE(before, sample.state.getPlayerCar().getCharacterName());
    EXPECT_EQ(sample.state.getPlayerCar().getCharacterName(), link.said.back().characterName);
    EXPECT_EQ(icon(sample.state.getPlayerCar().getCharacterName()), s.mIconPanels[0]->getMaterialName());
    // Changing the car does not clear this player's ready state.
    EXPECT_EQ('1', s.lamps()[0]) << "still ready";
}

TEST_F(UIMainMenuMultiTest, AGuestTakesTheHostsRaceIntoTheGameStateAndNobodyElses)
{
    TestScreen& s = open(false);
    s.roomEnter("room", "me", {"host", "p2"}, "host");
    LobbyRoom::Message settings;
    settings.trackName = "speedway track";
    settings.aiStrength = 2;
    settings.lapsCount = 7;
    settings.aiCount = 2;

    // Settings from a player who is not the host are refused, and the state stays unchanged.
    EXPECT_FALSE(s.hostRaceUpdate("p2", settings));
    EXPECT_EQ("desert track", sample.state.mTrackName);

    EXPECT_TRUE(s.hostRaceUpdate("host", settings));
    // With this strength the state is expected to store the night variant of the track, while the
    // caption still shows the title of the track the host named.
    EXPECT_EQ("speedway night track", sample.state.mTrackName) << "the speedway by night above Novice";
    EXPECT_EQ(Expert, sample.state.mAIStrength);
    EXPECT_EQ(7u, sample.state.mLapsCount);
    EXPECT_EQ(2u, sample.state.getAICountInRace());
    // Two computer cars now mark only the last two rows.
    EXPECT_EQ("000000000022", s.lamps());
    EXPECT_EQ("Hard", s.mDifficultyValue->getCaption().asUTF8());
    EXPECT_EQ(sample.state.getSTRKartwell().getTrackTitle("speedway track"), s.mTrackValue->getCaption().asUTF8());
    // A guest does not send the settings it takes from the host.
    EXPECT_TRUE(link.said.empty());
}

// Only a host may start the race. The guest's Race control stays inactive even when a start
// becomes possible, while the host's follows onStartPossible and onStartNotPossible. Exit asks the
// switcher for the single player menu.
TEST_F(UIMainMenuMultiTest, RaceIsLiveOnlyOnTheHostWhenItMayStartAndExitLeavesTheRoom)
{
    TestScreen& guest = open(false);
    guest.onStartPossible();
    EXPECT_FLOAT_EQ(0.75f, topV(guest.getControl(UIMainMenuMulti::RaceControl)));

    TestScreen& host = open(true);
    host.onStartPossible();
    EXPECT_FLOAT_EQ(0.0f, topV(host.getControl(UIMainMenuMulti::RaceControl)));
    host.onStartNotPossible();
    EXPECT_FLOAT_EQ(0.75f, topV(host.getControl(UIMainMenuMulti::RaceControl)));

    host.panelHit(host.getControl(UIMainMenuMulti::ExitControl));
    EXPECT_EQ(int(MenuSinglePlayer), requested());
}
