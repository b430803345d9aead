// The game state: defaults, limits, pause, remote players' cars, bindings and
// the chosen race.
#include "state/GameState.h"
#include "support/EngineRoot.h"
#include "vehicles/KWAICar.h"
#include "vehicles/KWCarFactory.h"
#include "vehicles/KWMultiplayerCar.h"
#include "vehicles/KWPlayerCar.h"

#include <OgreControllerManager.h>
#include <gtest/gtest.h>

#include <cmath>

// Every field of a GameState built from a default KWCarFactory is checked against its default, so
// changing any default in GameState means changing the matching expectation here.
TEST(GameStateTest, FreshRecordHoldsTheDefaults)
{
    const GameState s{KWCarFactory()};
    EXPECT_EQ("Mordane", s.mPlayerName);
    EXPECT_EQ("Mordane", s.mNickName);
    EXPECT_EQ(0, s.mPlayerData.mLevel);
    // A fresh player record holds 34 fruit flags, all unset.
    EXPECT_EQ(std::vector<bool>(34, false), s.mPlayerData.mFruit);
    EXPECT_EQ("desert track", s.mTrackName);
    EXPECT_TRUE(s.mIsDesertTrack);
    // Only the desert flag is set, matching the default track name "desert track"; the
    // race-parameter test below shows these flags follow the chosen track.
    EXPECT_FALSE(s.mIsSpeedwayTrack || s.mIsMineshaftTrack || s.mIsStuntTrack || s.mIsLugeTrack ||
                 s.mIsVededadaz1Track || s.mIsVededadaz2Track);
    EXPECT_EQ(3u, s.mLapsCount);
    EXPECT_EQ(1, s.mTransmission);
    EXPECT_TRUE(s.mSpeedo && s.mShadows && s.mMirror && s.mGhost);
    EXPECT_EQ("800 x 600", s.mResolution);
    EXPECT_FALSE(s.mFullscreen || s.mVSync);
    EXPECT_EQ(2, s.mCameraSetting);
    EXPECT_FLOAT_EQ(1.0f, s.getGamma());
    EXPECT_FLOAT_EQ(1.0f, s.getFXVolume());
    EXPECT_FLOAT_EQ(1.0f, s.getMusicVolume());
    EXPECT_EQ(0, s.mInputType);
    EXPECT_EQ(3u, s.getAICount());
    EXPECT_EQ(Novice, s.mAIStrength);
    EXPECT_EQ("Kartwell", s.mRoomName);
    EXPECT_EQ(8800u, s.mServerPort);
    EXPECT_EQ(350u, s.mSendInterval);
    // The player's car is made with the character "frantic" from the factory passed in.
    EXPECT_EQ("frantic", s.getPlayerCar().getCharacterName());
    EXPECT_FALSE(s.mOriginalDataFound);
}

TEST(GameStateTest, CountsVolumesAndGammaStayInRange)
{
    GameState s{KWCarFactory()};
    // Each row passes one value to all three AI count setters and gives what each getter must then
    // read back: values above 11 are held at 11 (12 and 20 both give 11), while 0 gives 0 for the
    // race and multiplayer counts but 3 for getAICount.
    const struct
    {
        unsigned int in, aiCount, inRace, multiplayer;
    } counts[] = {{0, 3, 0, 0}, {5, 5, 5, 5}, {11, 11, 11, 11}, {12, 11, 11, 11}, {20, 11, 11, 11}};
    for(const auto& c : counts)
    {
        s.setAICount(c.in);
        s.setAICountInRace(c.in);
        s.setMultiplayerCountAI(c.in);
        EXPECT_EQ(c.aiCount, s.getAICount()) << c.in;
        EXPECT_EQ(c.inRace, s.getAICountInRace()) << c.in;
        EXPECT_EQ(c.multiplayer, s.getMultiplayerCountAI()) << c.in;
    }

    // Both volumes are held to 0..1, so 2.0 reads 1.0 and -1.0 reads 0.0; NaN reads 1.0 even
    // though the value before it was 0.0.
    const struct
    {
        float in, volume;
    } volumes[] = {{0.5f, 0.5f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {std::nanf(""), 1.0f}};
    for(const auto& v : volumes)
    {
        s.setFXVolume(v.in);
        s.setMusicVolume(v.in);
        EXPECT_FLOAT_EQ(v.volume, s.getFXVolume()) << v.in;
        EXPECT_FLOAT_EQ(v.volume, s.getMusicVolume()) << v.in;
    }

    // Gamma reads back 0.1 for zero and negative input and 1.0 for NaN, after a previous value of
    // 0.1; 0.96 and 1.04 both read back as 1.0, while 2.0 passes unchanged.
    const struct
    {
        float in, shown;
    } gammas[] = {{0.96f, 1.0f}, {1.04f, 1.0f}, {2.0f, 2.0f}, {0.0f, 0.1f}, {-3.0f, 0.1f}, {std::nanf(""), 1.0f}};
    for(const auto& g : gammas)
    {
        s.setGamma(g.in);
        EXPECT_FLOAT_EQ(g.shown, s.getGamma()) << g.in;
        // The sky colour is read after every gamma change, so its red part must stay finite even
        // after NaN, zero or negative gamma.
        EXPECT_TRUE(std::isfinite(s.getSkyColour().r)) << g.in;
    }
}

// Pausing is not counted: two pauses followed by one resume leave the game running.
TEST(GameStateTest, PauseTwiceThenResumeOnce)
{
    // The engine's controllers animate the scene; the root makes them only with a window.
    EngineRoot::get();
    // The controller manager registers itself as the engine singleton when built; the
    // function-local static is built at most once, so later tests in the same process reuse it.
    if(!Ogre::ControllerManager::getSingletonPtr())
        static Ogre::ControllerManager made;
    Ogre::ControllerManager& controllers = Ogre::ControllerManager::getSingleton();
    GameState s{KWCarFactory()};
    // With two AI cars in the race, AI cars 0 and 1 take part, so car 1 pauses and car 2 does not.
    s.setAICountInRace(2);
    s.setGamePaused();
    s.setGamePaused();
    EXPECT_TRUE(s.isGamePaused());
    EXPECT_FLOAT_EQ(0.0f, controllers.getTimeFactor()) << "animations and particles freeze";
    EXPECT_TRUE(s.mRaceTimer.isPaused());
    EXPECT_TRUE(s.getPlayerCar().getLapUtils().getLapTimer().isPaused());
    EXPECT_TRUE(s.getAICar(1).getLapUtils().getLapTimer().isPaused());
    EXPECT_FALSE(s.getAICar(2).getLapUtils().getLapTimer().isPaused()) << "only the cars of the race";

    s.resetGamePaused();
    EXPECT_FALSE(s.isGamePaused());
    EXPECT_FLOAT_EQ(1.0f, controllers.getTimeFactor());
    EXPECT_FALSE(s.mRaceTimer.isPaused());
    EXPECT_FALSE(s.getPlayerCar().getLapUtils().getLapTimer().isPaused());
    EXPECT_FALSE(s.getAICar(1).getLapUtils().getLapTimer().isPaused());

    // The time factor is changed by hand to 0.5 while the game runs, so the second resume tests a
    // resume without a pause.
    controllers.setTimeFactor(0.5f);
    s.resetGamePaused();
    EXPECT_FALSE(s.mRaceTimer.isPaused());
    EXPECT_FLOAT_EQ(1.0f, controllers.getTimeFactor()) << "resuming always sets the time factor";
}

// Each remote name gets the lowest free car slot, and a slot stays with its name until that name
// is removed.
TEST(GameStateTest, RemotePlayersGetDistinctCars)
{
    GameState s{KWCarFactory()};
    EXPECT_TRUE(s.addMultiplayerCarHuman("zed"));
    EXPECT_TRUE(s.addMultiplayerCarHuman("amy"));
    // The names come back as amy, zed although zed joined first.
    EXPECT_EQ((std::vector<std::string>{"amy", "zed"}), s.getMultiplayerCarHumanNames());
    // zed joined first and took slot 0; amy took slot 1.
    EXPECT_EQ(&s.getMultiplayerCarHuman(0u), s.getMultiplayerCarHuman("zed"));
    EXPECT_EQ(&s.getMultiplayerCarHuman(1u), s.getMultiplayerCarHuman("amy"));

    s.removeMultiplayerCarHuman("zed");
    EXPECT_EQ(&s.getMultiplayerCarHuman(1u), s.getMultiplayerCarHuman("amy")) << "others keep their car";
    EXPECT_TRUE(s.addMultiplayerCarHuman("bob"));
    // Removing zed freed slot 0, so bob takes it instead of the next slot after amy's.
    EXPECT_EQ(&s.getMultiplayerCarHuman(0u), s.getMultiplayerCarHuman("bob")) << "the lowest free car, not amy's";
    // Adding a name that already has a car still returns true and leaves its slot unchanged.
    EXPECT_TRUE(s.addMultiplayerCarHuman("amy"));
    EXPECT_EQ(&s.getMultiplayerCarHuman(1u), s.getMultiplayerCarHuman("amy")) << "a known name keeps its car";

    // Slots 0 and 1 are taken, and these nine fill slots up to eleven cars, so a twelfth name is
    // refused and gets no car.
    for(int i = 0; i < 9; ++i)
        EXPECT_TRUE(s.addMultiplayerCarHuman("p" + std::to_string(i)));
    EXPECT_FALSE(s.addMultiplayerCarHuman("twelfth"));
    EXPECT_EQ(nullptr, s.getMultiplayerCarHuman("twelfth"));
    EXPECT_EQ(11u, s.getMultiplayerCarHumanNames().size());
}

// Input type 0 uses binding set 1 and type 1 uses set 2; type 2 has no keyboard bindings but still
// answers mouse bindings.
TEST(GameStateTest, BindingsByInputType)
{
    GameState s{KWCarFactory()};
    // In set 1 the up key accelerates, F12 is the glider cheat, TurnLeft has no mouse button (-1),
    // and the left mouse button accelerates.
    EXPECT_TRUE(s.checkKeyCode(OIS::KC_UP, Accelerate));
    EXPECT_EQ(OIS::KC_F12, s.getKeyCode(CheatGlider));
    EXPECT_EQ(-1, s.getMouseID(TurnLeft));
    EXPECT_TRUE(s.checkKeyCode(OIS::MB_Left, Accelerate));

    s.mInputType = 1;   // mouse: set 2, in which the mouse accelerates and brakes
    EXPECT_FALSE(s.checkKeyCode(OIS::KC_UP, Accelerate));
    EXPECT_TRUE(s.checkKeyCode(OIS::KC_LEFT, TurnLeft));
    EXPECT_TRUE(s.checkKeyCode(OIS::MB_Right, Brake));
    // setKeyCode writes only to the set chosen by the current input type.
    s.setKeyCode(OIS::KC_Q, GearUp);
    EXPECT_EQ(OIS::KC_Q, s.getKeyCode(GearUp));
    s.mInputType = 0;
    EXPECT_EQ(OIS::KC_A, s.getKeyCode(GearUp)) << "set 1 untouched";

    s.mInputType = 2;   // neither: no keyboard bindings, the mouse still works
    EXPECT_FALSE(s.checkKeyCode(OIS::KC_LEFT, TurnLeft));
    EXPECT_EQ(OIS::KC_UNASSIGNED, s.getKeyCode(TurnLeft));
    s.setKeyCode(OIS::KC_X, TurnLeft);
    EXPECT_TRUE(s.checkKeyCode(OIS::MB_Left, Accelerate));

    s.mInputType = 0;
    // InputKeyMappingNone matches nothing: setting a key for it has no effect, it reads back
    // unassigned, and its mouse ID reads 0.
    EXPECT_FALSE(s.checkKeyCode(OIS::KC_UNASSIGNED, InputKeyMappingNone));
    s.setKeyCode(OIS::KC_A, InputKeyMappingNone);
    EXPECT_EQ(OIS::KC_UNASSIGNED, s.getKeyCode(InputKeyMappingNone));
    EXPECT_EQ(0, s.getMouseID(InputKeyMappingNone));
    // A mouse button given to setKeyCode binds the mouse for that action and leaves the action's
    // key, F3, in place.
    s.setKeyCode(OIS::MB_Middle, Nitro);
    EXPECT_TRUE(s.checkKeyCode(OIS::MB_Middle, Nitro));
    EXPECT_EQ(OIS::KC_F3, s.getKeyCode(Nitro)) << "a mouse button leaves the keys alone";
    // Binding the left button to InputKeyMappingNone does not clear the middle button already
    // bound to Nitro.
    s.setKeyCode(OIS::MB_Left, InputKeyMappingNone);
    EXPECT_EQ(OIS::MB_Middle, s.getMouseID(Nitro));
    // A mouse ID of -1 removes the mouse binding for that action.
    s.setMouseButton(-1, Accelerate);
    EXPECT_EQ(-1, s.getMouseID(Accelerate));
    // Restoring the defaults gives Accelerate mouse ID 0, which is OIS::MB_Left, and removes
    // Nitro's button.
    s.setDefaultKeyCodeMappers();
    EXPECT_EQ(0, s.getMouseID(Accelerate));
    EXPECT_EQ(-1, s.getMouseID(Nitro));
}

TEST(GameStateTest, RaceParametersFollowTheTrackAndStrength)
{
    GameState s{KWCarFactory()};
    using Flag = bool GameState::*;
    // All seven track flags are listed so each case can check that exactly its own flag is set and
    // every other flag is cleared.
    const Flag flags[] = {&GameState::mIsDesertTrack,     &GameState::mIsSpeedwayTrack, &GameState::mIsMineshaftTrack,
                          &GameState::mIsStuntTrack,      &GameState::mIsLugeTrack,     &GameState::mIsVededadaz1Track,
                          &GameState::mIsVededadaz2Track};
    // For the speedway, strength decides the variant: Advanced or Expert picks the night track and
    // Novice the day track, whichever speedway name is passed; getTrackNameAsOriginal maps both
    // back to "speedway track". Stunt, luge and both Vededadaz tracks report no AI; names match
    // case-sensitively, so "Speedway Track" sets no flag.
    const struct
    {
        const char* track;
        AIStrength strength;
        const char* chosen;
        const char* original;
        Flag flag;   // the one special-track flag that is set; null: none
        bool ai;
    } cases[] = {
        {"speedway track", Advanced, "speedway night track", "speedway track", &GameState::mIsSpeedwayTrack, true},
        {"speedway track", Novice, "speedway track", "speedway track", &GameState::mIsSpeedwayTrack, true},
        {"speedway night track", Novice, "speedway track", "speedway track", &GameState::mIsSpeedwayTrack, true},
        {"speedway night track", Expert, "speedway night track", "speedway track", &GameState::mIsSpeedwayTrack, true},
        {"desert track", Novice, "desert track", "desert track", &GameState::mIsDesertTrack, true},
        {"mineshaft", Insane, "mineshaft", "mineshaft", &GameState::mIsMineshaftTrack, true},
        {"stunt track", Advanced, "stunt track", "stunt track", &GameState::mIsStuntTrack, false},
        {"luge track", Novice, "luge track", "luge track", &GameState::mIsLugeTrack, false},
        {"Vededadaz1 track", Expert, "Vededadaz1 track", "Vededadaz1 track", &GameState::mIsVededadaz1Track, false},
        {"Vededadaz2 track", Novice, "Vededadaz2 track", "Vededadaz2 track", &GameState::mIsVededadaz2Track, false},
        {"dam", Expert, "dam", "dam", nullptr, true},
        {"Speedway Track", Expert, "Speedway Track", "Speedway Track", nullptr, true},   // case counts
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.track) + " at strength " + std::to_string(c.strength));
        // The same GameState is reused across cases, so every flag must be reset by each call and
        // not just set.
        s.setRaceParameters(c.track, c.strength, 5);
        EXPECT_EQ(c.chosen, s.mTrackName);
        EXPECT_EQ(c.strength, s.mAIStrength);
        EXPECT_EQ(c.original, s.getTrackNameAsOriginal());
        for(Flag flag : flags)
            EXPECT_EQ(flag == c.flag, s.*flag);
        EXPECT_EQ(c.ai, s.isAITrack());
        EXPECT_EQ(5u, s.mLapsCount);
    }
    // The comma expression first calls setRaceParameters without a lap count and then reads
    // mLapsCount, which gives 10 for a track name the catalogue does not know.
    EXPECT_EQ(10u, (s.setRaceParameters("unknown", Novice), s.mLapsCount)) << "the catalogue's default";
}
