// Chooses the computer opponents of a race: which characters drive, in which
// grid order, and which AI path slot each follows. Fixed tables only, so the
// same strength, count and taken characters always give the same grid.
#pragma once

#include <string>
#include <vector>

class GameState;

class RacingGridGeneration
{
public:
    // The opponents' character ids in grid order for the state's AI strength and
    // computer-car count; slots is cleared and gets each opponent's path slot.
    // A taken character (the player's) is replaced by the first free character
    // of the strength's list.
    std::vector<std::string> generate(GameState& state, const std::vector<std::string>& takenCharacters,
                                      std::vector<unsigned>& slots) const;

    // Character indexes (into "available characters") by strength, 12 each.
    std::vector<unsigned> getEasyIndexes() const;
    std::vector<unsigned> getMediumIndexes() const;
    std::vector<unsigned> getHardIndexes() const;

    // Which positions of a strength's list race, for count opponents, ascending.
    std::vector<unsigned> getLinearIndexes(unsigned count) const;
    std::vector<unsigned> getLinearInsaneIndexes(unsigned count) const;

    // The AI path slot (0 to 11) of a character index; 0 past the table.
    unsigned getSlotIndex(unsigned index) const;
    unsigned getSlotInsaneIndex(unsigned index) const;
};
