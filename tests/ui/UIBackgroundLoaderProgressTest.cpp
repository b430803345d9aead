// What the loading screens compute before they draw: the progress bar's pieces,
// the best-time line of a track's hiscores (damaged tables included) and which
// strip and slice a championship race shows. Drawing is checked under Xvfb.
#include "state/STRHiscores.h"
#include "state/STRKartwell.h"
#include "support/LogCapture.h"
#include "support/RaceState.h"
#include "support/SettingsFixture.h"
#include "ui/UIBackgroundLoaderProgress.h"
#include "ui/UIBackgroundLoaderProgressTracksChampionship.h"
#include "writers/STRWriter.h"

#include <gtest/gtest.h>

namespace
{
    // Screens made without a render window make nothing but keep their layout.
    class UIBackgroundLoaderProgressTest : public ::testing::Test
    {
    protected:
        // Supplies the context and game state that the screens are built from.
        RaceState race;
    };
}

TEST_F(UIBackgroundLoaderProgressTest, BarOfTheMenuScreenOn800x600)
{
    // At 800×600 a design unit is 1.25 pixels: top 414 gives 517.5, height 430 − 414 = 16 gives
    // 20, and the bar's left 65 gives 81.25. The third argument of layoutBar is the middle's width
    // in units.
    const UIBackgroundLoaderProgress menu(race.context(), race.state.getPFLoaderData(), "f", "p", 414, 430, 65, 570);
    const UIBackgroundLoaderProgress::BarLayout shown = menu.layoutBar(800, 600, 1.0f);
    EXPECT_EQ(Ogre::Vector4(61.25f, 517.5f, 20.0f, 20.0f), shown.begin) << "from 49 to 65 design units";
    EXPECT_EQ(Ogre::Vector4(81.25f, 517.5f, 1.25f, 20.0f), shown.middle) << "one unit wide when shown";
    EXPECT_EQ(Ogre::Vector4(82.5f, 517.5f, 18.75f, 20.0f), shown.end) << "15 units, after the middle";
}

TEST_F(UIBackgroundLoaderProgressTest, BarFollowsTheFractionOfItsSpan)
{
    // At 640×480 pixels equal units. The left cap starts 16 units before 85, at 69, and the height
    // is 399 − 381 = 18.
    const UIBackgroundLoaderProgress race640(race.context(), race.state.getPFLoaderData(), "f", "p", 381, 399, 85,
                                             555);
    const float span = 555.0f - 85.0f;
    struct Case
    {
        float fraction, middleWidth, endLeft;
    };
    const Case cases[] = {{0.0f, 0.0f, 85.0f}, {0.5f, 235.0f, 320.0f}, {1.0f, 470.0f, 555.0f}};
    for(const Case& c : cases)
    {
        // The middle's width is the fraction of 555 − 85 = 470. At 0.5 it is 235 wide, so the end
        // cap starts at 85 + 235 = 320.
        const UIBackgroundLoaderProgress::BarLayout bar = race640.layoutBar(640, 480, span * c.fraction);
        EXPECT_FLOAT_EQ(c.middleWidth, bar.middle.z) << c.fraction;
        EXPECT_FLOAT_EQ(85.0f, bar.middle.x) << c.fraction;
        EXPECT_FLOAT_EQ(c.endLeft, bar.end.x) << c.fraction;
        EXPECT_FLOAT_EQ(69.0f, bar.begin.x) << "the left cap never moves";
        EXPECT_FLOAT_EQ(18.0f, bar.end.w);
    }
}

TEST(UIBackgroundLoaderProgressCaption, BestTimeOfTheTrack)
{
    struct Case
    {
        const char* what;
        const char* names;
        const char* times;
        const char* coefficients;
        // A coefficient of 1 shows the stored name and 0 looks it up as a character. Seconds print
        // as mm:ss.cc, so 83.5 becomes 01:23.50 and 61.25 becomes 01:01.25.
        const char* caption;   // null: no caption
    };
    const Case cases[] = {
        {"stored name", "{Ada,Bram}", "{83.5,90}", "{1,1}", "Ada 01:23.50"},
        {"a character's title", "{frantic}", "{83.5}", "{0}", "Fran Tick 01:23.50"},
        {"an unknown character", "{nobody}", "{83.5}", "{0}", " 01:23.50"},
        {"not a number", "{Ada}", "{fast}", "{1}", "Ada 00:00.00"},
        {"names missing", "{}", "{61.25}", "{1}", " 01:01.25"},
        {"coefficients missing", "{Ada}", "{61.25}", "{}", "Ada 01:01.25"},
        {"no arrays but the times", nullptr, "{61.25}", nullptr, " 01:01.25"},
        {"no lap times", "{Ada}", "{}", "{1}", nullptr},
    };
    for(const Case& c : cases)
    {
        IniText ini;
        ini.section("dam parameters").set("lap times", c.times);
        if(c.names)
            ini.set("names", c.names);
        if(c.coefficients)
            ini.set("4th dimension coefficient", c.coefficients);
        SettingsFixture fixture;
        fixture.pack("data/gamestructure", "hiscores.str", ini.str());
        // Damaged tables are parsed here; the captured log stays out of the test output.
        LogCapture quiet;
        STRHiscores hiscores;
        hiscores.parse(fixture.archive(), fixture.dir().path());
        STRKartwell catalogue;

        const std::optional<std::string> caption = UIBackgroundLoaderProgress::bestTimeCaption(hiscores, catalogue,
                                                                                                "dam");
        if(c.caption)
            EXPECT_EQ(c.caption, caption.value_or("(none)")) << c.what;
        else
            EXPECT_FALSE(caption) << c.what;
        // The table holds only a dam section, so another track gets no caption in any case.
        EXPECT_FALSE(UIBackgroundLoaderProgress::bestTimeCaption(hiscores, catalogue, "desert track"))
            << "a track without a section";
    }
}

TEST(UIBackgroundLoaderProgressTracksChampionship, StripByStrength)
{
    // Strengths 0 to 3 give 3, 5, 8 and 8 slices. Strength 4, and -1 below, fall outside and give
    // 0.
    const unsigned int expected[][2] = {{0, 3}, {1, 5}, {2, 8}, {3, 8}, {4, 0}};
    for(const auto& row : expected)
        EXPECT_EQ(row[1], UIBackgroundLoaderProgressTracksChampionship::sliceCount(int(row[0]))) << row[0];
    EXPECT_EQ(0u, UIBackgroundLoaderProgressTracksChampionship::sliceCount(-1));
}
