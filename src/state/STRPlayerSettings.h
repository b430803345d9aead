// "player.str": the player's options, key bindings and, per player, level and
// trophies. The game state decides what goes where; this class writes the
// values in the file's layout: global keys first, then "<name> parameters".
#pragma once

#include "state/STRSettings.h"
#include "state/WritableSettings.h"

#include <string>
#include <vector>

class STRPlayerSettings : public STRSettings, public WritableSettings
{
public:
    struct GlobalData
    {
        std::string mPlayerName;
        std::string mTrackChoice;
        std::string mCharacterChoice;
        unsigned int mNumOpponents = 0;
        std::string mResolution;
        bool mVSync = false;
        bool mFullscreen = false;
        bool mShadows = false;
        bool mMirror = false;
        bool mGhost = false;
        bool mAdvLightingPlayer = false;
        bool mAttenuationPlayer = false;
        bool mAdvLightingAI = false;
        float mGamma = 1.0f;
        bool mSpeedo = false;
        unsigned int mTransmission = 0;
        unsigned int mInput = 0;
        unsigned int mCameraSetting = 0;
        float mSoundFXVolume = 1.0f;      // 0 to 1
        float mSoundCDVolume = 1.0f;      // music, 0 to 1
        std::vector<std::string> mKeyMappers;
        std::vector<std::string> mKeyMappers2;
        std::vector<std::string> mMouseMappers;
    };

    struct PlayerData
    {
        int mLevel = 0;
        std::vector<bool> mFruit;         // trophy flags, in trophy order
    };

    STRPlayerSettings() : WritableSettings("player.str") {}

    // Loads the user's "player.str"; without one the document stays not loaded.
    void parse(const std::string& userDir);
    // Writes the values into the document and saves it whole.
    void save(const std::string& userDir, const GlobalData& globalData, const PlayerData& playerData);

    // The section of a player's progress.
    static std::string playerSection(const std::string& playerName);
};
