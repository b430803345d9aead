/*
 * Builds a race's opponent grid from fixed tables. The AI strength picks one of three twelve-entry
 * character lists, the opponent count picks which positions of that list race, and each chosen
 * character index also yields a path slot. generate reads the picks from the end and falls back to
 * the first unused catalogue character when an index is out of range or repeated. It then swaps
 * out characters already taken by players, keeping the out slots vector parallel to the returned
 * names.
 */
#include "rules/RacingGridGeneration.h"

#include "state/GameLog.h"
#include "state/GameState.h"

#include <OgreLogManager.h>

#include <algorithm>

namespace
{
    // Identity positions 0 to count-1, used when every position of a list races.
    std::vector<unsigned> allPositions(unsigned count)
    {
        std::vector<unsigned> positions(count);
        for(unsigned i = 0; i < count; ++i)
            positions[i] = i;
        return positions;
    }

    bool contains(const std::vector<std::string>& list, const std::string& item)
    {
        return std::find(list.begin(), list.end(), item) != list.end();
    }
}

std::vector<unsigned> RacingGridGeneration::getEasyIndexes() const
{
    return {8, 20, 10, 9, 14, 15, 2, 21, 22, 1, 0, 7};
}

std::vector<unsigned> RacingGridGeneration::getMediumIndexes() const
{
    return {16, 5, 3, 11, 24, 18, 4, 17, 23, 12, 8, 20};
}

std::vector<unsigned> RacingGridGeneration::getHardIndexes() const
{
    return {29, 26, 6, 13, 27, 25, 28, 19, 30, 31, 16, 5};
}

std::vector<unsigned> RacingGridGeneration::getLinearIndexes(unsigned count) const
{
    // Counts below 3 and above 11 fall to the default of all 12 positions; generate then takes
    // only count of them, so 2 opponents race positions 1 and 0.
    switch(count)
    {
    case 3: return {1, 3, 10};
    case 4: return {0, 2, 5, 10};
    case 5: return {0, 1, 5, 6, 11};
    case 6: return {0, 1, 4, 6, 10, 11};
    case 7: return {0, 1, 2, 5, 7, 8, 10};
    case 8: return {0, 1, 2, 4, 5, 7, 10, 11};
    case 9: return {0, 1, 2, 3, 4, 5, 7, 9, 11};
    case 10: return {0, 1, 2, 3, 4, 5, 6, 8, 9, 11};
    case 11: return allPositions(11);
    default: return allPositions(12);
    }
}

std::vector<unsigned> RacingGridGeneration::getLinearInsaneIndexes(unsigned count) const
{
    // Same shape as the plain table, but no entry here is above 10, so position 11 of a list races
    // only through the default of all 12 positions.
    switch(count)
    {
    case 3: return {1, 3, 8};
    case 4: return {0, 2, 5, 8};
    case 5: return {0, 1, 5, 6, 8};
    case 6: return {0, 1, 4, 6, 7, 9};
    case 7: return {0, 1, 2, 4, 5, 7, 9};
    case 8: return {0, 1, 2, 4, 5, 6, 7, 8};
    case 9: return {0, 1, 2, 3, 4, 5, 7, 8, 9};
    case 10: return {0, 1, 2, 3, 4, 5, 6, 7, 8, 10};
    case 11: return allPositions(11);
    default: return allPositions(12);
    }
}

unsigned RacingGridGeneration::getSlotIndex(unsigned index) const
{
    static const unsigned slots[32] = {0, 1, 5, 1, 2, 6, 4, 2, 3, 4, 7, 7, 0, 3, 8, 9,
                                       3, 4, 9, 1, 6, 10, 11, 5, 8, 2, 7, 8, 9, 6, 5, 0};
    // Indexes of 32 and above get slot 0, the same as index 0.
    return index < 32 ? slots[index] : 0;
}

unsigned RacingGridGeneration::getSlotInsaneIndex(unsigned index) const
{
    // Only the listed indexes have their own slot; every other index gets 0.
    switch(index)
    {
    case 5: return 11;
    case 6: return 4;
    case 13: return 3;
    case 16: return 10;
    case 19: return 1;
    case 25: return 2;
    case 26: return 7;
    case 27: return 8;
    case 28: return 9;
    case 29: return 6;
    case 30: return 5;
    default: return 0;
    }
}

std::vector<std::string> RacingGridGeneration::generate(GameState& state,
                                                        const std::vector<std::string>& takenCharacters,
                                                        std::vector<unsigned>& slots) const
{
    slots.clear();
    // Insane selects both the insane pick table and the insane slot table, while Expert and Insane
    // share the hard list.
    const AIStrength strength = state.mAIStrength;
    const bool insane = strength == Insane;
    const std::vector<unsigned> picks =
        insane ? getLinearInsaneIndexes(state.getAICountInRace()) : getLinearIndexes(state.getAICountInRace());
    const std::vector<unsigned> list = (strength == Expert || insane) ? getHardIndexes()
                                       : strength == Advanced         ? getMediumIndexes()
                                                                      : getEasyIndexes();
    const std::vector<std::string> chars = state.getSTRKartwell().getArrayValue("", "available characters");
    const auto slotOf = [&](unsigned c) { return insane ? getSlotInsaneIndex(c) : getSlotIndex(c); };
    // A list can hold more opponents than any pick table names.
    const unsigned n = std::min<unsigned>(state.getAICountInRace(), static_cast<unsigned>(picks.size()));

    std::vector<std::string> result;
    bool tooShort = false;
    for(unsigned i = 0; i < n; ++i)
    {
        // Picks are read from the end, so the highest position races first: with 3 easy opponents
        // the picks 10, 3 and 1 give indexes 0, 9 and 20, in that order.
        unsigned c = list[picks[n - 1 - i]];
        if(c >= chars.size() || contains(result, chars[c]))
        {
            // The catalogue cannot serve this index (or names a character twice):
            // the first character of the catalogue not racing yet takes the place
            // (any, when all are).
            tooShort = tooShort || c >= chars.size();
            // An empty catalogue ends the loop early, so fewer names and slots than n come back.
            if(chars.empty())
                break;
            unsigned k = 0;
            while(k < chars.size() && contains(result, chars[k]))
                ++k;
            // When every catalogue character already races, i modulo the catalogue size repeats
            // one, so with 4 characters and i = 5 index 1 is used again.
            c = k < chars.size() ? k : i % static_cast<unsigned>(chars.size());
        }
        result.push_back(chars[c]);
        // The slot comes from the index actually used, so a fallback character brings its own
        // slot.
        slots.push_back(slotOf(c));
    }
    if(tooShort)
    {
        logCritical("RacingGridGeneration::generate", "\"available characters\" holds " +
            std::to_string(chars.size()) + " characters, fewer than the grid tables name");
    }

    // Each taken name replaces only its first occurrence in the grid.
    for(const std::string& taken : takenCharacters)
    {
        const auto found = std::find(result.begin(), result.end(), taken);
        if(found == result.end())
            continue;
        // Not another taken character either: with several players (a networked
        // race) an opponent would otherwise drive as one of them.
        const auto isFree = [&](unsigned c) {
            return c < chars.size() && !contains(takenCharacters, chars[c]) && !contains(result, chars[c]);
        };
        // The strength list's order is tried first, so a character of the same strength takes the
        // place when one is free.
        auto replacement = std::find_if(list.begin(), list.end(), isFree);
        unsigned c = replacement != list.end() ? *replacement : 0;
        // A catalogue too short for the list may still have a free character elsewhere.
        if(replacement == list.end())
        {
            // Scans the catalogue from index 0; when nothing is free, the taken character stays in
            // the grid.
            while(c < chars.size() && !isFree(c))
                ++c;
            if(c >= chars.size())
                continue;
        }
        *found = chars[c];
        // The slot at the same position as the replaced name is updated to match.
        slots[found - result.begin()] = slotOf(c);
    }
    return result;
}
