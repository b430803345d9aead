// The track and character ids a peer may name in a lobby message or the session
// start data: what this game can load. The lobby mode builds it from the
// catalogue its room offers (LobbyCatalogue::forPeers) and hands it to the
// multiplayer controller; tests build their own. Look-ups are set searches.
#pragma once

#include <set>
#include <string>
#include <vector>

class MultiplayerCatalogue
{
public:
    // Knows nothing: every id is refused.
    MultiplayerCatalogue() = default;
    MultiplayerCatalogue(const std::vector<std::string>& tracks, const std::vector<std::string>& characters);

    // A listed track, or the speedway by night when the speedway is listed (the
    // host's game state holds the night id above Novice, and sends it).
    bool isTrack(const std::string& id) const;
    bool isCharacter(const std::string& id) const { return mCharacters.count(id) != 0; }

private:
    std::set<std::string> mTracks;
    std::set<std::string> mCharacters;
};
