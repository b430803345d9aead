// The one application-wide record: the player, the options and bindings, the
// chosen race, every car of the game, the older game's archives and settings
// files, what the track readers produced for the current race, the race clocks
// and flags, the championship and the multiplayer parameters. The application
// holds it for the whole run; every mode reaches it through its context.
// Constructing it opens no file; initOriginalData reads everything once.
#pragma once

#include "formats/TrackRecords.h"
#include "rules/Championship.h"
#include "state/AIStrength.h"
#include "state/DisplaySettings.h"
#include "state/InputKeyMapping.h"
#include "state/PFLoader.h"
#include "state/PausedTimer.h"
#include "state/STRHiscores.h"
#include "state/STRKartwell.h"
#include "state/STRPlayerSettings.h"
#include "state/STRRacecrud.h"
#include "state/STRRacetimes.h"

#include <OISKeyboard.h>
#include <OISMouse.h>
#include <OgreColourValue.h>
#include <OgreTimer.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ogre
{
    class Light;
    class ManualObject;
    class SceneNode;
}

class CarFactory;
class InitialVehicleSetup;
class KWAICar;
class KWMultiplayerCar;
class KWPlayerCar;

class GameState
{
public:
    static constexpr unsigned int AICarCount = 11;
    static constexpr unsigned int TrophyCount = 34;
    static constexpr unsigned int DefaultLobbyPort = 8800;

    // The cars come from `cars`, used here only; the car classes sit above the
    // game state, which owns the cars but never names their code.
    explicit GameState(const CarFactory& cars);
    ~GameState();
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    // Start-up and player data (GameState_data.cpp).
    void initOriginalData();
    void loadPlayerData();
    void savePlayerData();

    // The chosen race (GameState_race.cpp).
    void setRaceParameters(const std::string& track, AIStrength strength, unsigned int laps);
    void setRaceParameters(const std::string& track, AIStrength strength);
    bool isSupercar() const;
    std::string getTrackNameAsOriginal() const;
    // The track a race id is listed as: the speedway by night is the speedway.
    static std::string originalTrack(const std::string& track);
    bool isAITrack() const;
    // Whether a track id races with computer cars (the stunt, luge and two fox tracks do not).
    static bool isAITrack(const std::string& track);
    bool updateHiscores(const std::string& character, const std::string& playerName, float seconds);

    // Bindings (GameState_input.cpp). Mouse buttons are ints: -1 means none, which
    // no OIS::MouseButtonID can hold, so setMouseButton(-1, action) unbinds.
    void setDefaultKeyCodeMappers();
    bool checkKeyCode(OIS::KeyCode key, InputKeyMapping action) const;
    bool checkKeyCode(OIS::MouseButtonID button, InputKeyMapping action) const;
    OIS::KeyCode getKeyCode(InputKeyMapping action) const;
    int getMouseID(InputKeyMapping action) const;
    void setKeyCode(OIS::KeyCode key, InputKeyMapping action);
    void setKeyCode(OIS::MouseButtonID button, InputKeyMapping action);
    void setMouseButton(int button, InputKeyMapping action);

    // Archives and settings files.
    const PFLoader& getPFLoaderData() const { return mPFLoaderData; }
    const PFLoader& getPFLoaderGameshell() const { return mPFLoaderGameshell; }
    const PFLoader& getPFLoaderStore() const { return mPFLoaderStore; }
    const PFLoader& getPFLoaderPatch() const { return mPFLoaderPatch; }
    const STRKartwell& getSTRKartwell() const { return mSTRKartwell; }
    STRKartwell& getSTRKartwell() { return mSTRKartwell; }
    const STRRacecrud& getSTRRacecrud() const { return mSTRRacecrud; }
    const STRRacetimes& getSTRRacetimes() const { return mSTRRacetimes; }
    const STRHiscores& getSTRHiscores() const { return mSTRHiscores; }
    STRHiscores& getSTRHiscores() { return mSTRHiscores; }
    const STRPlayerSettings& getSTRPlayerSettings() const { return mSTRPlayerSettings; }

    // Cars. Indexes are 0 to 10; others give the last car rather than memory beyond.
    const KWPlayerCar& getPlayerCar() const { return *mPlayerCar; }
    KWPlayerCar& getPlayerCar() { return *mPlayerCar; }
    const KWAICar& getAICar(unsigned int index) const { return *mAICars[carIndex(index)]; }
    KWAICar& getAICar(unsigned int index) { return *mAICars[carIndex(index)]; }
    KWMultiplayerCar& getMultiplayerCarAI(unsigned int index) { return *mMultiplayerCarsAI[carIndex(index)]; }
    KWMultiplayerCar& getMultiplayerCarHuman(unsigned int index) { return *mMultiplayerCarsHuman[carIndex(index)]; }

    // Remote players' cars by name. Each name gets the lowest free car; a twelfth
    // name is refused (false). Unknown names give null.
    bool addMultiplayerCarHuman(const std::string& name);
    void removeMultiplayerCarHuman(const std::string& name);
    KWMultiplayerCar* getMultiplayerCarHuman(const std::string& name);
    std::vector<std::string> getMultiplayerCarHumanNames() const;
    void clearMultiplayerCarsHuman() { mMultiplayerHumanSlots.clear(); }

    // Counts, limited as the menus expect.
    unsigned int getAICount() const { return mAICount; }
    void setAICount(unsigned int count);
    unsigned int getAICountInRace() const { return mAICountInRace; }
    void setAICountInRace(unsigned int count);
    unsigned int getMultiplayerCountAI() const { return mMultiplayerCountAI; }
    void setMultiplayerCountAI(unsigned int count);

    // Options with a range: volumes 0 to 1, gamma above 0.
    float getFXVolume() const { return mFXVolume; }
    void setFXVolume(float volume);
    float getMusicVolume() const { return mMusicVolume; }
    void setMusicVolume(float volume);
    void setGamma(float gamma);
    float getGamma() const;   // with one decimal, as the options screen shows it
    const Ogre::ColourValue& getSkyColour() const { return mSkyColour; }

    // Pause of a running race: the race clock, the lap clocks and the engine's animations.
    void setGamePaused();
    void resetGamePaused();
    bool isGamePaused() const { return mGamePaused; }

    void setGlobalLight(Ogre::Light* light) { mGlobalLight = light; }
    void setShadowLight(Ogre::Light* light) { mShadowLight = light; }
    Ogre::Light* getGlobalLight() const { return mGlobalLight; }
    Ogre::Light* getShadowLight() const { return mShadowLight; }

    // Where the saved video options come from; the engine unless a test says otherwise.
    void setDisplaySettings(const DisplaySettings* settings) { mDisplaySettings = settings; }
    // The player name that opens every strength (a setting of "Main.lua").
    void setUnlockPlayerName(const std::string& name) { mUnlockPlayerName = name; }

    // Plain members, read and written by the parts of the game that give them meaning.
    std::string mVersion = "1.21.0 Build df301ec";
    std::string mPlayerName = "Mordane";
    STRPlayerSettings::PlayerData mPlayerData;
    bool mSafeRun = false;
    std::string mTrackName = "desert track";
    bool mIsDesertTrack = true;
    bool mIsSpeedwayTrack = false;
    bool mIsMineshaftTrack = false;
    bool mIsStuntTrack = false;
    bool mIsLugeTrack = false;
    bool mIsVededadaz1Track = false;
    bool mIsVededadaz2Track = false;
    unsigned int mLapsCount = 3;
    int mTransmission = 1;
    bool mSpeedo = true;
    bool mShadows = true;
    std::string mResolution = "800 x 600";
    bool mVSync = false;
    bool mFullscreen = false;
    int mCameraSetting = 2;
    bool mOriginalDataFound = false;
    bool mPatchFound = false;
    std::vector<std::string> mAICharacters;
    AIStrength mAIStrength = Novice;
    Ogre::ManualObject* mLLTDebugObject = nullptr;
    std::vector<LightEclusion> mLightExclusions;
    std::vector<InitialVehicleSetup> mInitialVehicleSetups;
    std::vector<unsigned int> mInitialVehicleSlots;   // the grid slot of each set-up above
    std::vector<Particle> mParticles;
    bool mRaceStarted = false;
    PausedTimer mRaceTimer;
    bool mRaceFinished = false;
    PausedTimer mFinishTimer;     // never paused; a timer tests can drive
    Ogre::SceneNode* mArrowNode = nullptr;
    bool mMirror = true;
    bool mGhost = true;
    bool mAdvLightingPlayer = true;
    bool mAttenuationPlayer = false;
    bool mAdvLightingAI = false;
    int mInputType = 0;
    bool mCheatUsed = false;
    Championship mChampionship;
    bool mIsHost = false;
    std::string mRoomName = "Kartwell";
    std::string mNickName;
    std::string mServerName;
    unsigned int mServerPort = 8800;
    // The lobby port of the player settings ("lobby port"), where each room
    // browser starts: a lobby on another port is reached by setting it there.
    unsigned int mLobbyPort = DefaultLobbyPort;
    unsigned int mSendInterval = 350;
    std::string mUserDir;

private:
    static unsigned int carIndex(unsigned int index) { return index < AICarCount ? index : AICarCount - 1; }
    void applySkyColour();
    void readBindings(const char* key, std::array<int, InputKeyMappingCount>& bindings);
    void readPlayerOptions();

    PFLoader mPFLoaderData;
    PFLoader mPFLoaderGameshell;
    PFLoader mPFLoaderStore;
    PFLoader mPFLoaderPatch;
    STRKartwell mSTRKartwell;
    STRRacecrud mSTRRacecrud;
    STRRacetimes mSTRRacetimes;
    STRHiscores mSTRHiscores;
    STRPlayerSettings mSTRPlayerSettings;
    std::unique_ptr<KWPlayerCar> mPlayerCar;
    unsigned int mAICount = 3;
    unsigned int mAICountInRace = 3;
    std::array<std::unique_ptr<KWAICar>, AICarCount> mAICars;
    Ogre::Light* mGlobalLight = nullptr;
    Ogre::Light* mShadowLight = nullptr;
    Ogre::ColourValue mSkyColour{233.0f / 255.0f, 201.0f / 255.0f, 133.0f / 255.0f, 1.0f};
    float mGamma = 1.0f;
    float mFXVolume = 1.0f;
    float mMusicVolume = 1.0f;
    bool mGamePaused = false;
    std::array<int, InputKeyMappingCount> mKeyCodes1{};
    std::array<int, InputKeyMappingCount> mKeyCodes2{};
    std::array<int, InputKeyMappingCount> mMouseButtons{};
    unsigned int mMultiplayerCountAI = 0;
    std::array<std::unique_ptr<KWMultiplayerCar>, AICarCount> mMultiplayerCarsAI;
    std::array<std::unique_ptr<KWMultiplayerCar>, AICarCount> mMultiplayerCarsHuman;
    std::map<std::string, unsigned int> mMultiplayerHumanSlots;

    EngineDisplaySettings mEngineDisplaySettings;
    const DisplaySettings* mDisplaySettings = &mEngineDisplaySettings;
    std::string mUnlockPlayerName = "zazidovad";
};
