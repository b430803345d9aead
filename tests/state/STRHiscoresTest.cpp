// Offering laps to a track's hiscore table, damaged tables included, and the
// player's table replacing the older game's.
#include "state/STRHiscores.h"
#include "state/STRLoader.h"
#include "support/LogCapture.h"
#include "support/SettingsFixture.h"
#include "writers/UserFilesWriter.h"

#include <gtest/gtest.h>

namespace
{
    using Entries = std::vector<UserFilesWriter::HiscoreEntry>;

    // Names, lap times and characters, with the times already ascending: 40, 45.5, 50.
    const Entries threeEntries = {{"Ada", "40", "frantic"}, {"Bram", "45.5", "cyber"}, {"Cleo", "50", "zig"}};

    // One track's four parallel lists, compared all at once by operator== when a saved table is
    // checked against a reread one.
    struct Table
    {
        std::vector<std::string> names, times, characters, markers;
        bool operator==(const Table& o) const
        {
            return names == o.names && times == o.times && characters == o.characters && markers == o.markers;
        }
    };

    Table tableOf(const STRHiscores& h, const std::string& track)
    {
        // A track's table lives in the section named after the track plus " parameters".
        const std::string s = track + " parameters";
        return {h.getArrayValue(s, "names"), h.getArrayValue(s, "lap times"), h.getArrayValue(s, "characters"),
                h.getArrayValue(s, "4th dimension coefficient")};
    }

    class STRHiscoresTest : public ::testing::Test
    {
    protected:
        // numberOfEntries, when given, is passed to the writer so the table can carry a count that
        // disagrees with its lists.
        void load(const Entries& entries, std::optional<int> numberOfEntries = std::nullopt)
        {
            IniText ini;
            UserFilesWriter::addHiscoreTable(ini, "desert track", entries, numberOfEntries);
            fixture.pack("data/gamestructure", "hiscores.str", ini.str());
            // Lines logged while parsing go into this capture and are not checked.
            LogCapture quiet;
            // The table is packed into the archive as data/gamestructure/hiscores.str and parsed
            // together with the directory path.
            hiscores.parse(fixture.archive(), fixture.dir().path());
        }
        SettingsFixture fixture;
        STRHiscores hiscores;
    };
}

TEST_F(STRHiscoresTest, InsertsALapWhereItBelongs)
{
    const struct
    {
        const char* what;
        float time;
        bool newBest;
        std::vector<std::string> names;
        std::vector<std::string> times;
    } cases[] = {
        {"better than all", 39.5f, true, {"Me", "Ada", "Bram"}, {"39.5", "40", "45.5"}},
        {"equal goes below", 45.5f, false, {"Ada", "Bram", "Me"}, {"40", "45.5", "45.5"}},
        {"middle", 42.25f, false, {"Ada", "Me", "Bram"}, {"40", "42.25", "45.5"}},
        {"slower than all", 51.0f, false, {"Ada", "Bram", "Cleo"}, {"40", "45.5", "50"}},
        {"not a number", std::nanf(""), false, {"Ada", "Bram", "Cleo"}, {"40", "45.5", "50"}},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        load(threeEntries);
        EXPECT_EQ(c.newBest, hiscores.updateTrackTime("desert track", "frantic", "Me", c.time));
        const Table t = tableOf(hiscores, "desert track");
        EXPECT_EQ(c.names, t.names);
        EXPECT_EQ(c.times, t.times);
        EXPECT_EQ(3u, t.characters.size()) << "the lists keep their length";
        // Number of Entries stays 3 after every insertion.
        EXPECT_EQ(3, hiscores.getIntValue("desert track parameters", "Number of Entries"));
    }
}

TEST_F(STRHiscoresTest, DamagedOrMissingTablesStayWithinTheirLists)
{
    const struct
    {
        const char* what;
        Entries entries;
        int numberOfEntries;
        float time;
        bool newBest;
        std::vector<std::string> names;
    } cases[] = {
        {"no table at all", {}, 0, 1.0f, false, {}},
        {"count above the lists", threeEntries, 10, 60.0f, false, {"Ada", "Bram", "Cleo"}},
        {"count above the lists, better lap", threeEntries, 10, 41.0f, false, {"Ada", "Me", "Bram"}},
        {"negative count", threeEntries, -3, 1.0f, false, {"Ada", "Bram", "Cleo"}},
        {"unreadable stored time", {{"Ada", "40", "a"}, {"Bad", "fast", "b"}}, 2, 99.0f, false, {"Ada", "Me"}},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        load(c.entries, c.numberOfEntries);
        EXPECT_EQ(c.newBest, hiscores.updateTrackTime("desert track", "frantic", "Me", c.time));
        EXPECT_EQ(c.names, tableOf(hiscores, "desert track").names);
    }
    load(threeEntries);
    // A track with no table takes no lap and reports no new best.
    EXPECT_FALSE(hiscores.updateTrackTime("other track", "frantic", "Me", 1.0f));
}

TEST_F(STRHiscoresTest, HostileNamesBecomePlainListItems)
{
    load(threeEntries);
    // The character and the name are stripped of commas, braces, brackets and "=" before they
    // become list items, so neither can add an item or break the list.
    EXPECT_TRUE(hiscores.updateTrackTime("desert track", "fran,tic", "M{e},=[x]", 1.0f));
    const Table t = tableOf(hiscores, "desert track");
    EXPECT_EQ((std::vector<std::string>{"Mex", "Ada", "Bram"}), t.names);
    EXPECT_EQ("frantic", t.characters[0]);
    // The new row's "4th dimension coefficient" is set to "1".
    EXPECT_EQ("1", t.markers[0]);
}

TEST_F(STRHiscoresTest, PlayersFileReplacesTheDefaultsAndIsSaved)
{
    load(threeEntries);
    EXPECT_TRUE(hiscores.updateTrackTime("desert track", "frantic", "Me", 10.0f));
    // Saves the player's hiscores.str into the directory. parse then prefers it over the table
    // packed in the archive.
    hiscores.save(fixture.dir().path());
    ASSERT_TRUE(hiscores.lastWriteOk);

    STRHiscores reread;
    reread.parse(fixture.archive(), fixture.dir().path());
    EXPECT_EQ(tableOf(hiscores, "desert track"), tableOf(reread, "desert track"));
    // The saved file is scrambled, so it is decoded before searching. Times are written without
    // trailing zeros, e.g. 10 rather than 10.0.
    EXPECT_NE(std::string::npos,
              STRLoader().decode(fixture.dir().read("hiscores.str")).find("lap times = {10,40,45.5}\r\n"));
}

TEST_F(STRHiscoresTest, RemoveKeepsListLengths)
{
    load(threeEntries);
    hiscores.remove("desert track", 0);
    // Removing row 0 moves each later row up one place and repeats the last row, so every list
    // keeps three items.
    EXPECT_EQ((std::vector<std::string>{"Bram", "Cleo", "Cleo"}), tableOf(hiscores, "desert track").names);
    // Index 3 is past the last row and changes nothing.
    hiscores.remove("desert track", 3);
    EXPECT_EQ((std::vector<std::string>{"Bram", "Cleo", "Cleo"}), tableOf(hiscores, "desert track").names);
}
