// The terrain table: the order from the first line (ids listed twice, missing or
// out of range), sounds in their low 8 bits, the float lines, ids always the
// record's place, and files that end early or are missing.
#include "formats/TerrainLoader.h"
#include "state/FileView.h"
#include "support/LogCapture.h"
#include "support/TrackFixture.h"
#include "writers/TrackFilesWriter.h"

#include <gtest/gtest.h>

namespace
{
    TrackFilesWriter::TerrainTable ascendingIds()
    {
        TrackFilesWriter::TerrainTable table;
        for(int i = 0; i < 16; ++i)
            table.ids[i] = i;
        return table;
    }

    std::vector<TerrainData> load(const std::string& text)
    {
        FileView view(text, "terrain.txt");
        TerrainLoader loader;
        loader.load(view);
        return loader.getTerrainData();
    }
}

TEST(TerrainLoaderTest, OrderComesFromTheFirstLine)
{
    struct Case
    {
        const char* name;
        std::array<int, 16> ids;
        std::array<int, 16> order;  // expected order of records 0 to 15
        size_t critical;
    } cases[] = {
        {"0 up to 15", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 0},
        {"15 down to 0", {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 0},
        // Id 3 twice keeps its last place; the missing 4 keeps 255.
        {"3 twice", {0, 1, 2, 3, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         {15, 14, 13, 11, 255, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 0},
        // Ids the table does not have name nothing and are reported.
        {"16 and -1", {16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, -1},
         {255, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 255}, 2},
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        TrackFilesWriter::TerrainTable table = ascendingIds();
        table.ids = c.ids;
        const std::vector<TerrainData> records = load(TrackFilesWriter::terrainText(table));
        ASSERT_EQ(records.size(), 16u);
        for(unsigned int i = 0; i < 16; ++i)
        {
            EXPECT_EQ(records[i].mOrder, c.order[i]) << i;
            EXPECT_EQ(records[i].mId, i);
        }
        EXPECT_EQ(log.criticalCount(), c.critical);
    }
}

TEST(TerrainLoaderTest, SoundsAndValuesPerRecord)
{
    TrackFilesWriter::TerrainTable table = ascendingIds();
    table.surfaceSounds[2] = 7;
    table.crashSounds[2] = 5;
    table.soundFlags[2] = 0;
    table.surfaceSounds[3] = 256 + 4;  // only the low 8 bits count
    table.values[5] = {0.5f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    const std::vector<TerrainData> records = load(TrackFilesWriter::terrainText(table));
    ASSERT_EQ(records.size(), 16u);
    EXPECT_EQ(records[2].mSurfaceSound, 7);
    EXPECT_EQ(records[2].mCrashSound, 5);
    EXPECT_EQ(records[2].mSurfaceSoundFlag, 0);
    EXPECT_EQ(records[3].mSurfaceSound, 4);
    const float expected[6] = {0.5f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    for(int v = 0; v < 6; ++v)
        EXPECT_FLOAT_EQ(records[5].mValues[v], expected[v]) << v;

    // The separators are part of the form: "1;2;3,4,5,6" and nothing else.
    const std::vector<TerrainData> shortLine = load(
        "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15\n0\n0\n0\n7;8\n" + std::string(15, '\n'));
    ASSERT_EQ(shortLine.size(), 16u);
    EXPECT_FLOAT_EQ(shortLine[0].mValues[1], 8.0f);
    EXPECT_FLOAT_EQ(shortLine[0].mValues[2], 0.0f);
    EXPECT_EQ(shortLine[1].mSurfaceSound, 0);
}

TEST(TerrainLoaderTest, FileThatEndsEarlyIsNotUsed)
{
    const std::string whole = TrackFilesWriter::terrainText(ascendingIds());
    // Drop the last line (and its line end): 19 lines of 20.
    const std::string cut = whole.substr(0, whole.rfind('\n', whole.size() - 2) + 1);
    for(const std::string& text : {cut, std::string()})
    {
        LogCapture log;
        EXPECT_TRUE(load(text).empty());
        EXPECT_EQ(log.criticalCount(), 1u);
    }
}

TEST(TerrainLoaderTest, ReadsTheTracksFileOrKeepsTheTable)
{
    TrackFixture track;
    TrackFilesWriter::TerrainTable table = ascendingIds();
    table.crashSounds[0] = 3;
    track.addFile("desert track", "graphst", "terrain.txt", TrackFilesWriter::terrainText(table));
    GameState& state = track.open();
    TerrainLoader loader;
    loader.load(state);
    ASSERT_EQ(loader.getTerrainData().size(), 16u);
    EXPECT_EQ(loader.getTerrainData()[0].mCrashSound, 3);

    // Another track without the file leaves the loader's table as it was.
    state.setRaceParameters("dam", Novice);
    loader.load(state);
    EXPECT_EQ(loader.getTerrainData().size(), 16u);
    EXPECT_TRUE(TerrainLoader().getTerrainData().empty());
}
