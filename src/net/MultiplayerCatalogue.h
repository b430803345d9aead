// The track and character ids a peer may name in a lobby message or the session
// start data: what this game can load. Built from the game state's catalogue by
// the lobby mode, handed to the multiplayer controller; tests build their own.
// Look-ups are set searches.
#pragma once

#include <set>
#include <string>
#include <vector>

class GameState;

class MultiplayerCatalogue
{
public:
    // Knows nothing: every id is refused.
    MultiplayerCatalogue() = default;
    MultiplayerCatalogue(const std::vector<std::string>& tracks, const std::vector<std::string>& characters);
    // "available tracks" (with the speedway's night variant, which the host's
    // game state stores in its place) and "available characters" of "kartwell.str".
    static MultiplayerCatalogue fromGameState(const GameState& state);

    bool isTrack(const std::string& id) const { return mTracks.count(id) != 0; }
    bool isCharacter(const std::string& id) const { return mCharacters.count(id) != 0; }

private:
    std::set<std::string> mTracks;
    std::set<std::string> mCharacters;
};
