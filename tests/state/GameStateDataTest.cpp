// Start-up data and player data: which archives must be there, what
// "player.str" may hold (damaged values included), saving and loading back,
// and the hiscore update.
#include "state/GameState.h"
#include "state/STRLoader.h"
#include "support/GameData.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace
{
    // The game's own video answers, without a window.
    class FixedDisplay : public DisplaySettings
    {
    public:
        std::optional<std::string> getVideoMode() const override { return std::string("1024 x 768"); }
        std::optional<bool> isVSync() const override { return true; }
        std::optional<bool> isFullScreen() const override { return false; }
    };

    // A game state started on the given data, with a player.str when text is given.
    struct Started
    {
        explicit Started(const std::string& playerIni = "", bool safeRun = false)
        {
            if(!playerIni.empty())
                data.writePlayerSettings(playerIni);
            state.mUserDir = data.path();
            state.mSafeRun = safeRun;
            state.setDisplaySettings(&display);
            state.initOriginalData();
        }
        LogCapture log;
        GameData data;
        FixedDisplay display;
        GameState state;
    };
}

TEST(GameStateDataTest, RequiredArchives)
{
    const struct
    {
        std::vector<std::string> present;
        bool found, patch, parsed;
        const char* critical;
    } cases[] = {
        {{"data.pf", "gameshell.pf", "store.pf", "patch.pf"}, true, true, true, nullptr},
        {{"data.pf", "gameshell.pf", "store.pf"}, true, false, true, nullptr},
        {{"gameshell.pf", "store.pf", "patch.pf"}, false, false, false, "[CRITICAL]: Unable to locate data.pf file"},
        {{"data.pf", "store.pf", "patch.pf"}, false, false, false, "[CRITICAL]: Unable to locate gameshell.pf file"},
        {{"data.pf", "gameshell.pf", "patch.pf"}, false, true, false, "[CRITICAL]: Unable to locate store.pf file"},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.critical ? c.critical : "all there");
        LogCapture log;
        GameData data(c.present);
        GameState state;
        state.mUserDir = data.path();
        state.initOriginalData();
        EXPECT_EQ(c.found, state.mOriginalDataFound);
        EXPECT_EQ(c.patch, state.mPatchFound) << "the patch is opened before the store is checked";
        EXPECT_EQ(c.parsed, state.getSTRKartwell().isLoaded());
        EXPECT_TRUE(log.contains("[GameState::initOriginalData]: 1.21.0 Build df301ec"));
        if(c.critical)
        {
            EXPECT_TRUE(log.contains(c.critical));
        }
    }
}

TEST(GameStateDataTest, FirstRunUsesTheDefaults)
{
    Started s;
    ASSERT_TRUE(s.state.mOriginalDataFound);
    EXPECT_EQ("Mordane", s.state.mPlayerName);
    EXPECT_EQ(0, s.state.mPlayerData.mLevel);
    EXPECT_EQ("desert track", s.state.mTrackName);
    EXPECT_EQ(3u, s.state.mLapsCount) << "the sample catalogue's laps";
    EXPECT_EQ(3u, s.state.getAICountInRace());
    EXPECT_EQ(2u, s.log.criticalCount()) << "no player.str and no player hiscores.str yet";
    EXPECT_FALSE(std::filesystem::exists(s.data.dir().file("player.str"))) << "start-up writes nothing";
}

TEST(GameStateDataTest, OptionsAsStoredIncludingDamagedValues)
{
    Started s("sound fx volume = 18\r\n"
              "sound cd volume = 3\r\n"
              "player name = Ada\r\n"
              "num opponents = -5\r\n"
              "resolution = 1024 x 768\r\n"
              "vsync = 1\r\n"
              "fullscreen = 2\r\n"
              "shadows = 0\r\n"
              "mirror = nope\r\n"
              "gamma = 2.0\r\n"
              "transmission = 0\r\n"
              "input = 1\r\n"
              "camera setting = 9\r\n"
              "key mappers = {16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39,40}\r\n"
              "key mappers 2 = {44,,46}\r\n"
              "mouse mappers = {-1,-1,0,1,-1,-1,-1,-1,-1,-1,2,-1,-1,-1,-1,-1,-1,-1,-1,-1}\r\n"
              "track choice = stunt track\r\n"
              "character choice = cyber\r\n");
    const GameState& g = s.state;
    EXPECT_FLOAT_EQ(1.0f, g.getFXVolume()) << "18 steps are more than the loudest";
    EXPECT_FLOAT_EQ(3.0f / 9.0f, g.getMusicVolume());
    EXPECT_EQ("Ada", g.mPlayerName);
    EXPECT_EQ(11u, g.getAICount());
    EXPECT_EQ("1024 x 768", g.mResolution);
    EXPECT_TRUE(g.mVSync);
    EXPECT_TRUE(g.mFullscreen);
    EXPECT_FALSE(g.mShadows);
    EXPECT_TRUE(g.mMirror) << "a word keeps the current value";
    EXPECT_FLOAT_EQ(2.0f, g.getGamma());
    EXPECT_EQ(0, g.mTransmission);
    EXPECT_EQ(1, g.mInputType);
    EXPECT_EQ(2, g.mCameraSetting) << "there is no view 9";
    EXPECT_EQ(OIS::KC_Z, g.getKeyCode(TurnLeft)) << "input 1: set 2";
    s.state.mInputType = 0;
    EXPECT_EQ(OIS::KC_Y, g.getKeyCode(GearDown)) << "items after the twentieth are ignored";
    EXPECT_EQ(OIS::KC_RBRACKET, g.getKeyCode(DropCamera));
    EXPECT_EQ(OIS::KC_H, g.getKeyCode(CheatGlider));
    s.state.mInputType = 1;
    EXPECT_EQ(OIS::KC_Z, g.getKeyCode(TurnLeft));
    EXPECT_EQ(OIS::KC_RIGHT, g.getKeyCode(TurnRight)) << "an empty item keeps its binding";
    EXPECT_EQ(OIS::KC_C, g.getKeyCode(Accelerate));
    EXPECT_EQ(OIS::KC_A, g.getKeyCode(GearUp)) << "beyond a short list the defaults stay";
    EXPECT_EQ(-1, g.getMouseID(TurnLeft));
    EXPECT_EQ(0, g.getMouseID(Accelerate));
    EXPECT_EQ(2, g.getMouseID(Nitro));
    EXPECT_EQ("stunt track", g.mTrackName);
    EXPECT_EQ(0u, g.getAICountInRace()) << "no computer cars on the stunt track";
    EXPECT_EQ("cyber", g.getPlayerCar().getCharacterName());
    const Ogre::ColourValue sky = g.getSkyColour();
    EXPECT_NEAR(std::sqrt(200.0 / 255.0), sky.r, 1e-5) << "the stunt track's sky, gamma 2";
}

TEST(GameStateDataTest, SafeRunKeepsTheVideoDefaults)
{
    Started s("resolution = 1920 x 1080\r\nvsync = 1\r\nfullscreen = 1\r\nshadows = 0\r\n", true);
    EXPECT_EQ("800 x 600", s.state.mResolution);
    EXPECT_FALSE(s.state.mVSync);
    EXPECT_FALSE(s.state.mFullscreen);
    EXPECT_FALSE(s.state.mShadows) << "other options are still read";
}

TEST(GameStateDataTest, LevelAndTrophies)
{
    const struct
    {
        const char* name;
        const char* section;
        int level;
        std::vector<bool> first;   // the first trophy flags
    } cases[] = {
        {"Ada", "[Ada parameters]\r\nLevel = 2\r\nfruit = {1,0,1}\r\n", 2, {true, false, true, false}},
        {"Ada", "[Ada parameters]\r\nLevel = 7\r\n", 3, {false, false}},
        {"Ada", "[Ada parameters]\r\nLevel = -1\r\n", 3, {false}},
        {"Ada", "[Ada parameters]\r\nLevel = two\r\nfruit = {x,5,,0}\r\n", 0, {false, true, false, false}},
        {"zazidovad", "[zazidovad parameters]\r\nLevel = 0\r\n", 3, {false}},
        {"zazidovad", "", 3, {false}},
        {"Ada", "", 0, {false}},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + ": " + c.section);
        Started s(std::string("player name = ") + c.name + "\r\ntrack choice = speedway track\r\n" + c.section);
        EXPECT_EQ(c.level, s.state.mPlayerData.mLevel);
        EXPECT_EQ(34u, s.state.mPlayerData.mFruit.size());
        for(size_t i = 0; i < c.first.size(); ++i)
            EXPECT_EQ(c.first[i], s.state.mPlayerData.mFruit[i]) << "flag " << i;
        EXPECT_EQ(static_cast<AIStrength>(c.level), s.state.mAIStrength);
        EXPECT_EQ(c.level > 0 ? "speedway night track" : "speedway track", s.state.mTrackName);
    }
}

TEST(GameStateDataTest, SaveThenLoadGivesTheSameRecord)
{
    LogCapture log;
    GameData data;
    FixedDisplay display;
    {
        GameState state;
        state.mUserDir = data.path();
        state.setDisplaySettings(&display);
        state.initOriginalData();
        state.mPlayerName = "Bram";
        state.mPlayerData.mLevel = 1;
        state.mPlayerData.mFruit[5] = true;
        state.setAICount(7);
        state.setGamma(1.5f);
        state.setMusicVolume(4.0f / 9.0f);
        state.mSpeedo = false;
        state.setMouseButton(-1, Accelerate);
        state.setRaceParameters("mineshaft", Advanced);
        state.getPlayerCar().setCharacterName("zig");
        state.savePlayerData();
        EXPECT_TRUE(log.contains("[GameState::savePlayerData]: save sucess"));
    }
    GameState state;
    state.mUserDir = data.path();
    state.initOriginalData();
    EXPECT_EQ("Bram", state.mPlayerName);
    EXPECT_EQ(1, state.mPlayerData.mLevel);
    EXPECT_TRUE(state.mPlayerData.mFruit[5]);
    EXPECT_EQ(7u, state.getAICount());
    EXPECT_FLOAT_EQ(1.5f, state.getGamma());
    EXPECT_FLOAT_EQ(4.0f / 9.0f, state.getMusicVolume());
    EXPECT_FALSE(state.mSpeedo);
    EXPECT_EQ(-1, state.getMouseID(Accelerate));
    EXPECT_EQ("mineshaft", state.mTrackName);
    EXPECT_EQ("zig", state.getPlayerCar().getCharacterName());
    EXPECT_EQ("1024 x 768", state.mResolution) << "the video mode comes from the running render system";
    EXPECT_TRUE(state.mVSync);
}

TEST(GameStateDataTest, FailedSaveIsReportedAsAnError)
{
    Started s;
    std::filesystem::remove_all(s.data.path() + "/kartwell");
    s.log.clear();
    s.state.savePlayerData();
    EXPECT_TRUE(s.log.contains("[GameState::savePlayerData]: save error"));
    EXPECT_FALSE(s.log.contains("save sucess"));
}

TEST(GameStateDataTest, HiscoreUpdates)
{
    Started s;
    const std::string file = s.data.dir().file("hiscores.str");
    EXPECT_FALSE(s.state.updateHiscores("frantic", "Ada", 0.0f));
    EXPECT_FALSE(s.state.updateHiscores("frantic", "Ada", std::nanf("")));
    s.state.getPlayerCar().setCharacterName("stig");   // drives the supercar in the sample catalogue
    ASSERT_TRUE(s.state.isSupercar());
    EXPECT_FALSE(s.state.updateHiscores("stig", "Ada", 1.0f)) << "supercar laps never enter the tables";
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is saved for a refused time";
    s.state.getPlayerCar().setCharacterName("frantic");

    EXPECT_FALSE(s.state.updateHiscores("frantic", "Ada", 999.0f));
    EXPECT_TRUE(std::filesystem::exists(file)) << "the table is saved even when the lap did not enter";
    EXPECT_TRUE(s.state.updateHiscores("frantic", "Ada", 1.0f));
    EXPECT_EQ("Ada", s.state.getSTRHiscores().getArrayValue("desert track parameters", "names")[0]);
}
