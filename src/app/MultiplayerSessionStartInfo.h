// What a session start hands to the networked race: the human players in the
// room's order, the local player's place among them, whether the local client
// hosts, the computer cars' characters, each player's character, and (on a
// guest) the host's track, computer strength and laps. Copied from the lobby
// into the race by the mode switcher, which is why it lives here.
#pragma once

#include <map>
#include <string>
#include <vector>

struct MultiplayerSessionStartInfo
{
    std::vector<std::string> humanNames;
    unsigned localGridIndex = 0;
    bool isHost = false;
    std::vector<std::string> aiCharacters;
    std::map<std::string, std::string> playerCharacters;
    // Empty on the host, whose own race choice stays in the game state.
    std::string trackName;
    unsigned aiStrength = 0;
    unsigned lapsCount = 0;
};
