// "player.str": the exact text the game writes, several players in one file,
// and names that must not break the file.
#include "state/STRLoader.h"
#include "state/STRPlayerSettings.h"
#include "support/ArchiveDir.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
    STRPlayerSettings::GlobalData options(const std::string& name)
    {
        STRPlayerSettings::GlobalData g;
        g.mPlayerName = name;
        g.mTrackChoice = "desert track";
        g.mCharacterChoice = "frantic";
        g.mNumOpponents = 5;
        g.mResolution = "800 x 600";
        g.mVSync = true;
        g.mShadows = true;
        g.mGamma = 1.0f;
        g.mTransmission = 1;
        // The volumes are written as steps from 0 to 9: 5/9 gives 5 and 1.0 gives 9 in the
        // expected text below.
        g.mSoundFXVolume = 5.0f / 9.0f;
        g.mSoundCDVolume = 1.0f;
        g.mKeyMappers = {"203", "205"};
        g.mKeyMappers2 = {"30"};
        // Fields not set here keep their defaults and are written as 0, such as fullscreen and
        // mirror.
        g.mMouseMappers = {};
        return g;
    }

    std::string unscrambled(const ArchiveDir& dir)
    {
        // player.str is stored scrambled, and decode gives back its plain text.
        return STRLoader().decode(dir.read("player.str"));
    }
}

TEST(STRPlayerSettingsTest, WritesTheGlobalKeysThenThePlayersSection)
{
    ArchiveDir dir;
    STRPlayerSettings settings;
    // The last argument holds the player's level and fruit flags, which are written in that
    // player's own section.
    settings.save(dir.path(), options("Ada"), {2, {true, false, true}});
    ASSERT_TRUE(settings.lastWriteOk);
    EXPECT_EQ("player name = Ada\r\n"
              "track choice = desert track\r\n"
              "character choice = frantic\r\n"
              "num opponents = 5\r\n"
              "resolution = 800 x 600\r\n"
              "vsync = 1\r\n"
              "fullscreen = 0\r\n"
              "shadows = 1\r\n"
              "mirror = 0\r\n"
              "ghost = 0\r\n"
              "adv lighting player = 0\r\n"
              "attenuation player = 0\r\n"
              "adv lighting ai = 0\r\n"
              "gamma = 1.0\r\n"
              "speedo = 0\r\n"
              "transmission = 1\r\n"
              "input = 0\r\n"
              "camera setting = 0\r\n"
              "sound fx volume = 5\r\n"
              "sound cd volume = 9\r\n"
              "key mappers = {203,205}\r\n"
              "key mappers 2 = {30}\r\n"
              "mouse mappers = {}\r\n"
              "\r\n\r\n"
              "[Ada parameters]\r\n"
              "Level = 2\r\n"
              "fruit = {1,0,1}\r\n",
              unscrambled(dir));
}

TEST(STRPlayerSettingsTest, RoundTripIsByteForByteAndKeepsOtherPlayers)
{
    ArchiveDir dir;
    STRPlayerSettings first;
    first.save(dir.path(), options("Ada"), {2, {true}});
    const std::string written = dir.read("player.str");

    STRPlayerSettings second;
    second.parse(dir.path());
    ASSERT_TRUE(second.isLoaded());
    second.save(dir.path(), options("Ada"), {2, {true}});
    // Parsing a file and saving the same values reproduces it byte for byte.
    EXPECT_EQ(written, dir.read("player.str")) << "reading and saving the same values changes no byte";

    auto bram = options("Bram");
    bram.mGamma = 0.5f;
    // Saving as Bram replaces the global keys but keeps Ada's section in place, and Bram's section
    // follows it.
    second.save(dir.path(), bram, {1, {false, true}});

    STRPlayerSettings reread;
    reread.parse(dir.path());
    EXPECT_EQ("Bram", reread.getValue("", "player name", ""));
    // A gamma of 0.5f is written as "0.5".
    EXPECT_EQ("0.5", reread.getValue("", "gamma", ""));
    EXPECT_EQ(2, reread.getIntValue("ADA parameters", "level")) << "section names match in any case";
    EXPECT_EQ("{0,1}", reread.getValue("Bram parameters", "fruit", ""));
    EXPECT_LT(unscrambled(dir).find("[Ada parameters]"), unscrambled(dir).find("[Bram parameters]"));
}

TEST(STRPlayerSettingsTest, NamesCannotBreakTheFile)
{
    ArchiveDir dir;
    STRPlayerSettings settings;
    settings.save(dir.path(), options("Ev]il{,=}\r\n[Ada parameters]"), {3, {}});
    STRPlayerSettings reread;
    reread.parse(dir.path());
    // Brackets, braces, commas, "=" and the line break are removed from the name, so the injected
    // header becomes plain text and the inner blank stays.
    EXPECT_EQ("EvilAda parameters", reread.getValue("", "player name", ""));
    EXPECT_EQ(3, reread.getIntValue("EvilAda parameters parameters", "Level"));
    // The default -1 comes back because the file holds no "Ada parameters" section.
    EXPECT_EQ(-1, reread.getIntValue("Ada parameters", "Level", -1)) << "no section was injected";

    // The reader drops blanks around names: the name read back must still find its progress.
    settings.save(dir.path(), options("  Bo  "), {2, {true}});
    reread.parse(dir.path());
    const std::string name = reread.getValue("", "player name", "");
    EXPECT_EQ("Bo", name);
    EXPECT_EQ(2, reread.getIntValue(STRPlayerSettings::playerSection(name), "Level"));
    // Both the name as read back and the name as given, with its blanks, find the same section.
    EXPECT_EQ(2, reread.getIntValue(STRPlayerSettings::playerSection("  Bo  "), "Level"));
}

TEST(STRPlayerSettingsTest, MissingFileLeavesDefaultsAndAFailedSaveIsReported)
{
    ArchiveDir dir;
    LogCapture log;
    STRPlayerSettings settings;
    settings.parse(dir.path());
    EXPECT_FALSE(settings.isLoaded());
    // A missing file leaves the settings unloaded and logs that no stream was available.
    EXPECT_TRUE(log.contains("[WritableSettings::parse]: Error - no stream available"));

    TempDir noStorageFolder;
    log.clear();
    settings.save(noStorageFolder.path(), options("Ada"), {0, {}});
    EXPECT_FALSE(settings.lastWriteOk);
    EXPECT_TRUE(log.contains("[WritableSettings::writeFile]: Error - no stream available"));
    // A failed save clears lastWriteOk and logs two critical lines.
    EXPECT_EQ(2u, log.criticalCount()) << "the writer's reason and the file's own line";
}
