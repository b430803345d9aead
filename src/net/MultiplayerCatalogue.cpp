/*
 * Holds the track and character ids a peer may name, copied into sets and searched by id.
 */
#include "net/MultiplayerCatalogue.h"

#include "state/GameState.h"

MultiplayerCatalogue::MultiplayerCatalogue(const std::vector<std::string>& tracks,
                                           const std::vector<std::string>& characters)
    : mTracks(tracks.begin(), tracks.end()), mCharacters(characters.begin(), characters.end())
{
}

// An id counts when GameState::originalTrack maps it to a listed track, not only when it is listed
// itself.
bool MultiplayerCatalogue::isTrack(const std::string& id) const
{
    return mTracks.count(GameState::originalTrack(id)) != 0;
}
