// Start-up data and player data: which archives must be there, what
// "player.str" may hold (damaged values included), saving and loading back,
// and the hiscore update.
#include "state/GameState.h"
#include "state/InputType.h"
#include "state/STRLoader.h"
#include "support/GameData.h"
#include "support/LogCapture.h"
#include "vehicles/KWCarFactory.h"
#include "vehicles/KWPlayerCar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace
{
    // The game's own video answers, without a window.
    class FixedDisplay : public DisplaySettings
    {
    public:
        // These three answers match the video values that the save-and-load test expects back:
        // 1024 x 768, vsync on and windowed.
        std::optional<std::string> getVideoMode() const override { return std::string("1024 x 768"); }
        std::optional<bool> isVSync() const override { return true; }
        std::optional<bool> isFullScreen() const override { return false; }
    };

    // A game state started on the given data, with a player.str when text is given.
    struct Started
    {
        // The player.str text is written before initOriginalData, which reads it, and the display
        // is attached before that call too. Empty text writes no file, which gives the first-run
        // case.
        explicit Started(const std::string& playerIni = "", bool safeRun = false)
        {
            if(!playerIni.empty())
                data.writePlayerSettings(playerIni);
            // The game state looks for its archives and player files under the fixture's
            // directory, so each Started works on its own copy.
            state.mUserDir = data.path();
            state.mSafeRun = safeRun;
            state.setDisplaySettings(&display);
            state.initOriginalData();
        }
        // Members are built in this order and destroyed in reverse. The state is destroyed first,
        // before the display it holds a pointer to and the data directory it uses. The log
        // captures everything the state writes while it is built and destroyed.
        LogCapture log;
        GameData data;
        FixedDisplay display;
        GameState state{KWCarFactory()};
    };
}

TEST(GameStateDataTest, RequiredArchives)
{
    // Letters name the archives: d data.pf, g gameshell.pf, s store.pf, p patch.pf.
    const struct
    {
        // Letters of the archives written into the data directory for this case, looked up in the
        // archives table below.
        const char* present;
        const char* opened;     // the patch is opened before the store is checked
        const char* critical;   // the one "Unable to locate" line; null: start-up completes
    } cases[] = {
        {"dgsp", "dgsp", nullptr},
        {"dgs", "dgs", nullptr},
        {"dgp", "dgp", "[CRITICAL]: Unable to locate store.pf file"},
        {"dg", "dg", "[CRITICAL]: Unable to locate store.pf file"},
        {"dsp", "d", "[CRITICAL]: Unable to locate gameshell.pf file"},
        {"ds", "d", "[CRITICAL]: Unable to locate gameshell.pf file"},
        {"dp", "d", "[CRITICAL]: Unable to locate gameshell.pf file"},
        {"d", "d", "[CRITICAL]: Unable to locate gameshell.pf file"},
        {"gsp", "", "[CRITICAL]: Unable to locate data.pf file"},
        {"gs", "", "[CRITICAL]: Unable to locate data.pf file"},
        {"gp", "", "[CRITICAL]: Unable to locate data.pf file"},
        {"g", "", "[CRITICAL]: Unable to locate data.pf file"},
        {"sp", "", "[CRITICAL]: Unable to locate data.pf file"},
        {"s", "", "[CRITICAL]: Unable to locate data.pf file"},
        {"p", "", "[CRITICAL]: Unable to locate data.pf file"},
        {"", "", "[CRITICAL]: Unable to locate data.pf file"},
    };
    // The letter-to-file table, walked in this order, so the file list for "dsp" is data.pf,
    // store.pf, patch.pf.
    const std::pair<char, const char*> archives[] = {
        {'d', "data.pf"}, {'g', "gameshell.pf"}, {'s', "store.pf"}, {'p', "patch.pf"}};
    for(const auto& c : cases)
    {
        SCOPED_TRACE(std::string("present: ") + c.present);
        // These are copied into std::string so that find can test for a letter. An empty opened
        // string means no archive was opened at all.
        const std::string present = c.present, opened = c.opened;
        std::vector<std::string> files;
        for(const auto& archive : archives)
        {
            if(present.find(archive.first) != std::string::npos)
                files.push_back(archive.second);
        }
        // A fresh log, data directory and state for each case, so the counts below cover only this
        // one start-up.
        LogCapture log;
        GameData data(files);
        GameState state{KWCarFactory()};
        state.mUserDir = data.path();
        state.initOriginalData();

        // Start-up completes only when data, gameshell and store are all present, as in "dgsp" and
        // "dgs". Patch.pf is optional.
        EXPECT_EQ(c.critical == nullptr, state.mOriginalDataFound);
        EXPECT_EQ(c.critical == nullptr, state.getSTRKartwell().isLoaded()) << "settings parsed only when complete";
        // An archive counts as opened when its loader holds entries. For "dsp" only d was opened:
        // start-up stops at the missing gameshell before it looks at store or patch.
        EXPECT_EQ(opened.find('d') != std::string::npos, state.getPFLoaderData().getEntryCount() > 0);
        EXPECT_EQ(opened.find('g') != std::string::npos, state.getPFLoaderGameshell().getEntryCount() > 0);
        EXPECT_EQ(opened.find('s') != std::string::npos, state.getPFLoaderStore().getEntryCount() > 0);
        // For "dgp" the patch is found even though the missing store then stops start-up.
        EXPECT_EQ(opened.find('p') != std::string::npos, state.mPatchFound);
        // The version line is written on every start-up, even when data.pf is missing.
        EXPECT_TRUE(log.contains("[GameState::initOriginalData]: 1.21.0 Build df301ec"));
        // Exactly one "Unable to locate" line per case, since start-up stops at the first missing
        // archive.
        EXPECT_EQ(c.critical ? 1u : 0u, log.count("Unable to locate"));
        if(c.critical)
        {
            EXPECT_TRUE(log.contains(c.critical));
        }
    }
}

TEST(GameStateDataTest, FirstRunUsesTheDefaults)
{
    // No player.str is written, so every value below is a default.
    Started s;
    ASSERT_TRUE(s.state.mOriginalDataFound);
    EXPECT_EQ("Mordane", s.state.mPlayerName);
    EXPECT_EQ(0, s.state.mPlayerData.mLevel);
    EXPECT_EQ("desert track", s.state.mTrackName);
    EXPECT_EQ(3u, s.state.mLapsCount) << "the sample catalogue's laps";
    EXPECT_EQ(3u, s.state.getAICountInRace());
    // Each missing player file gives one critical line, two in total.
    EXPECT_EQ(2u, s.log.criticalCount()) << "no player.str and no player hiscores.str yet";
    EXPECT_FALSE(std::filesystem::exists(s.data.dir().file("player.str"))) << "start-up writes nothing";
}

TEST(GameStateDataTest, OptionsAsStoredIncludingDamagedValues)
{
    // Each line tests one rule. Out-of-range numbers are clamped or replaced, and a word where a
    // number belongs keeps the current value. Lists may be short, long or have empty items.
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
              "mouse mappers = {-1,-1,0,1,-1,-1,-1,-1,-1,-1,2,100,-1,-1,-1,-1,-1,-1,-1,-1}\r\n"
              "track choice = stunt track\r\n"
              "character choice = cyber\r\n");
    const GameState& g = s.state;
    EXPECT_FLOAT_EQ(1.0f, g.getFXVolume()) << "18 steps are more than the loudest";
    // Volume is stored in steps of a ninth: 3 gives 3/9, and 9 steps or more give 1.0.
    EXPECT_FLOAT_EQ(3.0f / 9.0f, g.getMusicVolume());
    EXPECT_EQ("Ada", g.mPlayerName);
    // A negative count of opponents reads as 11, the same result as -1 gives in the out-of-range
    // test.
    EXPECT_EQ(11u, g.getAICount());
    EXPECT_EQ("1024 x 768", g.mResolution);
    EXPECT_TRUE(g.mVSync);
    // Any non-zero number counts as true: fullscreen = 2 sets it.
    EXPECT_TRUE(g.mFullscreen);
    EXPECT_FALSE(g.mShadows);
    EXPECT_TRUE(g.mMirror) << "a word keeps the current value";
    EXPECT_FLOAT_EQ(2.0f, g.getGamma());
    EXPECT_EQ(0, g.mTransmission);
    EXPECT_EQ(1, g.mInputType);
    EXPECT_EQ(2, g.mCameraSetting) << "there is no view 9";
    // g is a const reference to s.state, so changing s.state.mInputType changes which key set g's
    // getKeyCode reads. Input 1 reads the second list, whose first item 44 is OIS KC_Z.
    EXPECT_EQ(OIS::KC_Z, g.getKeyCode(TurnLeft)) << "input 1: set 2";
    s.state.mInputType = 0;
    // The first list maps item by item to actions. Item 5 holds 21 (KC_Y, GearDown), item 11 holds
    // 27 (KC_RBRACKET, DropCamera) and item 19 holds 35 (KC_H, CheatGlider), the twentieth and
    // last item read.
    EXPECT_EQ(OIS::KC_Y, g.getKeyCode(GearDown)) << "items after the twentieth are ignored";
    EXPECT_EQ(OIS::KC_RBRACKET, g.getKeyCode(DropCamera));
    EXPECT_EQ(OIS::KC_H, g.getKeyCode(CheatGlider));
    s.state.mInputType = 1;
    EXPECT_EQ(OIS::KC_Z, g.getKeyCode(TurnLeft));
    // In {44,,46}, item 1 is empty and item 2, 46, is KC_C for Accelerate.
    EXPECT_EQ(OIS::KC_RIGHT, g.getKeyCode(TurnRight)) << "an empty item keeps its binding";
    EXPECT_EQ(OIS::KC_C, g.getKeyCode(Accelerate));
    EXPECT_EQ(OIS::KC_A, g.getKeyCode(GearUp)) << "beyond a short list the defaults stay";
    // The mouse list is read by the same action order: item 2 is 0 for Accelerate, item 10 is 2
    // for Nitro, and item 11 is 100, which is no button, so DropCamera stays at -1.
    EXPECT_EQ(-1, g.getMouseID(TurnLeft));
    EXPECT_EQ(0, g.getMouseID(Accelerate));
    EXPECT_EQ(2, g.getMouseID(Nitro));
    EXPECT_EQ(-1, g.getMouseID(DropCamera)) << "a number that is no mouse button binds nothing";
    EXPECT_EQ("stunt track", g.mTrackName);
    // getAICount stays 11, but the stunt track puts no computer cars in the race.
    EXPECT_EQ(0u, g.getAICountInRace()) << "no computer cars on the stunt track";
    EXPECT_EQ("cyber", g.getPlayerCar().getCharacterName());
    const Ogre::ColourValue sky = g.getSkyColour();
    // The stunt track's sky red is 200/255, and gamma 2 raises it to the power 1/2.
    EXPECT_NEAR(std::sqrt(200.0 / 255.0), sky.r, 1e-5) << "the stunt track's sky, gamma 2";
}

TEST(GameStateDataTest, SafeRunKeepsTheVideoDefaults)
{
    for(bool safeRun : {false, true})
    {
        SCOPED_TRACE(safeRun ? "safe run" : "normal run");
        // The same stored video options are read once normally and once in safe mode.
        Started s("resolution = 1920 x 1080\r\nvsync = 1\r\nfullscreen = 1\r\nshadows = 0\r\n", safeRun);
        // In safe mode the stored resolution, vsync and fullscreen are skipped, leaving 800 x 600,
        // off and off.
        EXPECT_EQ(safeRun ? "800 x 600" : "1920 x 1080", s.state.mResolution);
        EXPECT_EQ(!safeRun, s.state.mVSync);
        EXPECT_EQ(!safeRun, s.state.mFullscreen);
        EXPECT_FALSE(s.state.mShadows) << "other options are always read";
    }
}

TEST(GameStateDataTest, StoredNumbersOutOfRange)
{
    const struct
    {
        const char* line;
        double expected;
        // Captureless lambdas convert to this plain function pointer, so one table can read values
        // of different types as double.
        double (*read)(const GameState&);
    } cases[] = {
        {"num opponents = 0", 3, [](const GameState& g) { return double(g.getAICount()); }},
        {"num opponents = 7", 7, [](const GameState& g) { return double(g.getAICount()); }},
        {"num opponents = 20", 11, [](const GameState& g) { return double(g.getAICount()); }},
        {"num opponents = -1", 11, [](const GameState& g) { return double(g.getAICount()); }},
        {"num opponents = many", 3, [](const GameState& g) { return double(g.getAICount()); }},
        {"num opponents = 20", 11, [](const GameState& g) { return double(g.getAICountInRace()); }},
        {"sound fx volume = 0", 0, [](const GameState& g) { return double(g.getFXVolume()); }},
        {"sound fx volume = 9", 1, [](const GameState& g) { return double(g.getFXVolume()); }},
        {"sound fx volume = 18", 1, [](const GameState& g) { return double(g.getFXVolume()); }},
        {"sound fx volume = -4", 0, [](const GameState& g) { return double(g.getFXVolume()); }},
        {"sound cd volume = loud", 1, [](const GameState& g) { return double(g.getMusicVolume()); }},
        {"camera setting = 0", 0, [](const GameState& g) { return double(g.mCameraSetting); }},
        {"camera setting = 3", 3, [](const GameState& g) { return double(g.mCameraSetting); }},
        {"camera setting = -1", 2, [](const GameState& g) { return double(g.mCameraSetting); }},
        {"lobby port = 9000", 9000, [](const GameState& g) { return double(g.mLobbyPort); }},
        {"lobby port = 0", 8800, [](const GameState& g) { return double(g.mLobbyPort); }},
        {"lobby port = 65536", 8800, [](const GameState& g) { return double(g.mLobbyPort); }},
        {"lobby port = -1", 8800, [](const GameState& g) { return double(g.mLobbyPort); }},
        {"gamma = 0", 0.1, [](const GameState& g) { return double(g.getGamma()); }},
        {"gamma = -2.5", 0.1, [](const GameState& g) { return double(g.getGamma()); }},
        {"gamma = 1e9", 1, [](const GameState& g) { return double(g.getGamma()); }},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        Started s(std::string(c.line) + "\r\n");
        EXPECT_NEAR(c.expected, c.read(s.state), 1e-6);
        // The sky colour is derived from gamma, so every case, the extreme gammas included, must
        // leave it a finite number.
        EXPECT_TRUE(std::isfinite(s.state.getSkyColour().r));
    }
}

TEST(GameStateDataTest, AnInputTypeThatIsNoneKeepsTheCurrentOne)
{
    for(const char* stored : {"2", "-1"})
    {
        SCOPED_TRACE(stored);
        // Neither 2 nor -1 names an input type, so the keyboard stays selected and a critical line
        // names the "input" key.
        Started s(std::string("input = ") + stored + "\r\n");
        EXPECT_EQ(InputType_Keyboard, s.state.mInputType);
        EXPECT_TRUE(s.log.contains("[CRITICAL]: [GameState::readPlayerOptions]: \"input\""));
        EXPECT_EQ(OIS::KC_LEFT, s.state.getKeyCode(TurnLeft)) << "the car can still be steered";
    }
}

TEST(GameStateDataTest, LevelAndTrophies)
{
    // Builds "1,1,...,1" with count items, for example ones(3) is "1,1,1".
    auto ones = [](int count) {
        std::string list = "1";
        for(int i = 1; i < count; ++i)
            list += ",1";
        return list;
    };
    const struct
    {
        const char* name;
        std::string section;
        int level;
        // Only these leading flags are checked. The list of flags always has 34 entries.
        std::vector<bool> first;   // the first trophy flags
    } cases[] = {
        {"Ada", "[Ada parameters]\r\nLevel = 2\r\nfruit = {1,0,1}\r\n", 2, {true, false, true, false}},
        {"Ada", "[Ada parameters]\r\nLevel = 7\r\n", 3, {false, false}},
        {"Ada", "[Ada parameters]\r\nLevel = -1\r\n", 3, {false}},
        {"Ada", "[Ada parameters]\r\nLevel = two\r\nfruit = {x,5,,0}\r\n", 0, {false, true, false, false}},
        {"Ada", "[Ada parameters]\r\nLevel = 1\r\nfruit = {" + ones(40) + "}\r\n", 1, std::vector<bool>(34, true)},
        {"Ada", "[ada PARAMETERS]\r\nLevel = 1\r\n", 1, {false}},   // sections ignore case
        {"zazidovad", "[zazidovad parameters]\r\nLevel = 0\r\n", 3, {false}},
        {"zazidovad", "", 3, {false}},
        {"Ada", "", 0, {false}},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + ": " + c.section.substr(0, 60));
        Started s(std::string("player name = ") + c.name + "\r\ntrack choice = speedway track\r\n" + c.section);
        EXPECT_EQ(c.level, s.state.mPlayerData.mLevel);
        EXPECT_EQ(34u, s.state.mPlayerData.mFruit.size());
        for(size_t i = 0; i < c.first.size(); ++i)
            EXPECT_EQ(c.first[i], s.state.mPlayerData.mFruit[i]) << "flag " << i;
        // AI strength follows the level number, and a level above 0 switches the speedway to its
        // night form.
        EXPECT_EQ(static_cast<AIStrength>(c.level), s.state.mAIStrength);
        EXPECT_EQ(c.level > 0 ? "speedway night track" : "speedway track", s.state.mTrackName);
    }
}

TEST(GameStateDataTest, NameChangeLoadsThatPlayerAndResetsTheRace)
{
    Started s("player name = Ada\r\ntrack choice = stunt track\r\ncharacter choice = cyber\r\n"
              "[Ada parameters]\r\nLevel = 2\r\nfruit = {1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1}\r\n"
              "[Bob parameters]\r\nLevel = 1\r\n");
    GameState& g = s.state;
    ASSERT_EQ(std::vector<bool>(34, true), g.mPlayerData.mFruit);
    ASSERT_EQ("stunt track", g.mTrackName);
    ASSERT_EQ("cyber", g.getPlayerCar().getCharacterName());

    // Changing the name and reloading reads Bob's section in place of Ada's.
    g.mPlayerName = "Bob";
    g.loadPlayerData();
    EXPECT_EQ(1, g.mPlayerData.mLevel);
    EXPECT_EQ(std::vector<bool>(34, false), g.mPlayerData.mFruit) << "no fruit key: none of Ada's trophies";
    // Loading another player resets the race: desert track, 3 laps, the frantic character, and
    // strength from Bob's level 1.
    EXPECT_EQ("desert track", g.mTrackName);
    EXPECT_TRUE(g.mIsDesertTrack);
    EXPECT_FALSE(g.mIsStuntTrack);
    EXPECT_EQ(Advanced, g.mAIStrength);
    EXPECT_EQ(3u, g.mLapsCount);
    EXPECT_EQ("frantic", g.getPlayerCar().getCharacterName());
}

TEST(GameStateDataTest, SaveThenLoadGivesTheSameRecord)
{
    LogCapture log;
    GameData data;
    FixedDisplay display;
    // The saving state has a display attached, so the video mode it saves is the fixed one.
    GameState saved{KWCarFactory()};
    saved.mUserDir = data.path();
    saved.setDisplaySettings(&display);
    saved.initOriginalData();
    // Every member of "player.str" away from its default.
    saved.mPlayerName = "Bram";
    saved.mPlayerData.mLevel = 2;
    saved.mPlayerData.mFruit[5] = saved.mPlayerData.mFruit[33] = true;
    saved.setAICount(7);
    saved.setFXVolume(2.0f / 9.0f);
    saved.setMusicVolume(4.0f / 9.0f);
    saved.mShadows = saved.mMirror = saved.mGhost = saved.mAdvLightingPlayer = false;
    saved.mAttenuationPlayer = saved.mAdvLightingAI = true;
    saved.setGamma(1.5f);
    saved.mSpeedo = false;
    saved.mTransmission = 0;
    saved.mCameraSetting = 0;
    saved.setKeyCode(OIS::KC_W, Accelerate);
    // Switching the input type between the two setKeyCode calls gives both key sets a changed
    // binding. The loop below checks them set by set.
    saved.mInputType = 1;
    saved.setKeyCode(OIS::KC_S, Brake);
    saved.setMouseButton(-1, Accelerate);
    saved.setKeyCode(OIS::MB_Button3, Nitro);
    // The stored track stays "speedway track", and the loaded state shows its night form because
    // level 2 is above 0.
    saved.setRaceParameters("speedway track", Expert);
    saved.getPlayerCar().setCharacterName("zig");
    saved.savePlayerData();
    EXPECT_TRUE(log.contains("[GameState::savePlayerData]: save sucess"));

    // The loading state has no display attached, so its video values come only from the saved
    // file.
    GameState loaded{KWCarFactory()};
    loaded.mUserDir = data.path();
    loaded.initOriginalData();
    EXPECT_EQ(saved.mPlayerName, loaded.mPlayerName);
    EXPECT_EQ(saved.mPlayerData.mLevel, loaded.mPlayerData.mLevel);
    EXPECT_EQ(saved.mPlayerData.mFruit, loaded.mPlayerData.mFruit);
    EXPECT_EQ(saved.getAICount(), loaded.getAICount());
    EXPECT_FLOAT_EQ(saved.getFXVolume(), loaded.getFXVolume());
    EXPECT_FLOAT_EQ(saved.getMusicVolume(), loaded.getMusicVolume());
    EXPECT_EQ(saved.mShadows, loaded.mShadows);
    EXPECT_EQ(saved.mMirror, loaded.mMirror);
    EXPECT_EQ(saved.mGhost, loaded.mGhost);
    EXPECT_EQ(saved.mAdvLightingPlayer, loaded.mAdvLightingPlayer);
    EXPECT_EQ(saved.mAttenuationPlayer, loaded.mAttenuationPlayer);
    EXPECT_EQ(saved.mAdvLightingAI, loaded.mAdvLightingAI);
    EXPECT_FLOAT_EQ(saved.getGamma(), loaded.getGamma());
    EXPECT_EQ(saved.mSpeedo, loaded.mSpeedo);
    EXPECT_EQ(saved.mTransmission, loaded.mTransmission);
    EXPECT_EQ(saved.mInputType, loaded.mInputType);
    EXPECT_EQ(saved.mCameraSetting, loaded.mCameraSetting);
    for(int a = 0; a < InputKeyMappingCount; ++a)
    {
        const InputKeyMapping action = static_cast<InputKeyMapping>(a);
        for(int type : {0, 1})
        {
            // Both states are switched to the same set so that getKeyCode compares like with like.
            saved.mInputType = loaded.mInputType = type;
            EXPECT_EQ(saved.getKeyCode(action), loaded.getKeyCode(action)) << "action " << a << ", set " << type + 1;
        }
        EXPECT_EQ(saved.getMouseID(action), loaded.getMouseID(action)) << "action " << a;
    }
    EXPECT_EQ("speedway night track", loaded.mTrackName);
    EXPECT_EQ(Expert, loaded.mAIStrength) << "the strength is the player's level";
    EXPECT_EQ("zig", loaded.getPlayerCar().getCharacterName());
    EXPECT_EQ("1024 x 768", loaded.mResolution) << "the video mode comes from the running render system";
    EXPECT_TRUE(loaded.mVSync);
    EXPECT_FALSE(loaded.mFullscreen);
}

TEST(GameStateDataTest, FailedSaveIsReportedAsAnError)
{
    Started s;
    // Removing the state's "kartwell" folder under the data directory makes the save fail.
    // Clearing the log leaves only the save's lines to check.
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
    // A lap time of zero or NaN is refused.
    EXPECT_FALSE(s.state.updateHiscores("frantic", "Ada", 0.0f));
    EXPECT_FALSE(s.state.updateHiscores("frantic", "Ada", std::nanf("")));
    s.state.getPlayerCar().setCharacterName("stig");   // drives the supercar in the sample catalogue
    ASSERT_TRUE(s.state.isSupercar());
    // The stig character drives the supercar, so his laps are refused and, as checked next, no
    // file is written.
    EXPECT_FALSE(s.state.updateHiscores("stig", "Ada", 1.0f)) << "supercar laps never enter the tables";
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is saved for a refused time";
    s.state.getPlayerCar().setCharacterName("frantic");

    // A slow lap does not enter the table, yet the hiscores file is written anyway.
    EXPECT_FALSE(s.state.updateHiscores("frantic", "Ada", 999.0f));
    EXPECT_TRUE(std::filesystem::exists(file)) << "the table is saved even when the lap did not enter";
    EXPECT_TRUE(s.state.updateHiscores("frantic", "Ada", 1.0f));
    EXPECT_EQ("Ada", s.state.getSTRHiscores().getArrayValue("desert track parameters", "names")[0]);

    // Level Expert turns the speedway into its night form for this race.
    s.state.setRaceParameters("speedway track", Expert);
    ASSERT_EQ("speedway night track", s.state.mTrackName);
    const std::string nightFirst = s.state.getSTRHiscores().getArrayValue("speedway night track parameters", "names")[0];
    // Cleo's lap lands in the day track's table, and the night table's first name stays as it was.
    EXPECT_TRUE(s.state.updateHiscores("cyber", "Cleo", 1.0f));
    EXPECT_EQ("Cleo", s.state.getSTRHiscores().getArrayValue("speedway track parameters", "names")[0])
        << "the night form shares the day track's table";
    EXPECT_EQ(nightFirst, s.state.getSTRHiscores().getArrayValue("speedway night track parameters", "names")[0]);
}
