// The High Scores screen filled from the player's own files (full, partial and
// missing tables, built-in and player entries, the stored ghost, the track
// arrows at their limits), and the credits and story texts fitted at two window
// sizes.
#include "MenuFixture.h"

#include "menus/UIMainMenu.h"
#include "state/WritableSettings.h"
#include "support/TempDir.h"
#include "writers/SectionsFileWriter.h"
#include "writers/UserFilesWriter.h"

#include <OgreOverlayManager.h>
#include <OgreTextAreaOverlayElement.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace OverlayFixture;

namespace
{
    // Exposes the menu's protected labels and state so the tests can read captions, visibility and
    // the track index directly. The hover sound does nothing here, and each click sound is
    // counted.
    class HiscoresMenu : public UIMainMenu
    {
    public:
        using UIMainMenu::UIMainMenu;
        using UIMainMenu::mAboutText;
        using UIMainMenu::mCreditsText;
        using UIMainMenu::mHiscoreHotTime;
        using UIMainMenu::mHiscoreIcons;
        using UIMainMenu::mHiscoreNames;
        using UIMainMenu::mHiscoreReplayIcon;
        using UIMainMenu::mHiscoreReplayStat;
        using UIMainMenu::mHiscoreTimes;
        using UIMainMenu::mHiscoreTrackIndex;
        using UIMainMenu::mHiscoreTrackLeft;
        using UIMainMenu::mHiscoreTrackRight;
        using UIMainMenu::mHiscoreTrackTitle;
        using UIMainMenu::mMainBackground;

        // Counts every playClickSound call. The arrow test expects one click per arrow press, even
        // when the index cannot move: one left press plus twelve right presses make 13.
        unsigned int clicks = 0;

    protected:
        void playHoverSound() override {}
        void playClickSound() override { ++clicks; }
    };

    using MenuFixture::captionOf;

    // Each test gets its own temporary user directory and a menu loaded at 640x480, so the hiscore
    // files written by one test never reach another.
    class HiscoresTest : public ::testing::Test
    {
    protected:
        HiscoresTest()
        {
            // Runs before load, so each test's menu is built on a fresh resource state.
            MenuFixture::freshTempRes();
            // Points the state at the temporary directory, so the files the test writes are the
            // ones the menu and the parser read.
            sample.state.mUserDir = user.path();
            // writeGhost opens a file inside this subdirectory, and std::ofstream does not create
            // missing directories.
            std::filesystem::create_directory(user.file(PFLoader::mAndroidStorageDir));
            menu.load(nullptr, sample.state, nullptr, 640.0f, 480.0f);
            // Hangs the menu's background under the fixture screen, so the menu's elements sit in
            // that screen's overlay tree.
            screen.parent()->addChild(menu.mMainBackground);
        }
        // Runs before the members are destroyed, so the menu is torn down while sample and screen
        // still exist.
        ~HiscoresTest() override { menu.destroy(nullptr); }

        // Track ids in the catalogue's order; UIMainMenuLabels::hiscoreTracks filters this list to
        // decide which tracks the arrows reach.
        std::vector<std::string> tracks() const
        {
            return sample.state.getSTRKartwell().getArrayValue("", "available tracks");
        }
        // at() throws if the sample data has fewer characters than asked for; the tests use
        // indices 0 to 3.
        std::string character(size_t i) const
        {
            return sample.state.getSTRKartwell().getArrayValue("", "available characters").at(i);
        }
        // The player's "hiscores.str", which takes the place of the data's tables.
        void writeHiscores(const IniText& ini)
        {
            // Reparsing at once puts the new table in the state's hiscore store; the menu shows it
            // the next time it fills the screen.
            WritableSettings("hiscores.str").writeFile(user.path(), ini.str());
            sample.state.getSTRHiscores().parse(sample.state.getPFLoaderStore(), user.path());
        }
        void writeGhost(const std::string& track, float time, const std::string& driver)
        {
            // Builds a ghost file with one section: the track it belongs to, its time, its driver
            // and a single resting sample at the origin. Opening the stream without append
            // replaces any earlier ghost.
            SectionsFileWriter::Section section;
            section.name = track;
            section.time = time;
            section.character = driver;
            section.samples.push_back({0.0f, SectionsFileWriter::restingPose(0.0f, 0.0f, 0.0f)});
            std::ofstream(user.file(PFLoader::mAndroidStorageDir + "/hiscores.dat"), std::ios::binary)
                << SectionsFileWriter::write({section});
        }

        TempDir user;
        MenuFixture::SampleState sample;
        Screen screen;
        // Declared after sample and screen, so both are already built when the menu takes
        // sample.context() and screen.metrics; members are initialised in declaration order.
        HiscoresMenu menu{sample.context(), MenuSinglePlayer, nullptr, OptionGraphics, &screen.metrics};
    };
}

TEST_F(HiscoresTest, RowsOfFullPartialAndMissingTables)
{
    const std::vector<std::string> ids = tracks();
    ASSERT_GE(ids.size(), 2u);
    IniText ini;
    std::vector<UserFilesWriter::HiscoreEntry> full;
    // A built-in entry names its character; a player's entry shows as stored, even a character id.
    full.push_back({character(1), "41.5", character(1), "0"});
    full.push_back({character(2), "42.25", character(2), "1"});
    // Rows 2 to 11 get times 43+i, so row 11 holds "54", shown below as 00:54.00.
    for(int i = 2; i < 12; ++i)
        full.push_back({"Player" + std::to_string(i), std::to_string(43 + i), character(0), "1"});
    UserFilesWriter::addHiscoreTable(ini, ids[0], full);
    std::vector<UserFilesWriter::HiscoreEntry> partial;
    for(int i = 0; i < 5; ++i)
        partial.push_back({"Short" + std::to_string(i), std::to_string(50 + i), character(0), "1"});
    // An unparsable time blanks only its own row; Short4 still shows in row 4, so rows keep their
    // positions.
    partial[3].lapTime = "fast";
    UserFilesWriter::addHiscoreTable(ini, ids[1], partial);
    writeHiscores(ini);

    menu.switchState(OptionHiscore);
    EXPECT_EQ(sample.state.getSTRKartwell().getTrackTitle(ids[0]), captionOf(menu.mHiscoreTrackTitle));
    EXPECT_EQ(sample.state.getSTRKartwell().getCharacterTitle(character(1)), captionOf(menu.mHiscoreNames[0]));
    EXPECT_EQ(character(2), captionOf(menu.mHiscoreNames[1]));
    // "41.5" seconds shows as minutes, seconds and hundredths: 00:41.50.
    EXPECT_EQ("00:41.50", captionOf(menu.mHiscoreTimes[0]));
    EXPECT_EQ("Player11", captionOf(menu.mHiscoreNames[11]));
    EXPECT_EQ("00:54.00", captionOf(menu.mHiscoreTimes[11]));
    // With twelve entries every row shows its icon.
    for(unsigned int row = 0; row < UIMainMenuLabels::RowCount; ++row)
        EXPECT_TRUE(menu.mHiscoreIcons[row]->isVisible()) << row;
    // None of the player's entries is 60 seconds, so the 01:00.00 in the hot-time line does not
    // come from this table.
    EXPECT_EQ("Tarnwick`s Hot Time: 01:00.00", captionOf(menu.mHiscoreHotTime));

    // Five entries, one of them with no time: the rest of the table is blank.
    menu.onButtonReleased(menu.mHiscoreTrackRight);
    EXPECT_EQ(1u, menu.mHiscoreTrackIndex);
    EXPECT_EQ("Short0", captionOf(menu.mHiscoreNames[0]));
    EXPECT_EQ("00:52.00", captionOf(menu.mHiscoreTimes[2]));
    EXPECT_EQ("", captionOf(menu.mHiscoreNames[3]));
    EXPECT_EQ("", captionOf(menu.mHiscoreTimes[3]));
    EXPECT_FALSE(menu.mHiscoreIcons[3]->isVisible());
    EXPECT_EQ("Short4", captionOf(menu.mHiscoreNames[4]));
    for(unsigned int row = 5; row < UIMainMenuLabels::RowCount; ++row)
    {
        EXPECT_EQ("", captionOf(menu.mHiscoreNames[row])) << row;
        EXPECT_EQ("", captionOf(menu.mHiscoreTimes[row])) << row;
        EXPECT_FALSE(menu.mHiscoreIcons[row]->isVisible()) << row;
    }

    // No table at all for the next track.
    menu.onButtonReleased(menu.mHiscoreTrackRight);
    for(unsigned int row = 0; row < UIMainMenuLabels::RowCount; ++row)
        EXPECT_EQ("", captionOf(menu.mHiscoreNames[row])) << row;
}

TEST_F(HiscoresTest, ArrowsStopAtTheTracksThereAreAndReadAgain)
{
    const std::vector<std::string> ids = tracks();
    menu.switchState(OptionHiscore);
    // At index 0 the left arrow does not move, yet it still plays its click.
    menu.onButtonReleased(menu.mHiscoreTrackLeft);
    EXPECT_EQ(0u, menu.mHiscoreTrackIndex);
    EXPECT_EQ(1u, menu.clicks);
    for(int i = 0; i < 12; ++i)
        menu.onButtonReleased(menu.mHiscoreTrackRight);
    // More presses than there are offered tracks, so the index stops at the last entry of the
    // filtered list, not of the raw catalogue.
    EXPECT_EQ(UIMainMenuLabels::hiscoreTracks(ids).size() - 1, menu.mHiscoreTrackIndex)
        << "only tracks the list holds";
    EXPECT_EQ(13u, menu.clicks);

    // At the limit the files are read again: a new table and a new ghost show.
    const std::string track = UIMainMenuLabels::hiscoreTracks(ids)[menu.mHiscoreTrackIndex];
    IniText ini;
    UserFilesWriter::addHiscoreTable(ini, track, {{"Newcomer", "39.5", character(0), "1"}});
    writeHiscores(ini);
    // No ghost file has been written yet, so the replay line is still hidden.
    EXPECT_FALSE(menu.mHiscoreReplayStat->isVisible());
    writeGhost(track, 50.25f, character(3));
    // The index cannot move past the last track, yet this press reads the files again and shows
    // both the new table and the ghost.
    menu.onButtonReleased(menu.mHiscoreTrackRight);
    EXPECT_EQ("Newcomer", captionOf(menu.mHiscoreNames[0]));
    EXPECT_TRUE(menu.mHiscoreReplayStat->isVisible());
    // 50.25 seconds shows as 00:50.25.
    EXPECT_EQ("Time Trial Replay Available: 00:50.25", captionOf(menu.mHiscoreReplayStat));
    EXPECT_TRUE(menu.mHiscoreReplayIcon->isVisible());

    // A ghost of another track leaves the line hidden.
    menu.onButtonReleased(menu.mHiscoreTrackLeft);
    EXPECT_FALSE(menu.mHiscoreReplayStat->isVisible());
    EXPECT_FALSE(menu.mHiscoreReplayIcon->isVisible());
}

// From the cases: the first eight ids are kept, "t8" is dropped, "t9" is kept, and anything after
// "t9" is dropped. With 9 ids the result is t0 to t7, with 10 or 12 ids t9 is added and t10 and
// t11 never appear.
TEST(HiscoreTracksTest, EntryEightIsNeverOffered)
{
    std::vector<std::string> list;
    for(int i = 0; i < 12; ++i)
        list.push_back("t" + std::to_string(i));
    const std::pair<size_t, std::vector<std::string>> cases[] = {
        {0, {}},
        {3, {"t0", "t1", "t2"}},
        {9, {"t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7"}},
        {10, {"t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7", "t9"}},
        {12, {"t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7", "t9"}},
    };
    for(const auto& [count, offered] : cases)
        EXPECT_EQ(offered, UIMainMenuLabels::hiscoreTracks({list.begin(), list.begin() + long(count)})) << count;
}

TEST(CreditsTextTest, FittedToTwoWindowSizes)
{
    // A fresh menu is built for each window size, so the captions come from load at that size
    // alone.
    for(const auto& [width, height] : {std::pair<float, float>{640.0f, 480.0f}, {1024.0f, 768.0f}})
    {
        MenuFixture::freshTempRes();
        MenuFixture::SampleState sample;
        Screen screen(width, height);
        HiscoresMenu menu(sample.context(), MenuSinglePlayer, nullptr, OptionGraphics, &screen.metrics);
        menu.load(nullptr, sample.state, nullptr, width, height);
        for(UILabel* label : {menu.mCreditsText, menu.mAboutText})
        {
            Ogre::TextAreaOverlayElement* area = label->mTextArea;
            const std::string text = area->getCaption().asUTF8();
            const float charHeight = area->getCharHeight();
            // A caption of n lines holds n-1 newlines; that count times the character height has
            // to reach 85% of the window, for example 408 at a height of 480.
            const auto breaks = float(std::count(text.begin(), text.end(), '\n'));
            EXPECT_GE(charHeight * breaks, 0.85f * height) << width << ": fills the screen";
            // The tests' font draws every character as wide as high; a space is 9 wide.
            const float wrapWidth = width - area->getLeft() - width / 50.0f;
            std::istringstream lines(text);
            for(std::string line; std::getline(lines, line);)
            {
                const auto spaces = float(std::count(line.begin(), line.end(), ' '));
                // Estimated line width: each non-space character counts as charHeight wide, each
                // space as 9.
                EXPECT_LE((float(line.size()) - spaces) * charHeight + spaces * 9.0f, wrapWidth)
                    << width << ": " << line;
            }
            // The smallest size that fills it: one step smaller would not have.
            const std::string original =
                label == menu.mCreditsText ? UIMainMenuLabels::CreditsText : UIMainMenuLabels::AboutText;
            std::string again = original;
            // Running fitText again on the untouched text must give exactly the caption load
            // produced, so load uses this same fitting.
            const float size = UIMainMenuLabels::fitText(again, wrapWidth, height, area->getFont().get(), 9.0f);
            EXPECT_EQ(text, again) << width;
            // Character height is floor(height * size / 1024); for example size 30 at height 480
            // gives floor(14.06) = 14.
            EXPECT_FLOAT_EQ(std::floor(height * size / 1024.0f), charHeight) << width;
            std::string smaller = original;
            // One step of 0.1 smaller no longer fills 85% of the height, so the size chosen is the
            // smallest that fills, in steps of 0.1.
            const float smallerHeight = std::floor(height * (size - 0.1f) / 1024.0f);
            UIMainMenuLabels::wrapText(smaller, wrapWidth, area->getFont().get(), 9.0f, smallerHeight);
            const auto fewer = float(std::count(smaller.begin(), smaller.end(), '\n'));
            EXPECT_LT(smallerHeight * fewer, 0.85f * height) << width;
        }
        menu.destroy(nullptr);
    }
}

TEST(CreditsTextTest, ParagraphsAsTheScreensLayThemOut)
{
    const auto lines = [](const char* text) {
        std::vector<std::string> result;
        std::istringstream in(text);
        for(std::string line; std::getline(in, line);)
            result.push_back(line);
        return result;
    };
    // A dedication, then a heading and its names on each line, a blank line between.
    const std::vector<std::string> credits = lines(UIMainMenuLabels::CreditsText);
    // 27 lines: 14 lines of text alternating with 13 blank lines.
    ASSERT_EQ(27u, credits.size());
    for(size_t i = 0; i < credits.size(); ++i)
    {
        EXPECT_EQ(i % 2 == 1, credits[i].empty()) << i;
        if(i > 0 && i % 2 == 0)
        {
            EXPECT_NE(std::string::npos, credits[i].find(": ")) << credits[i];
        }
    }
    // Two headings, each over its paragraphs.
    const std::vector<std::string> story = lines(UIMainMenuLabels::AboutText);
    ASSERT_EQ(17u, story.size());
    EXPECT_EQ("The story", story[0]);
    EXPECT_EQ("The Prizes", story[12]);
    for(size_t i = 1; i < story.size(); i += 2)
        EXPECT_TRUE(story[i].empty()) << i;
}

TEST(CreditsTextTest, FittingEndsForATextThatNeverFills)
{
    for(const char* text : {"", "word", "a few words on one line"})
    {
        std::string fitted = text;
        // A null font is accepted here. For texts too short to ever fill the height, the result is
        // the last argument, 40, within 0.01.
        const float size = UIMainMenuLabels::fitText(fitted, 600.0f, 480.0f, nullptr, 9.0f, 40.0f);
        EXPECT_NEAR(40.0f, size, 0.01f) << text;
    }
    // Narrower than one character: a line per character, and still an end.
    std::string narrow = "abc def";
    UIMainMenuLabels::fitText(narrow, 0.0f, 480.0f, nullptr, 9.0f);
    // At width zero, each non-space character goes on its own line and the space disappears.
    EXPECT_EQ("a\nb\nc\nd\ne\nf", narrow);
}
