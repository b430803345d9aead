// Start-up: the older game's archives and settings files, and the player's
// options and progress in "player.str".
#include "state/GameState.h"

#include "state/Conversions.h"
#include "state/GameLog.h"
#include "state/InputType.h"
#include "state/PlayerNames.h"
#include "vehicles/KWPlayerCar.h"   // the character name: an inline accessor

#include <OgreLogManager.h>

#include <algorithm>

namespace
{
    // A list item read as a number: what the text begins with, 0 when nothing.
    uint32_t leadingNumber(const std::string& text)
    {
        uint32_t value = 0;
        Conversions::JxFromString(text, value);
        return value;
    }
}

void GameState::initOriginalData()
{
    // Uses getSingleton, so the engine's log must exist before this runs.
    Ogre::LogManager::getSingleton().logMessage("[GameState::initOriginalData]: " + mVersion);

    // data.pf and then gameshell.pf are required: a missing one is logged and start-up stops,
    // leaving mOriginalDataFound false and no settings file parsed.
    if(!mPFLoaderData.init("data.pf", mUserDir))
    {
        logCriticalText("[CRITICAL]: Unable to locate data.pf file");
        return;
    }
    if(!mPFLoaderGameshell.init("gameshell.pf", mUserDir))
    {
        logCriticalText("[CRITICAL]: Unable to locate gameshell.pf file");
        return;
    }
    // patch.pf is probed before store.pf is checked, so mPatchFound is set even when a missing
    // store stops start-up; the patch itself is optional.
    const bool storeFound = mPFLoaderStore.init("store.pf", mUserDir);
    mPatchFound = mPFLoaderPatch.init("patch.pf", mUserDir);
    if(!storeFound)
    {
        logCriticalText("[CRITICAL]: Unable to locate store.pf file");
        return;
    }

    // Every store reader takes the store archive; the hiscores and the player settings are also
    // given the user directory.
    mSTRKartwell.parse(mPFLoaderStore);
    mSTRRacecrud.parse(mPFLoaderStore);
    mSTRRacetimes.parse(mPFLoaderStore);
    mSTRHiscores.parse(mPFLoaderStore, mUserDir);
    mSTRPlayerSettings.parse(mUserDir);

    // Options come first: loadPlayerData picks its section by mPlayerName, which readPlayerOptions
    // may replace with the saved name.
    readPlayerOptions();
    loadPlayerData();

    // loadPlayerData set the desert track; the saved track choice replaces it, raced at the
    // player's level with that track's lap count.
    const std::string track = mSTRPlayerSettings.getValue("", "track choice", mTrackName);
    setRaceParameters(track, static_cast<AIStrength>(mPlayerData.mLevel), mSTRKartwell.getLapsCount(track));
    // Tracks without computer cars race with none; otherwise the race uses the opponent count,
    // which setAICount already holds to at most eleven.
    mAICountInRace = isAITrack() ? std::min(mAICount, AICarCount) : 0;

    // Replaces the frantic default that loadPlayerData set.
    mPlayerCar->setCharacterName(mSTRPlayerSettings.getValue("", "character choice", "frantic"));
    mOriginalDataFound = true;
}

void GameState::readPlayerOptions()
{
    const STRPlayerSettings& s = mSTRPlayerSettings;
    // The current value is the default, so a missing key keeps it; any non-zero number reads as
    // on.
    auto flag = [&s](const char* key, bool current) { return s.getIntValue("", key, current ? 1 : 0) != 0; };

    // Volumes are stored as steps of 0 to 9.
    setFXVolume(static_cast<float>(s.getIntValue("", "sound fx volume", 9)) / 9.0f);
    // Step 9 is full volume and step 4 about 0.44; steps outside 0 to 9 are clamped by the
    // setters.
    setMusicVolume(static_cast<float>(s.getIntValue("", "sound cd volume", 9)) / 9.0f);

    const std::string name = sanitizePlayerName(s.getValue("", "player name", mPlayerName));
    // A name that sanitises to nothing keeps the current one.
    if(!name.empty())
        mPlayerName = name;

    // A negative count is as many opponents as there can be.
    const int opponents = s.getIntValue("", "num opponents", 3);
    // Example: -1 gives eleven, and 0 is raised to three by setAICount.
    setAICount(opponents < 0 ? AICarCount : static_cast<unsigned int>(opponents));
    // Not a port: the lobby's usual one.
    const int lobbyPort = s.getIntValue("", "lobby port", DefaultLobbyPort);
    // Example: 0 or 70000 falls back to the default lobby port.
    mLobbyPort = lobbyPort > 0 && lobbyPort <= 65535 ? static_cast<unsigned int>(lobbyPort) : DefaultLobbyPort;

    // A safe run leaves resolution, vsync and fullscreen at their current values.
    if(!mSafeRun)
    {
        mResolution = s.getValue("", "resolution", mResolution);
        mVSync = flag("vsync", mVSync);
        mFullscreen = flag("fullscreen", mFullscreen);
    }
    mShadows = flag("shadows", mShadows);
    mMirror = flag("mirror", mMirror);
    mGhost = flag("ghost", mGhost);
    mAdvLightingPlayer = flag("adv lighting player", mAdvLightingPlayer);
    mAttenuationPlayer = flag("attenuation player", mAttenuationPlayer);
    mAdvLightingAI = flag("adv lighting ai", mAdvLightingAI);
    // setGamma clamps the value and recomputes the sky colour for the track named at this point.
    setGamma(s.getFloatValue("", "gamma", mGamma));
    mSpeedo = flag("speedo", mSpeedo);
    mTransmission = s.getIntValue("", "transmission", mTransmission);
    // Only keyboard and mouse exist: another number would leave the car without controls.
    const int input = s.getIntValue("", "input", mInputType);
    if(input == InputType_Keyboard || input == InputType_Mouse)
        mInputType = input;
    else
        logCritical("GameState::readPlayerOptions",
                    "\"input\" " + std::to_string(input) + " is no input type (0 keyboard, 1 mouse); " +
                        std::to_string(mInputType) + " is kept");
    // The race camera has four views; anything else would start it nowhere.
    const int camera = s.getIntValue("", "camera setting", mCameraSetting);
    // Unlike input, an out-of-range camera such as 4 is dropped without a log line.
    if(camera >= 0 && camera <= 3)
        mCameraSetting = camera;

    // Items beyond InputKeyMappingCount are ignored; missing items keep the current bindings.
    readBindings("key mappers", mKeyCodes1);
    readBindings("key mappers 2", mKeyCodes2);
    readBindings("mouse mappers", mMouseButtons);
}

void GameState::readBindings(const char* key, std::array<int, InputKeyMappingCount>& bindings)
{
    const std::vector<std::string> items = mSTRPlayerSettings.getArrayValue("", key);
    for(size_t i = 0; i < items.size() && i < bindings.size(); ++i)
    {
        // An empty item keeps its binding; a written -1 reads back as -1.
        if(!items[i].empty())
            bindings[i] = static_cast<int>(leadingNumber(items[i]));
    }
}

void GameState::loadPlayerData()
{
    const std::string section = STRPlayerSettings::playerSection(mPlayerName);

    // The unlock name always gets level 3; any other saved level above 3 is held at 3, and a
    // missing level reads 0.
    const uint32_t level = leadingNumber(mSTRPlayerSettings.getValue(section, "Level", "0"));
    mPlayerData.mLevel = (mPlayerName == mUnlockPlayerName) ? 3 : static_cast<int>(std::min<uint32_t>(level, 3));

    const std::vector<std::string> fruit = mSTRPlayerSettings.getArrayValue(section, "fruit");
    // The vector is made exactly TrophyCount long; an empty saved list clears every trophy, while
    // a shorter list or empty items change only the trophies they name.
    mPlayerData.mFruit.resize(TrophyCount, false);
    if(fruit.empty())
    {
        mPlayerData.mFruit.assign(TrophyCount, false);
    }
    else
    {
        for(size_t i = 0; i < fruit.size() && i < TrophyCount; ++i)
        {
            if(!fruit[i].empty())
                mPlayerData.mFruit[i] = leadingNumber(fruit[i]) != 0;
        }
    }

    // Each load resets the race to the desert track and the character to frantic; initOriginalData
    // then applies the saved choices.
    setRaceParameters("desert track", static_cast<AIStrength>(mPlayerData.mLevel),
                      mSTRKartwell.getLapsCount("desert track"));
    mPlayerCar->setCharacterName("frantic");
}

void GameState::savePlayerData()
{
    STRPlayerSettings::GlobalData g;
    g.mPlayerName = mPlayerName;
    g.mTrackChoice = mTrackName;
    g.mCharacterChoice = mPlayerCar->getCharacterName();
    g.mNumOpponents = mAICount;
    // Video options come from the display settings where they report a value, else from the
    // members read at start-up.
    g.mResolution = mDisplaySettings->getVideoMode().value_or(mResolution);
    g.mVSync = mDisplaySettings->isVSync().value_or(mVSync);
    g.mFullscreen = mDisplaySettings->isFullScreen().value_or(mFullscreen);
    g.mShadows = mShadows;
    g.mMirror = mMirror;
    g.mGhost = mGhost;
    g.mAdvLightingPlayer = mAdvLightingPlayer;
    g.mAttenuationPlayer = mAttenuationPlayer;
    g.mAdvLightingAI = mAdvLightingAI;
    g.mGamma = mGamma;
    g.mSpeedo = mSpeedo;
    g.mTransmission = static_cast<unsigned int>(mTransmission);
    g.mInput = static_cast<unsigned int>(mInputType);
    g.mCameraSetting = static_cast<unsigned int>(mCameraSetting);
    g.mSoundFXVolume = mFXVolume;
    g.mSoundCDVolume = mMusicVolume;
    // Each binding is written as text in action order, the order in which readBindings reads them
    // back by index.
    for(int i = 0; i < InputKeyMappingCount; ++i)
    {
        g.mKeyMappers.push_back(Conversions::JxToString(mKeyCodes1[i]));
        g.mKeyMappers2.push_back(Conversions::JxToString(mKeyCodes2[i]));
        g.mMouseMappers.push_back(Conversions::JxToString(mMouseButtons[i]));
    }

    mSTRPlayerSettings.save(mUserDir, g, mPlayerData);
    // lastWriteOk reports the outcome of save, and either outcome is logged.
    if(mSTRPlayerSettings.lastWriteOk)
        Ogre::LogManager::getSingleton().logMessage("[GameState::savePlayerData]: save sucess");
    else
        logCriticalText("[GameState::savePlayerData]: save error");
}
