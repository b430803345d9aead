// The menu's first screens and its lists on the sample data: what each label
// does at each player level, which tracks, cars and characters are offered,
// greyed or hidden, the choices reaching the game state, best-time captions,
// descriptions and biographies of "patch.pf".
#include "MenuFixture.h"

#include "SampleWorld.h"
#include "menus/UIMainMenu.h"
#include "state/STRLoader.h"
#include "support/TempDir.h"
#include "vehicles/KWPlayerCar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace OverlayFixture;

namespace
{
    // Exposes the protected labels and helpers so the tests can drive them. startRace is counted
    // instead of run, and both sounds do nothing.
    class ListsMenu : public UIMainMenu
    {
    public:
        using UIMainMenu::UIMainMenu;
        using UIMainMenu::dispatchLabel;
        using UIMainMenu::formatTrackDescription;
        using UIMainMenu::mBackgroundTrack;
        using UIMainMenu::mBioDescription;
        using UIMainMenu::mBioViewSwitch;
        using UIMainMenu::mCarLabels;
        using UIMainMenu::mCharacterLabels;
        using UIMainMenu::mDifficultyAdvanced;
        using UIMainMenu::mDifficultyExpert;
        using UIMainMenu::mDifficultyInsane;
        using UIMainMenu::mDifficultyNovice;
        using UIMainMenu::mKeyBindingLabels;
        using UIMainMenu::mMainBackground;
        using UIMainMenu::mModeChampionship;
        using UIMainMenu::mModeSingleRace;
        using UIMainMenu::mModeTimeTrial;
        using UIMainMenu::mOptionLabels;
        using UIMainMenu::mTrackBestTime;
        using UIMainMenu::mTrackDescription;
        using UIMainMenu::mTrackLabels;
        using UIMainMenu::mTrackViewSwitch;
        using UIMainMenu::mWindowTitle;
        using UIMainMenu::setBioDescription;
        using UIMainMenu::setTrackBestTime;
        using UIMainMenu::setTrackDescription;

        // Lets tests see whether a choice begins a race (time trial) or stops at the grid.
        void startRace() override { ++races; }
        unsigned int races = 0;

    protected:
        void playHoverSound() override {}
        void playClickSound() override {}
    };

    using MenuFixture::captionOf;

    // How a list label stands: hidden, shown greyed, or shown and clickable.
    enum Offer
    {
        Hidden,
        Greyed,
        Offered
    };
    // Visibility is checked first, so a hidden label counts as Hidden whether or not it is active.
    Offer offerOf(const UILabel* label)
    {
        return !label->isVisible() ? Hidden : label->isActive() ? Offered : Greyed;
    }

    class UIMainMenuLabelsListsTest : public ::testing::Test
    {
    protected:
        // Same setup as the hiscore fixture, but the menu starts on ModeSingleMulti; each test
        // switches to the screen it needs.
        UIMainMenuLabelsListsTest()
        {
            MenuFixture::freshTempRes();
            sample.state.mUserDir = user.path();
            std::filesystem::create_directory(user.file(PFLoader::mAndroidStorageDir));
            menu.load(nullptr, sample.state, nullptr, 640.0f, 480.0f);
            screen.parent()->addChild(menu.mMainBackground);
        }
        ~UIMainMenuLabelsListsTest() override { menu.destroy(nullptr); }

        // The level is read when a screen is filled, which is why every case calls switchState
        // after setting it.
        void setLevel(int level) { sample.state.mPlayerData.mLevel = level; }
        // The label of the list whose caption is text.
        static UILabel* named(const std::vector<UILabel*>& labels, const std::string& text)
        {
            for(UILabel* label : labels)
                if(captionOf(label) == text)
                    return label;
            // After recording the failure, the first label is returned, so the caller's checks go
            // on and fail instead of the test stopping.
            ADD_FAILURE() << "no label \"" << text << "\"";
            return labels.front();
        }
        // Finds a track's row by the title the catalogue gives its id.
        UILabel* track(const std::string& id)
        {
            return named(menu.mTrackLabels, sample.state.getSTRKartwell().getTrackTitle(id));
        }
        std::string bestTime() const { return captionOf(menu.mTrackBestTime); }

        TempDir user;
        MenuFixture::SampleState sample;
        Screen screen;
        ListsMenu menu{sample.context(), MenuSinglePlayer, nullptr, ModeSingleMulti, &screen.metrics};
    };
}

TEST_F(UIMainMenuLabelsListsTest, StrengthsOpenWithTheLevel)
{
    struct Case
    {
        int level;
        bool advanced, expert, insane;
    };
    const Case cases[] = {{0, false, false, false}, {1, true, false, false}, {2, true, true, false},
                          {3, true, true, true},    {7, true, true, true},    {-1, false, false, false}};
    for(const Case& c : cases)
    {
        setLevel(c.level);
        // Switching again after each setLevel refreshes which strengths are active.
        menu.switchState(ModeDifficulty);
        for(UILabel* label : {menu.mDifficultyNovice, menu.mDifficultyAdvanced, menu.mDifficultyExpert,
                              menu.mDifficultyInsane})
            EXPECT_TRUE(label->isVisible()) << captionOf(label) << " at level " << c.level;
        EXPECT_TRUE(menu.mDifficultyNovice->isActive()) << c.level;
        EXPECT_EQ(c.advanced, menu.mDifficultyAdvanced->isActive()) << c.level;
        EXPECT_EQ(c.expert, menu.mDifficultyExpert->isActive()) << c.level;
        EXPECT_EQ(c.insane, menu.mDifficultyInsane->isActive()) << c.level;
    }
}

TEST_F(UIMainMenuLabelsListsTest, RaceTypesAndStrengthsLeadOn)
{
    setLevel(3);
    struct Case
    {
        UILabel* type;
        UILabel* strength;   // null: the type leads past the strengths
        GameMode mode;
        AIStrength chosen;
        SinglePlayerMenuStates screen;
    };
    // Order matters: the time-trial case chooses no strength and expects Insane, the value left by
    // the case before it. Championship leads on to cars, the others to tracks.
    const Case cases[] = {
        {menu.mModeSingleRace, menu.mDifficultyNovice, MenuSinglePlayer, Novice, SelectTrack},
        {menu.mModeChampionship, menu.mDifficultyExpert, MenuChampionship, Expert, SelectCar},
        {menu.mModeSingleRace, menu.mDifficultyInsane, MenuSinglePlayer, Insane, SelectTrack},
        {menu.mModeTimeTrial, nullptr, MenuTimeTrial, Insane, SelectTrack},
    };
    for(const Case& c : cases)
    {
        menu.switchState(ModeSingleType);
        ASSERT_TRUE(c.type->isVisible());
        menu.onLabelReleased(c.type);
        EXPECT_EQ(c.mode, menu.getGameMode()) << captionOf(c.type);
        if(c.strength)
        {
            EXPECT_EQ(ModeDifficulty, menu.getSubmenuState()) << captionOf(c.type);
            const std::string track = sample.state.mTrackName;
            menu.onLabelReleased(c.strength);
            EXPECT_EQ(track, sample.state.mTrackName) << "the strength keeps the track";
        }
        EXPECT_EQ(c.chosen, sample.state.mAIStrength) << captionOf(c.type);
        EXPECT_EQ(c.screen, menu.getSubmenuState()) << captionOf(c.type);
    }
    // An options tab opens its screen under its name.
    menu.onLabelReleased(menu.mOptionLabels[2]);
    EXPECT_EQ(OptionSound, menu.getSubmenuState());
    EXPECT_EQ("Options: Sound", menu.mWindowTitle->getCaption().asUTF8());
}

TEST_F(UIMainMenuLabelsListsTest, ListsOfferByLevel)
{
    struct Case
    {
        int level;
        std::vector<std::pair<const char*, Offer>> tracks, cars;
    };
    // Each level shows a pattern: what the level opens is offered, the next tier is greyed, and
    // later tiers are hidden. For example, alpine is hidden at 0 and greyed at 1, and Vededadaz1
    // is hidden at 0 and greyed at 3.
    const Case cases[] = {
        {0,
         {{"desert track", Offered}, {"mountain forest track", Greyed}, {"alpine track", Hidden},
          {"stunt track", Offered}, {"luge track", Greyed}, {"Vededadaz1 track", Hidden}},
         {{"feral max", Offered}, {"pickup", Offered}, {"exotic", Hidden}, {"supercar", Hidden}}},
        {1,
         {{"mountain forest track", Offered}, {"alpine track", Greyed}, {"nutopia track", Hidden}},
         {{"exotic", Offered}, {"skeeto", Hidden}}},
        {3,
         {{"nutopia track", Offered}, {"Vededadaz2 track", Offered}, {"Vededadaz1 track", Greyed}},
         {{"supercar", Offered}}},
    };
    STRKartwell& catalogue = sample.state.getSTRKartwell();
    for(const Case& c : cases)
    {
        setLevel(c.level);
        menu.switchState(SelectTrack);
        for(const auto& [id, offer] : c.tracks)
            EXPECT_EQ(offer, offerOf(track(id))) << id << " at level " << c.level;
        menu.switchState(SelectCar);
        for(const auto& [id, offer] : c.cars)
            EXPECT_EQ(offer, offerOf(named(menu.mCarLabels, catalogue.getCarTitle(id)))) << id << " at level " << c.level;
    }
    // The row count does not depend on the level; rows are only hidden or greyed.
    EXPECT_EQ(12u, menu.mTrackLabels.size()) << "every track of the list has its row";

    // The feral's drivers: two from the start, one greyed, the rest hidden; rows without a driver stay hidden.
    setLevel(0);
    menu.switchState(SelectCar);
    menu.onLabelReleased(named(menu.mCarLabels, catalogue.getCarTitle("feral max")));
    ASSERT_EQ(SelectCharacter, menu.getSubmenuState());
    // Rows 3 and 4 have drivers that are locked at level 0; row 5 and later have none.
    const std::vector<Offer> drivers = {Offered, Offered, Greyed, Hidden, Hidden, Hidden, Hidden};
    for(size_t i = 0; i < drivers.size(); ++i)
        EXPECT_EQ(drivers[i], offerOf(menu.mCharacterLabels[i])) << "row " << i << " " << captionOf(menu.mCharacterLabels[i]);
    EXPECT_EQ("", captionOf(menu.mCharacterLabels[5]));
    setLevel(3);
    menu.switchState(SelectCharacter);
    // At level 3 the locked row 4 opens, but row 5 stays hidden because its caption is empty.
    EXPECT_EQ(Offered, offerOf(menu.mCharacterLabels[4]));
    EXPECT_EQ(Hidden, offerOf(menu.mCharacterLabels[5])) << "a row without a caption, whatever the level";
}

TEST_F(UIMainMenuLabelsListsTest, ChoicesReachTheGameState)
{
    GameState& state = sample.state;
    STRKartwell& catalogue = state.getSTRKartwell();
    // The opponent count from the options; the grid and the championship must both use it.
    state.setAICount(5);
    const std::string player = user.file(PFLoader::mAndroidStorageDir + "/player.str");
    menu.switchState(SelectTrack);
    menu.onLabelReleased(track("dam"));
    EXPECT_EQ("dam", state.mTrackName);
    EXPECT_EQ(SelectCar, menu.getSubmenuState());
    EXPECT_TRUE(std::filesystem::exists(player)) << "the track is saved at once";
    // Removing the file lets the next check show that choosing a car does not write it.
    std::filesystem::remove(player);

    // A car makes its first driver the player's, and is not saved yet.
    menu.onLabelReleased(named(menu.mCarLabels, catalogue.getCarTitle("mustang")));
    // The car's driver list in catalogue order; the labels are expected to show their titles in
    // that same order.
    const std::vector<std::string> drivers = catalogue.getCharactersByBaseCar("mustang");
    ASSERT_GE(drivers.size(), 2u);
    EXPECT_EQ(drivers[0], state.getPlayerCar().getCharacterName());
    EXPECT_EQ(SelectCharacter, menu.getSubmenuState());
    EXPECT_FALSE(std::filesystem::exists(player));
    for(size_t i = 0; i < drivers.size(); ++i)
        EXPECT_EQ(catalogue.getCharacterTitle(drivers[i]), captionOf(menu.mCharacterLabels[i]));

    // A driver: saved, then the grid with the opponents of the options.
    menu.onLabelReleased(menu.mCharacterLabels[1]);
    EXPECT_EQ(drivers[1], state.getPlayerCar().getCharacterName());
    EXPECT_TRUE(std::filesystem::exists(player));
    EXPECT_EQ(RaceGrid, menu.getSubmenuState());
    EXPECT_EQ(5u, state.getAICountInRace());
    EXPECT_EQ(0u, menu.races);

    // A championship chosen on the lists begins afresh, with every opponent.
    state.mChampionship.mTracksDone = 5;
    menu.switchState(ModeSingleType);
    menu.onLabelReleased(menu.mModeChampionship);
    menu.onLabelReleased(menu.mDifficultyNovice);
    menu.onLabelReleased(named(menu.mCarLabels, catalogue.getCarTitle("feral max")));
    menu.onLabelReleased(menu.mCharacterLabels[0]);
    EXPECT_EQ(RaceGrid, menu.getSubmenuState());
    EXPECT_EQ(0u, state.mChampionship.mTracksDone);
    EXPECT_EQ(5u, state.getAICountInRace());

    // A time trial starts at once, alone.
    menu.switchState(ModeSingleType);
    menu.onLabelReleased(menu.mModeTimeTrial);
    // In time-trial mode a track is chosen right away, with no strength screen in between.
    menu.onLabelReleased(track("desert track"));
    menu.onLabelReleased(named(menu.mCarLabels, catalogue.getCarTitle("feral max")));
    menu.onLabelReleased(menu.mCharacterLabels[0]);
    // The time trial starts a race, with no opponents.
    EXPECT_EQ(1u, menu.races);
    EXPECT_EQ(0u, state.getAICountInRace());
    // The first driver listed for "feral max" in the sample data.
    EXPECT_EQ("frantic", state.getPlayerCar().getCharacterName());

    // A driver row beyond the car's list acts on nothing.
    const std::string before = state.getPlayerCar().getCharacterName();
    // The feral has fewer than seven drivers, so row 6 has no driver behind it.
    menu.onLabelReleased(menu.mCharacterLabels[6]);
    EXPECT_EQ(before, state.getPlayerCar().getCharacterName());
    EXPECT_EQ(1u, menu.races);
}

TEST_F(UIMainMenuLabelsListsTest, BestTimeCaptions)
{
    // The player's own table: full, two entries, an empty list, a broken number; no table at all.
    // Scrambled as the game keeps it.
    std::ofstream(user.file(PFLoader::mAndroidStorageDir + "/hiscores.str"), std::ios::binary)
        << STRLoader().decode(std::string()
        + "[desert track parameters]\r\nlap times = {61.5,62,63,64,65,66,67,68,69,70,71,72}\r\n"
        + "[speedway track parameters]\r\nlap times = {75.25,80}\r\n"
        + "[dam parameters]\r\nlap times = {}\r\n"
        + "[mountain forest track parameters]\r\nlap times = {fast}\r\n"
        + "[stunt track parameters]\r\nlap times = {30}\r\n");
    GameState& state = sample.state;
    state.getSTRHiscores().parse(state.getPFLoaderStore(), user.path());
    // Index 0 is the desert (61.5 s, 01:01.50) and index 1 the speedway (75.25 s, 01:15.25). Index
    // 2's list is empty and index 3's time is unparsable, so both are blank. Indices 12 and 1000
    // lie past the list.
    const std::pair<unsigned int, const char*> cases[] = {
        {0, "Best Lap Time 01:01.50"}, {1, "Best Lap Time 01:15.25"}, {2, ""}, {3, ""},
        {4, ""},   // no section for the mineshaft
        {8, ""},   // the stunt track shows none
        {12, ""},  {1000, ""},
    };
    for(const auto& [index, text] : cases)
    {
        menu.setTrackBestTime(index);
        EXPECT_EQ(text, bestTime()) << "track " << index;
    }
    // The night speedway is shown as the speedway.
    state.setRaceParameters("speedway night track", Novice);
    menu.switchState(SelectTrack);
    EXPECT_EQ("Best Lap Time 01:15.25", bestTime());
    EXPECT_TRUE(menu.mTrackBestTime->isVisible());
}

TEST_F(UIMainMenuLabelsListsTest, DescriptionsAndBiographies)
{
    // Each "Track surface:" starts a new line and each "Length:" follows a blank line. No break is
    // added when a marker opens the text, and text without markers is unchanged.
    const std::pair<const char*, const char*> marked[] = {
        {"Hilly. Track surface: sand. Length: 2 km", "Hilly.\nTrack surface: sand.\n\nLength: 2 km"},
        {"Track surface: ice. Length: 1 km", "Track surface: ice.\n\nLength: 1 km"},
        {"Length: 1 km", "Length: 1 km"},
        {"No markers", "No markers"},
    };
    for(const auto& [text, formatted] : marked)
        EXPECT_EQ(formatted, ListsMenu::formatTrackDescription(text)) << text;

    // The sample patch describes the desert but not the last track; indexes beyond the list read "N/A" too.
    menu.setTrackDescription(0);
    const std::string desert = captionOf(menu.mTrackDescription);
    EXPECT_NE(std::string::npos, desert.find("Sandglass Loop")) << desert;
    EXPECT_NE(std::string::npos, desert.find("\nTrack surface")) << desert;
    for(unsigned int index : {11u, 12u, 400u})
    {
        menu.setTrackDescription(index);
        EXPECT_EQ("N/A", captionOf(menu.mTrackDescription)) << index;
    }
    menu.setBioDescription(0);
    const std::string bio = captionOf(menu.mBioDescription);
    EXPECT_NE(std::string::npos, bio.find("Cafy")) << "0xE9 shows as y: " << bio;
    menu.setBioDescription(1000);
    EXPECT_EQ("N/A", captionOf(menu.mBioDescription));

    // The view chosen stays when the player comes back.
    menu.switchState(SelectTrack);
    ASSERT_TRUE(menu.mTrackViewSwitch->isVisible()) << "the patch archive is there";
    EXPECT_EQ("Image", captionOf(menu.mTrackViewSwitch));
    EXPECT_TRUE(menu.mBackgroundTrack->isVisible());
    // The switch toggles between image and description; its caption names the view the press will
    // show next.
    menu.onLabelReleased(menu.mTrackViewSwitch);
    EXPECT_EQ("Description", captionOf(menu.mTrackViewSwitch));
    EXPECT_TRUE(menu.mTrackDescription->isVisible());
    EXPECT_FALSE(menu.mBackgroundTrack->isVisible());
    // Leaving the screen and coming back keeps the description view.
    menu.switchState(SelectCar);
    menu.switchState(SelectTrack);
    EXPECT_TRUE(menu.mTrackDescription->isVisible());
    EXPECT_FALSE(menu.mBackgroundTrack->isVisible());

    menu.switchState(SelectCharacter);
    EXPECT_EQ("Bio", captionOf(menu.mBioViewSwitch));
    menu.onLabelReleased(menu.mBioViewSwitch);
    EXPECT_EQ("Description", captionOf(menu.mBioViewSwitch));
    EXPECT_TRUE(menu.mBioDescription->isVisible());

    // Without the patch archive there is no switch to show.
    sample.state.mPatchFound = false;
    menu.switchState(SelectTrack);
    EXPECT_FALSE(menu.mTrackViewSwitch->isVisible());
    menu.switchState(SelectCharacter);
    EXPECT_FALSE(menu.mBioViewSwitch->isVisible());
}

TEST_F(UIMainMenuLabelsListsTest, ResetDefaultsIsNoCaptureTarget)
{
    // Twelve binding labels and "Reset Defaults" behind them, as the input screen keeps them.
    // (labels no other row of the dispatch acts on).
    menu.mKeyBindingLabels.assign(UIMainMenuLabels::BindingCount, menu.mTrackDescription);
    menu.mKeyBindingLabels.push_back(menu.mTrackBestTime);
    menu.dispatchLabel(menu.mTrackBestTime);
    EXPECT_FALSE(menu.isWaitingForKey()) << "the thirteenth entry starts no capture";
    menu.dispatchLabel(menu.mTrackDescription);
    EXPECT_TRUE(menu.isWaitingForKey()) << "a binding does";
    // Puts the menu back to no capture and an empty binding list before the fixture destroys it.
    menu.cancelKeyCapture();
    menu.mKeyBindingLabels.clear();
}
