#include "net/MultiplayerCatalogue.h"

#include "state/GameState.h"

MultiplayerCatalogue::MultiplayerCatalogue(const std::vector<std::string>& tracks,
                                           const std::vector<std::string>& characters)
    : mTracks(tracks.begin(), tracks.end()), mCharacters(characters.begin(), characters.end())
{
}

MultiplayerCatalogue MultiplayerCatalogue::fromGameState(const GameState& state)
{
    const STRKartwell& catalogue = state.getSTRKartwell();
    std::vector<std::string> tracks = catalogue.getArrayValue("", "available tracks");
    // The speedway is raced by night above Novice, and the game state then holds
    // the night track's id: the host sends that one.
    for(const std::string& track : catalogue.getArrayValue("", "available tracks"))
    {
        if(track == "speedway track")
            tracks.push_back("speedway night track");
    }
    return MultiplayerCatalogue(tracks, catalogue.getArrayValue("", "available characters"));
}
