// Questions about tracks, cars and characters, with the defaults a missing or
// damaged catalogue gives.
#include "state/STRKartwell.h"
#include "support/SettingsFixture.h"
#include "writers/STRWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    class STRKartwellTest : public ::testing::Test
    {
    protected:
        STRKartwellTest()
        {
            IniText ini;
            ini.set("available characters", "{frantic,cyber,zig,zag}");
            ini.section("desert track parameters")
                .set("english", "Sandglass Loop")
                .set("base directory", "data\\tracks\\desert")
                .set("num laps", "4")
                .set("cd track", "7")
                .set("fog start", "300")
                .set("fog stop", "1500")
                .set("sky colour", "{255,0,51}")
                .set("ambient red", "0.5")
                .set("ambient blue", "bright")
                .set("finish camera pos", "{1,2,3}");
            ini.section("odd track parameters")
                .set("base directory", "data\\tracks\\odd\\")
                .set("num laps", "many")
                .set("sky colour", "{10,20}")
                .set("exclusion file", "lamps.txt");
            ini.section("frantic parameters").set("car", "mustang");
            ini.section("cyber parameters").set("car", "exotic");
            // "Orc" differs only in case from the "orc parameters" section whose base car is
            // "unknown".
            ini.section("zig parameters").set("car", "Orc");
            ini.section("mustang parameters").set("base car", "mustang").set("data subdirectory", "data\\cars\\heaver");
            ini.section("exotic parameters").set("base car", "mustang");
            ini.section("orc parameters").set("base car", "unknown");
            fixture.pack("", "kartwell.str", ini.str());
            // The catalogue is read from kartwell.str at the archive's root.
            catalogue.parse(fixture.archive());
        }

        SettingsFixture fixture;
        STRKartwell catalogue;
    };
}

TEST_F(STRKartwellTest, TrackQueriesAndTheirDefaults)
{
    EXPECT_EQ("Sandglass Loop", catalogue.getTrackTitle("desert track"));
    EXPECT_EQ("odd track", catalogue.getTrackTitle("odd track")) << "a track without a title shows its id";
    // The base directory is reduced to its last folder name, "desert" from data\tracks\desert.
    EXPECT_EQ("desert", catalogue.getBaseDir("desert track"));
    EXPECT_EQ("odd", catalogue.getBaseDir("odd track")) << "a trailing separator gives the folder before it";
    EXPECT_EQ("", catalogue.getBaseDir("nowhere"));
    EXPECT_EQ("exclusion.txt", catalogue.getExclusionFile("desert track"));
    EXPECT_EQ("lamps.txt", catalogue.getExclusionFile("odd track"));

    EXPECT_EQ(4u, catalogue.getLapsCount("desert track"));
    // An unreadable lap count gives 0 while a missing track gives 10, so these two defaults
    // differ.
    EXPECT_EQ(0u, catalogue.getLapsCount("odd track")) << "an unreadable count gives 0 laps";
    EXPECT_EQ(10u, catalogue.getLapsCount("nowhere"));
    EXPECT_EQ(7u, catalogue.getCDTrack("desert track"));
    EXPECT_EQ(0u, catalogue.getCDTrack("nowhere"));

    EXPECT_EQ(std::make_pair(300.0f, 1500.0f), catalogue.getFogStartEnd("desert track"));
    // A loaded catalogue gives 0 for both fog values of an unknown track, while an unloaded one
    // gives NaN (see the last test).
    EXPECT_EQ(std::make_pair(0.0f, 0.0f), catalogue.getFogStartEnd("nowhere"));

    EXPECT_EQ(Ogre::ColourValue(1.0f, 0.0f, 0.2f, 1.0f), catalogue.getTrackSkyColor("desert track"));
    EXPECT_EQ(Ogre::ColourValue(10 / 255.0f, 20 / 255.0f, 0.0f, 1.0f), catalogue.getTrackSkyColor("odd track"))
        << "components the pattern did not reach are 0";
    EXPECT_EQ(Ogre::ColourValue::White, catalogue.getTrackSkyColor("nowhere"));
    EXPECT_EQ(Ogre::ColourValue::Black, catalogue.getTrackTimeTrialColor("nowhere"));
    // The ambient red of 0.5 is read as it stands, and the unreadable "bright" gives a blue of 0.
    EXPECT_EQ(Ogre::ColourValue(0.5f, 0.25f, 0.0f, 1.0f), catalogue.getTrackAmbientColor("desert track"));
    // The stored z of 3 comes back as -3, while x and y are kept.
    EXPECT_EQ(Ogre::Vector3(1, 2, -3), catalogue.getFinishCameraPos("desert track"));
}

TEST_F(STRKartwellTest, CarsCharactersAndBaseCars)
{
    EXPECT_EQ("mustang", catalogue.getCarFromCharacter("frantic"));
    // A character with no section drives "feral max".
    EXPECT_EQ("feral max", catalogue.getCarFromCharacter("nobody"));
    EXPECT_EQ("mustang", catalogue.getBaseCarFromCar("exotic"));
    EXPECT_EQ("orc", catalogue.getBaseCarFromCar("orc")) << "\"unknown\" counts as missing";
    EXPECT_EQ("pickup", catalogue.getBaseCarFromCar("pickup"));
    // Like the base directory, the data subdirectory is reduced to its last folder name, "heaver".
    EXPECT_EQ("heaver", catalogue.getDataSubDir("mustang"));
    // List order kept; "zag" has the default car; "zig" drives "Orc", its own base
    // car, which differs in case from "orc".
    EXPECT_EQ((std::vector<std::string>{"frantic", "cyber"}), catalogue.getCharactersByBaseCar("mustang"));
    EXPECT_EQ((std::vector<std::string>{}), catalogue.getCharactersByBaseCar("orc"));
    EXPECT_EQ((std::vector<std::string>{"zig"}), catalogue.getCharactersByBaseCar("Orc"));
    EXPECT_EQ((std::vector<std::string>{"zag"}), catalogue.getCharactersByBaseCar("feral max"));
}

TEST_F(STRKartwellTest, BuiltInTables)
{
    EXPECT_EQ("Fran Tick", catalogue.getCharacterTitle("frantic"));
    EXPECT_EQ("Driver X", catalogue.getCharacterTitle("driverx"));
    EXPECT_EQ("Argon", catalogue.getCharacterTitle("argon"));
    EXPECT_EQ("Big Heaver", catalogue.getCharacterTitle("mustang"));
    EXPECT_EQ("Warthog", catalogue.getCarTitle("feral max"));
    EXPECT_EQ("mad vlad", catalogue.getCharacterFolderForBio("mad"));
    EXPECT_EQ("", catalogue.getCharacterFolderForBio("volt"));
    // Each unknown name is asked twice, so a first miss cannot change the answer to the second.
    for(int i = 0; i < 2; ++i)
    {
        EXPECT_EQ("", catalogue.getCharacterTitle("stranger"));
        // "frantic" is a character, not a car, and has no car title.
        EXPECT_EQ("", catalogue.getCarTitle("frantic"));
    }
    EXPECT_EQ(Ogre::ColourValue::White, catalogue.parseColor(""));
    // Any pair of names gives the same 0.5 grey.
    EXPECT_EQ(Ogre::ColourValue(0.5f, 0.5f, 0.5f, 1.0f), catalogue.getCharacterSpecularColor("a", "b"));
}

TEST(STRKartwellUnloadedTest, FogIsNotANumberWhenNothingLoaded)
{
    const STRKartwell catalogue;
    const auto fog = catalogue.getFogStartEnd("desert track");
    // With nothing parsed, the fog values are NaN instead of the 0 a loaded catalogue gives for an
    // unknown track.
    EXPECT_TRUE(std::isnan(fog.first));
    EXPECT_TRUE(std::isnan(fog.second));
    // The lap count falls back to 10 whether or not anything was loaded.
    EXPECT_EQ(10u, catalogue.getLapsCount("desert track"));
}
