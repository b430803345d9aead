// The opponent grid: which characters race for each strength and count, their
// path slots, the replacement of taken characters, and catalogues too short for
// the fixed tables. Character ids are the sample world's, index i of its list.
#include "rules/RacingGridGeneration.h"
#include "support/RaceState.h"

#include "SampleWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{
    // Maps a position in the sample world's character list to its id, so expected grids can be
    // written as short index lists.
    std::string character(unsigned index)
    {
        return SampleWorld::characters()[index].id;
    }

    // Keeps the order of the indexes, because grids are compared position by position, not as
    // sets.
    std::vector<std::string> characters(const std::vector<unsigned>& indexes)
    {
        std::vector<std::string> ids;
        for(const unsigned i : indexes)
            ids.push_back(character(i));
        return ids;
    }

    // The inverse of character(): the position of the first character with this id. An id not in
    // the list gives the list's size.
    unsigned indexOf(const std::string& id)
    {
        const auto& all = SampleWorld::characters();
        return static_cast<unsigned>(
            std::find_if(all.begin(), all.end(), [&id](const SampleWorld::Character& c) { return c.id == id; }) -
            all.begin());
    }

    // The two outputs of one generate call: the opponents' ids and, at the same positions, their
    // path slots.
    struct Grid
    {
        std::vector<std::string> characters;
        std::vector<unsigned> slots;
    };

    // Sets the strength and opponent count on the state before each call, so one RaceState can
    // serve every case of a loop. Nothing is taken unless the caller says so.
    Grid generate(RaceState& race, AIStrength strength, unsigned count, const std::vector<std::string>& taken = {})
    {
        race.state.mAIStrength = strength;
        race.state.setAICountInRace(count);
        Grid grid;
        // The two 99s show that old contents are dropped. A count of 0 must still end with no
        // slots, and Novice 3 must end with exactly {0, 4, 6}.
        grid.slots = {99, 99};  // generate starts from an empty list
        grid.characters = RacingGridGeneration().generate(race.state, taken, grid.slots);
        return grid;
    }
}

TEST(RacingGridGenerationTest, Tables)
{
    const RacingGridGeneration grid;
    // Every pick table names count distinct positions of a 12-entry list, ascending.
    for(unsigned count = 0; count <= 13; ++count)
    {
        SCOPED_TRACE(count);
        for(const auto& picks : {grid.getLinearIndexes(count), grid.getLinearInsaneIndexes(count)})
        {
            // Counts 3 to 11 give that many picks. Every other count checked here (0, 1, 2, 12 and
            // 13) gives all twelve positions.
            EXPECT_EQ(count >= 3 && count <= 11 ? count : 12u, picks.size());
            EXPECT_TRUE(std::is_sorted(picks.begin(), picks.end()));
            // On a sorted list a repeat can only sit next to its twin, so finding no adjacent pair
            // means every pick is distinct.
            EXPECT_EQ(picks.end(), std::adjacent_find(picks.begin(), picks.end()));
            // The list is sorted, so back() is the largest pick. Keeping it under 12 keeps every
            // pick inside a 12-entry list.
            EXPECT_LT(picks.back(), 12u);
        }
    }
    // The hard list's characters have twelve different Insane slots.
    std::vector<unsigned> insaneSlots;
    for(const unsigned c : grid.getHardIndexes())
        insaneSlots.push_back(grid.getSlotInsaneIndex(c));
    // Under Insane, the hard list's characters take these slots: each of 0 to 11 exactly once, in
    // the hard list's order.
    EXPECT_EQ((std::vector<unsigned>{6, 7, 4, 3, 8, 2, 9, 1, 5, 0, 10, 11}), insaneSlots);

    // Spot checks of the plain slot table. Indexes 0 to 31 are inside it, and index 32, past its
    // end, gives 0.
    EXPECT_EQ(0u, grid.getSlotIndex(0));
    EXPECT_EQ(9u, grid.getSlotIndex(15));
    EXPECT_EQ(3u, grid.getSlotIndex(16));
    EXPECT_EQ(0u, grid.getSlotIndex(31));
    EXPECT_EQ(0u, grid.getSlotIndex(32)) << "past the table";
    // The Insane table differs from the plain one: index 5 is slot 11 here.
    EXPECT_EQ(0u, grid.getSlotInsaneIndex(4));
    EXPECT_EQ(11u, grid.getSlotInsaneIndex(5));
    EXPECT_EQ(0u, grid.getSlotInsaneIndex(31));
}

TEST(RacingGridGenerationTest, GridsForEveryStrengthAndCount)
{
    RaceState race;
    const RacingGridGeneration tables;
    {
        // Novice, three opponents: characters 0, 9 and 20 in that order, with their plain-table
        // slots.
        const Grid g = generate(race, Novice, 3);
        EXPECT_EQ(characters({0, 9, 20}), g.characters);
        EXPECT_EQ((std::vector<unsigned>{0, 4, 6}), g.slots);
    }
    {
        // Insane, eleven opponents: slots 0 to 10 each appear once. Slot 11 belongs to the hard
        // list's twelfth character, which only enters when it replaces a taken one.
        const Grid g = generate(race, Insane, 11);
        EXPECT_EQ(characters({16, 31, 30, 19, 28, 25, 27, 13, 6, 26, 29}), g.characters);
        EXPECT_EQ((std::vector<unsigned>{10, 0, 5, 1, 9, 2, 8, 3, 4, 7, 6}), g.slots);
    }

    // Each strength with the list its opponents must come from. Strength 7 is none of the named
    // values and is expected to draw from the easy list.
    const struct
    {
        AIStrength strength;
        std::vector<unsigned> list;
    } strengths[] = {{Novice, tables.getEasyIndexes()},
                     {Advanced, tables.getMediumIndexes()},
                     {Expert, tables.getHardIndexes()},
                     {Insane, tables.getHardIndexes()},
                     {static_cast<AIStrength>(7), tables.getEasyIndexes()}};
    for(const auto& s : strengths)
    {
        for(unsigned count = 0; count <= 11; ++count)
        {
            SCOPED_TRACE("strength " + std::to_string(s.strength) + ", " + std::to_string(count) + " opponents");
            const Grid g = generate(race, s.strength, count);
            ASSERT_EQ(count, g.characters.size());
            ASSERT_EQ(count, g.slots.size());
            // The set collapses repeats, so its size equal to count means no character races
            // twice.
            EXPECT_EQ(count, std::set<std::string>(g.characters.begin(), g.characters.end()).size());
            for(unsigned i = 0; i < count; ++i)
            {
                const unsigned index = indexOf(g.characters[i]);
                const auto c = std::find(s.list.begin(), s.list.end(), index);
                ASSERT_NE(s.list.end(), c) << g.characters[i] << " is not on the strength's list";
                // Each slot is looked up by the character's index: the Insane table under Insane,
                // the plain table under every other strength.
                EXPECT_EQ(s.strength == Insane ? tables.getSlotInsaneIndex(*c) : tables.getSlotIndex(*c), g.slots[i]);
            }
            // A second call on the same state must give the same grid, so nothing random or
            // carried over between calls decides it.
            const Grid again = generate(race, s.strength, count);
            EXPECT_EQ(g.characters, again.characters);
            EXPECT_EQ(g.slots, again.slots);
            if(count == 0)
                continue;

            // The player drives the middle opponent's character: only that place
            // changes, to the list's first character not racing yet, with its slot.
            const unsigned k = count / 2;
            const Grid taken = generate(race, s.strength, count, {g.characters[k]});
            ASSERT_EQ(count, taken.characters.size());
            ASSERT_EQ(count, taken.slots.size());
            // The expected replacement is the first list entry not already in the grid. The taken
            // character is in the grid, so it can never be picked.
            const auto free = std::find_if(s.list.begin(), s.list.end(), [&g](unsigned c) {
                return std::find(g.characters.begin(), g.characters.end(), character(c)) == g.characters.end();
            });
            ASSERT_NE(s.list.end(), free);
            const unsigned slot =
                s.strength == Insane ? tables.getSlotInsaneIndex(*free) : tables.getSlotIndex(*free);
            for(unsigned i = 0; i < count; ++i)
            {
                EXPECT_EQ(i == k ? character(*free) : g.characters[i], taken.characters[i]) << i;
                EXPECT_EQ(i == k ? slot : g.slots[i], taken.slots[i]) << i;
            }
        }
    }
}

TEST(RacingGridGenerationTest, TakenCharactersAreReplaced)
{
    RaceState race;
    const struct
    {
        const char* name;
        AIStrength strength;
        unsigned count;
        std::vector<std::string> taken;
        std::vector<unsigned> characters, slots;
    } cases[] = {
        // The easy list begins 8, 20, 10: 20 already races, so 8 takes the place.
        {"player's character", Novice, 3, {character(9)}, {0, 8, 20}, {0, 3, 6}},
        {"not racing", Novice, 3, {character(5)}, {0, 9, 20}, {0, 4, 6}},
        {"two taken", Novice, 3, {character(9), character(0)}, {10, 8, 20}, {7, 3, 6}},
        // A character taken by another player is not given to an opponent either.
        {"the first replacement taken too", Novice, 3, {character(8), character(9)}, {0, 10, 20}, {0, 7, 6}},
        // Insane, eleven racing: only the twelfth character of the hard list is free.
        {"insane, full grid", Insane, 11, {character(6)}, {16, 31, 30, 19, 28, 25, 27, 13, 5, 26, 29},
         {10, 0, 5, 1, 9, 2, 8, 3, 11, 7, 6}},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        race.state.mAIStrength = c.strength;
        race.state.setAICountInRace(c.count);
        // Starts empty, unlike the helper's prefilled slots; the result must be the same either
        // way.
        std::vector<unsigned> slots;
        const auto result = RacingGridGeneration().generate(race.state, c.taken, slots);
        EXPECT_EQ(characters(c.characters), result);
        EXPECT_EQ(c.slots, slots);
    }
}

TEST(RacingGridGenerationTest, CatalogueTooShortForTheTables)
{
    // Ten characters: the easy list's indexes 20, 14, 15, 21 and 22 are beyond it.
    RaceState race("available characters", "{frantic,cyber,radiation,zig,zag,beryl,stig,dodgy,pepper,colonel}");
    for(const AIStrength strength : {Novice, Advanced, Expert, Insane})
    {
        for(unsigned count = 0; count <= 11; ++count)
        {
            SCOPED_TRACE("strength " + std::to_string(strength) + ", " + std::to_string(count) + " opponents");
            // frantic, index 0, is taken in every run, so it must be replaced wherever a free
            // character exists.
            const Grid g = generate(race, strength, count, {"frantic"});
            ASSERT_EQ(count, g.characters.size());
            ASSERT_EQ(count, g.slots.size());
            const std::set<std::string> distinct(g.characters.begin(), g.characters.end());
            // Ten characters allow at most ten distinct ids. From eleven opponents on, a repeat is
            // unavoidable.
            EXPECT_EQ(std::min(count, 10u), distinct.size()) << "no character twice while others are free";
            for(const unsigned slot : g.slots)
                EXPECT_LT(slot, 12u);
            // With ten or more opponents every character is needed, so the taken one may still
            // race.
            if(count < 10)
            {
                EXPECT_EQ(0u, distinct.count("frantic")) << "the taken character is replaced";
            }
        }
    }
    // Table indexes past the catalogue's end must be reported as critical log lines at least once
    // over these runs.
    EXPECT_LT(0u, race.log.criticalCount());

    // Three easy picks: 0 and 9 are there, 20 is not and takes the first free one.
    const Grid g = generate(race, Novice, 3);
    // Index 0 is frantic and index 9 is colonel. Index 20 is missing, so it takes the first
    // character not yet racing, cyber at index 1, with the slot of index 1.
    EXPECT_EQ((std::vector<std::string>{"frantic", "colonel", "cyber"}), g.characters);
    EXPECT_EQ((std::vector<unsigned>{0, 4, 1}), g.slots);

    // An empty catalogue leaves nothing to choose, so asking for five opponents gives empty lists.
    RaceState empty("available characters", "{}");
    EXPECT_TRUE(generate(empty, Expert, 5).characters.empty());
    EXPECT_TRUE(generate(empty, Expert, 5).slots.empty());
}
