/*
 * Writes the game's options and one player's progress into the settings document and saves it in
 * the scrambled format. Loading reads only the user's file, with no archive defaults. Names pass
 * through sanitizePlayerName, so the stored player name and its section heading match.
 */
#include "state/STRPlayerSettings.h"

#include "state/Conversions.h"
#include "state/PlayerNames.h"

#include <algorithm>
#include <cmath>

namespace
{
    const char* flag(bool value)
    {
        return value ? "1" : "0";
    }

    // A volume of 0 to 1 is stored as a step of 0 to 9.
    std::string volumeStep(float volume)
    {
        const float clamped = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
        // Truncates rather than rounds: 0.5 gives 4.5 and stores step 4, 1.0 stores 9, and NaN or
        // infinity stores 0.
        return Conversions::JxToString(static_cast<unsigned int>(clamped * 9.0f));
    }
}

std::string STRPlayerSettings::playerSection(const std::string& playerName)
{
    // Example: " Ace " and "Ace," both give "Ace parameters", so saving and loading find the same
    // section.
    return sanitizePlayerName(playerName) + " parameters";
}

void STRPlayerSettings::parse(const std::string& userDir)
{
    // Cleared first, so a reload without a user file does not keep reporting an earlier load.
    mIsLoaded = false;
    const std::string text = WritableSettings::parse(userDir);
    if(!text.empty())
        loadText(text);
}

void STRPlayerSettings::save(const std::string& userDir, const GlobalData& g, const PlayerData& player)
{
    auto set = [this](const std::string& section, const char* key, const std::string& value) {
        mDocument.SetValue(section.c_str(), key, value.c_str());
    };
    // The empty section name holds the global keys, which come before any player section.
    const std::string global;
    set(global, "player name", sanitizePlayerName(g.mPlayerName));
    set(global, "track choice", g.mTrackChoice);
    set(global, "character choice", g.mCharacterChoice);
    set(global, "num opponents", Conversions::JxToString(g.mNumOpponents));
    set(global, "resolution", g.mResolution);
    set(global, "vsync", flag(g.mVSync));
    set(global, "fullscreen", flag(g.mFullscreen));
    set(global, "shadows", flag(g.mShadows));
    set(global, "mirror", flag(g.mMirror));
    set(global, "ghost", flag(g.mGhost));
    set(global, "adv lighting player", flag(g.mAdvLightingPlayer));
    set(global, "attenuation player", flag(g.mAttenuationPlayer));
    set(global, "adv lighting ai", flag(g.mAdvLightingAI));
    set(global, "gamma", Conversions::JxToString(g.mGamma, 1, 3));
    set(global, "speedo", flag(g.mSpeedo));
    set(global, "transmission", Conversions::JxToString(g.mTransmission));
    set(global, "input", Conversions::JxToString(g.mInput));
    set(global, "camera setting", Conversions::JxToString(g.mCameraSetting));
    set(global, "sound fx volume", volumeStep(g.mSoundFXVolume));
    set(global, "sound cd volume", volumeStep(g.mSoundCDVolume));
    set(global, "key mappers", arrayToString(g.mKeyMappers));
    set(global, "key mappers 2", arrayToString(g.mKeyMappers2));
    set(global, "mouse mappers", arrayToString(g.mMouseMappers));

    std::vector<std::string> fruit;
    for(bool trophy : player.mFruit)
        fruit.push_back(flag(trophy));
    // Only this player's section is written here; this method touches no other player's section in
    // the document.
    const std::string section = playerSection(g.mPlayerName);
    set(section, "Level", Conversions::JxToString(player.mLevel));
    set(section, "fruit", arrayToString(fruit));

    lastWriteOk = false;
    std::string text;
    // When saveText fails nothing is written and lastWriteOk stays false.
    if(saveText(text))
        writeFile(userDir, text);
}
