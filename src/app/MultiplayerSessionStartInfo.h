// What a session start hands to the networked race: the human players, the own
// grid index, the computer cars' characters, characters by player, the track,
// the computer strength and the laps. Copied from the lobby into the race by
// the mode switcher, which is why it lives here.
#pragma once

#include <map>
#include <string>
#include <vector>

struct MultiplayerSessionStartInfo
{
    std::vector<std::string> mPlayers;
    unsigned int mPlayerIndex = 0;
    std::vector<std::string> mAICharacters;
    std::map<std::string, std::string> mCharacters;
    std::string mTrackName;
    unsigned int mAIStrength = 0;
    unsigned int mLapsCount = 0;
};
