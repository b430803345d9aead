// The lap-line reader: both header versions and every way a file can be
// unusable (refused without reading the next file of the archive), the sort and
// reversal into driving order, the luge's one checkpoint, the built-in lines,
// every car getting the line, and the debug drawing.
#include "formats/LLTLoader.h"
#include "state/FileView.h"
#include "support/DebugScene.h"
#include "support/TrackFixture.h"
#include "vehicles/KWAICar.h"
#include "vehicles/KWMultiplayerCar.h"
#include "vehicles/KWPlayerCar.h"
#include "writers/TrackFilesWriter.h"

#include <OgreEntity.h>
#include <OgreManualObject.h>
#include <OgreSceneManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace
{
    using TrackFilesWriter::LapLineFile;
    using TrackFilesWriter::LapPoint;

    // Builds a writer-side record at height 1 whose direction points along +z, so a read-back
    // shows directly whether z and the direction's z come back negated. The checkpoint word and
    // index default to 0, which is not a checkpoint.
    LapPoint lapPoint(float key, float x, float z, uint32_t checkpointWord = 0, uint32_t index = 0)
    {
        LapPoint p;
        p.key = key;
        p.position = {x, 1.0f, z};
        p.direction = {0.0f, 0.0f, 1.0f};
        p.checkpointWord = checkpointWord;
        p.index = index;
        return p;
    }

    // A square of four points, 100 apart, the start first.
    LapLineFile square(uint32_t version = 0)
    {
        // The start point holds key 1.0 and the others 0.25, 0.5 and 0.75. Points 0 and 2 carry
        // checkpoint word 1, so a correct read marks exactly those two as checkpoints.
        LapLineFile file;
        file.version = version;
        file.points = {lapPoint(1.0f, 0, 0, 1), lapPoint(0.25f, 0, 100), lapPoint(0.5f, 100, 100, 1),
                       lapPoint(0.75f, 100, 0)};
        return file;
    }

    // Returns whatever readPoints left in the vector. The refusal cases below count on an unusable
    // file leaving it empty.
    std::vector<TrackPoint> read(const std::string& bytes)
    {
        FileView view(bytes, "laptrack.lpf");
        std::vector<TrackPoint> points;
        LLTLoader::readPoints(view, points);
        return points;
    }

    // Sets only the key, the checkpoint flag and x. The makeLapLine tests use x to follow each
    // point through the sort and reversal.
    TrackPoint point(float key, bool checkpoint, float x)
    {
        TrackPoint p;
        p.key = key;
        p.checkpoint = checkpoint;
        p.x = x;
        return p;
    }
}

TEST(LLTLoaderTest, ReadsBothVersionsInSceneCoordinates)
{
    // Header versions 0 and 1 must give the same points, so every expectation below is checked
    // under both.
    for(uint32_t version : {0u, 1u})
    {
        SCOPED_TRACE(version);
        LapLineFile file = square(version);
        file.points[1].index = 7;
        file.points[1].direction = {0.6f, 0.0f, 0.8f};
        // Only a word of exactly 1 makes a checkpoint.
        file.points[3].checkpointWord = 2;
        // Writes the file to bytes and reads it back, so writer and reader must agree on the
        // layout.
        const std::vector<TrackPoint> points = read(TrackFilesWriter::lapLine(file));
        ASSERT_EQ(points.size(), 4u);
        // A stored z of 100 comes back as -100 and the stored direction (0.6, 0, 0.8) as (0.6, ?,
        // -0.8). Only z is negated, and y keeps its stored 1.
        EXPECT_FLOAT_EQ(points[1].z, -100.0f);
        EXPECT_FLOAT_EQ(points[1].y, 1.0f);
        EXPECT_FLOAT_EQ(points[1].key, 0.25f);
        EXPECT_EQ(points[1].index, 7u);
        EXPECT_FLOAT_EQ(points[1].dirX, 0.6f);
        EXPECT_FLOAT_EQ(points[1].dirZ, -0.8f);
        EXPECT_TRUE(points[0].checkpoint);
        EXPECT_FALSE(points[1].checkpoint);
        EXPECT_TRUE(points[2].checkpoint);
        EXPECT_FALSE(points[3].checkpoint);
    }
}

TEST(LLTLoaderTest, RefusesFilesItCannotUse)
{
    const std::string good = TrackFilesWriter::lapLine(square());
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* logged;
    };
    // Each broken file starts from the good square and changes one header field. Every other byte
    // stays valid, so the logged reason can only come from that field.
    LapLineFile version2 = square(), badMagic = square(), empty = square(), oversized = square(), negative = square();
    version2.version = 2;
    badMagic.magic = std::string("LLTINFX", 8);
    empty.count = 0;
    oversized.count = 5;
    // The count is logged as the unsigned 4294967295, so an all-ones word must not be taken for a
    // negative or small number.
    negative.count = 0xFFFFFFFFu;
    std::string notANumber = good;
    const float nan = std::nanf("");
    // The offset is 24 + 40 * 2 + 4 = 108, which the test takes as four bytes into the third
    // record. The log is expected to name it as point 2, counted from zero.
    std::memcpy(&notANumber[24 + 40 * 2 + 4], &nan, 4);
    const Case cases[] = {
        {"version 2", TrackFilesWriter::lapLine(version2), "unknown version 2"},
        {"wrong magic", TrackFilesWriter::lapLine(badMagic), "no LLTINFO mark"},
        {"count 0", TrackFilesWriter::lapLine(empty), "holds no points"},
        {"count above the records", TrackFilesWriter::lapLine(oversized), "promises 5 points but holds 4"},
        {"negative count", TrackFilesWriter::lapLine(negative), "promises 4294967295 points"},
        {"cut inside a record", good.substr(0, good.size() - 1), "promises 4 points but holds 3"},
        {"cut inside the header", good.substr(0, 10), "ends inside its header"},
        {"empty file", "", "ends inside its header"},
        {"a position that is not a number", notANumber, "point 2 that is not a number"},
    };
    // Each case must give no points, exactly one critical log line, and that line must hold the
    // case's reason. On failure the last logged line is printed to show what was said instead.
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_TRUE(read(c.bytes).empty());
        EXPECT_EQ(log.criticalCount(), 1u);
        EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines().back());
    }
}

TEST(LLTLoaderTest, ShortFileDoesNotReadTheNextFile)
{
    // The file promises a fourth record; the archive's next file would supply one.
    LapLineFile file = square();
    // The header promises 4 records while only 3 are written. The 40 bytes of the archive's
    // following file would be enough to complete a fourth record if the reader ran on past its own
    // file.
    file.count = 4;
    file.points.pop_back();
    TrackFixture track;
    track.addFile("desert track", "graphst", "laptrack.lpf", TrackFilesWriter::lapLine(file));
    track.addFile("desert track", "graphst", "next.bin", std::string(40, '\x01'));
    GameState& state = track.open();
    LapLineLists line;
    // readLapLine still returns true for a file that is present, yet the line it fills stays
    // empty.
    ASSERT_TRUE(LLTLoader().readLapLine(state, line));
    EXPECT_TRUE(line.mPositions.empty());
    EXPECT_TRUE(track.log.contains("promises 4 points but holds 3"));
}

TEST(LLTLoaderTest, SortsThenTurnsIntoDrivingOrder)
{
    // A first, then keys 0.2, 0.6, 0.4: A, the 0.6 point, the 0.4 point, the 0.2
    // point, with A's key as read and the others counted from the start.
    LapLineLists line;
    // The input is A at key 0.9, then 0.2, 0.6 and 0.4. The rest sort to 0.2, 0.4, 0.6 and reverse
    // to 0.6, 0.4, 0.2, so the x order becomes 1, 3, 4, 2.
    LLTLoader::makeLapLine({point(0.9f, true, 1), point(0.2f, false, 2), point(0.6f, true, 3), point(0.4f, false, 4)},
                           false, line);
    ASSERT_EQ(line.mPositions.size(), 4u);
    const float xs[] = {1, 3, 4, 2};
    // After the start, each key becomes 1 minus the read key: 1 - 0.6 = 0.4, 1 - 0.4 = 0.6 and 1 -
    // 0.2 = 0.8. A keeps its 0.9.
    const float keys[] = {0.9f, 0.4f, 0.6f, 0.8f};
    // The checkpoint flags travel with their points. A and the 0.6 point were checkpoints, and the
    // other two were not.
    const bool checkpoints[] = {true, true, false, false};
    for(size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(line.mPositions[i].x, xs[i]);
        EXPECT_FLOAT_EQ(line.mKeys[i], keys[i]);
        EXPECT_EQ(line.mCheckpoints[i], checkpoints[i]);
    }

    // One point: nothing to sort or turn round.
    LLTLoader::makeLapLine({point(0.3f, true, 1)}, false, line);
    // A single point keeps its key as read and is not turned into 1 minus the key.
    ASSERT_EQ(line.mKeys.size(), 1u);
    EXPECT_FLOAT_EQ(line.mKeys[0], 0.3f);
}

TEST(LLTLoaderTest, LugeKeepsOnlyEntry133)
{
    // Every input point is a checkpoint, yet in luge mode only output entry 133 may stay one. With
    // 133 or 10 points there is no entry 133, so no checkpoint remains.
    for(size_t count : {300u, 134u, 133u, 10u})
    {
        SCOPED_TRACE(count);
        std::vector<TrackPoint> points;
        for(size_t i = 0; i < count; ++i)
            points.push_back(point(i == 0 ? 1.0f : static_cast<float>(i) / count, true, static_cast<float>(i)));
        LapLineLists line;
        LLTLoader::makeLapLine(points, true, line);
        ASSERT_EQ(line.mCheckpoints.size(), count);
        for(size_t i = 0; i < count; ++i)
            EXPECT_EQ(line.mCheckpoints[i], i == 133) << i;
    }
}

TEST(LLTLoaderTest, EveryCarGetsTheLine)
{
    TrackFixture track;
    track.addFile("desert track", "graphst", "laptrack.lpf", TrackFilesWriter::lapLine(square()));
    GameState& state = track.open();
    // Loads with no scene manager and the debug drawing off.
    LLTLoader().load(state, nullptr, false);

    // Gathers the lap tracker of each AI car, each multiplayer AI car, each multiplayer human car
    // and the player car. Every one must get the four-point circuit.
    std::vector<const LapUtils*> trackers;
    for(unsigned int i = 0; i < GameState::AICarCount; ++i)
    {
        trackers.push_back(&state.getAICar(i).getLapUtils());
        trackers.push_back(&state.getMultiplayerCarAI(i).getLapUtils());
        trackers.push_back(&state.getMultiplayerCarHuman(i).getLapUtils());
    }
    trackers.push_back(&state.getPlayerCar().getLapUtils());
    for(const LapUtils* lap : trackers)
    {
        EXPECT_EQ(lap->getSegmentCount(), 4u);
        EXPECT_FALSE(lap->isPointToPoint());
    }
    // Without a scene manager, no debug object is made.
    EXPECT_EQ(state.mLLTDebugObject, nullptr);
    // The only critical lines allowed are the "no stream" ones, which the test leaves to other
    // files missing from the fixture track.
    EXPECT_EQ(track.log.criticalCount(), track.log.count("no stream"));
}

TEST(LLTLoaderTest, BuiltInLinesReplaceAFileThatExists)
{
    struct Case
    {
        const char* track;
        const std::vector<TrackPoint>& builtIn;
        bool pointToPoint;
    } cases[] = {
        {"mineshaft", LLTLoader::getMineshaftLine(), false},
        {"luge track", LLTLoader::getLugeLine(), true},
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.track);
        // Even a file the game cannot read: only its presence counts.
        LapLineFile file = square();
        // Version 7 is refused by readPoints. On these two tracks the built-in line is used
        // anyway, because only the file's presence is checked.
        file.version = 7;
        TrackFixture track;
        track.addFile(c.track, "graphst", "laptrack.lpf", TrackFilesWriter::lapLine(file));
        GameState& state = track.open(c.track);

        LapLineLists line;
        ASSERT_TRUE(LLTLoader().readLapLine(state, line));
        const size_t n = c.builtIn.size();
        ASSERT_EQ(line.mPositions.size(), n);
        EXPECT_FLOAT_EQ(line.mPositions[0].x, c.builtIn[0].x);
        // The start keeps key 1.0. Each later entry gets 1 minus the key of the table row it came
        // from.
        EXPECT_FLOAT_EQ(line.mKeys[0], 1.0f);
        // The table's last row is driven first after the start.
        EXPECT_FLOAT_EQ(line.mPositions[1].z, c.builtIn[n - 1].z);
        // For the last table row this is 1 - builtIn[n - 1].key.
        EXPECT_FLOAT_EQ(line.mKeys[1], 1.0f - c.builtIn[n - 1].key);
        if(c.pointToPoint)
        {
            // The luge counts entry 133 only: its table's row 126, once turned round.
            EXPECT_FALSE(line.mCheckpoints[0]);
            EXPECT_TRUE(line.mCheckpoints[133]);
            EXPECT_EQ(std::count(line.mCheckpoints.begin(), line.mCheckpoints.end(), true), 1);
            // After the start, entry i holds row n - i. With the luge's 259 rows, entry 133 holds
            // row 259 - 133 = 126.
            EXPECT_FLOAT_EQ(line.mPositions[133].z, c.builtIn[126].z);
        }
        else
            EXPECT_TRUE(line.mCheckpoints[0]);

        // load installs the built-in line. The player car gets all n segments, and it is
        // point-to-point only on the luge track.
        LLTLoader().load(state, nullptr, false);
        EXPECT_EQ(state.getPlayerCar().getLapUtils().getSegmentCount(), n);
        EXPECT_EQ(state.getPlayerCar().getLapUtils().isPointToPoint(), c.pointToPoint);
    }
}

TEST(LLTLoaderTest, BuiltInLinesFollowTheirRules)
{
    struct Range
    {
        float low, high;
    };
    struct Case
    {
        const char* name;
        const std::vector<TrackPoint>& rows;
        size_t count;
        std::set<size_t> checkpointRows;
        Range x, y, z, segment;
    } cases[] = {
        {"mineshaft", LLTLoader::getMineshaftLine(), 128, {0, 73, 125},
         {-2690.8f, 98.9f}, {-400.6f, 65.8f}, {-610.8f, 1932.8f}, {48.2f, 149.6f}},
        {"luge", LLTLoader::getLugeLine(), 259, {0, 134, 195},
         {-6777.2f, 813.3f}, {-4325.2f, 225.8f}, {-5759.2f, 3356.7f}, {76.6f, 149.1f}},
    };
    // Landmark values are given to a tenth, keys to about six places.
    const float near = 0.051f;
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<TrackPoint>& rows = c.rows;
        ASSERT_EQ(rows.size(), c.count);
        const size_t n = rows.size();
        // Reads a row's position as a vector, so distances between rows can be measured.
        auto at = [&](size_t r) { return Ogre::Vector3(rows[r].x, rows[r].y, rows[r].z); };

        std::vector<float> lengths;
        float total = 0.0f;
        for(size_t r = 0; r < n; ++r)
        {
            // Each segment runs from row r to row r + 1, and the last one wraps back to row 0, so
            // the total is the length of the closed loop.
            lengths.push_back(at(r).distance(at((r + 1) % n)));
            total += lengths.back();
        }

        Range seenX{rows[0].x, rows[0].x}, seenY{rows[0].y, rows[0].y}, seenZ{rows[0].z, rows[0].z};
        Range seenSegment{lengths[0], lengths[0]};
        std::set<uint32_t> indices;
        float along = 0.0f;
        for(size_t r = 0; r < n; ++r)
        {
            SCOPED_TRACE(r);
            // Only the listed rows may be checkpoints: rows 0, 73 and 125 on the mineshaft, and
            // rows 0, 134 and 195 on the luge.
            EXPECT_EQ(rows[r].checkpoint, c.checkpointRows.count(r) == 1);
            // Row 0 holds 1.0. Every other row holds the distance driven from row 0 up to it,
            // divided by the loop length.
            EXPECT_NEAR(rows[r].key, r == 0 ? 1.0f : along / total, 2e-5f);
            EXPECT_NEAR(Ogre::Vector3(rows[r].dirX, rows[r].dirY, rows[r].dirZ).length(), 1.0f, 1e-4f);
            EXPECT_LT(rows[r].index, n);
            // The indices must all be below n and never repeat, so together they use each of 0 to
            // n - 1 exactly once.
            EXPECT_TRUE(indices.insert(rows[r].index).second);
            seenX = {std::min(seenX.low, rows[r].x), std::max(seenX.high, rows[r].x)};
            seenY = {std::min(seenY.low, rows[r].y), std::max(seenY.high, rows[r].y)};
            seenZ = {std::min(seenZ.low, rows[r].z), std::max(seenZ.high, rows[r].z)};
            seenSegment = {std::min(seenSegment.low, lengths[r]), std::max(seenSegment.high, lengths[r])};
            along += lengths[r];
        }
        const std::pair<Range, Range> ranges[] = {{seenX, c.x}, {seenY, c.y}, {seenZ, c.z}, {seenSegment, c.segment}};
        for(const auto& [seen, expected] : ranges)
        {
            EXPECT_NEAR(seen.low, expected.low, near);
            EXPECT_NEAR(seen.high, expected.high, near);
        }
    }
}

TEST(LLTLoaderTest, WithoutTheFileNothingChanges)
{
    for(const char* trackName : {"desert track", "mineshaft", "luge track"})
    {
        SCOPED_TRACE(trackName);
        TrackFixture track;
        GameState& state = track.open(trackName);
        LapLineLists line;
        // Gives the player car a three-point line first. load must leave it in place when the
        // track has no lap-line file.
        LLTLoader::makeLapLine({point(1, true, 0), point(0.5f, false, 10), point(0.7f, false, 20)}, false, line);
        state.getPlayerCar().getLapUtils().setData(line.mPositions, line.mDirections, line.mKeys, line.mCheckpoints,
                                                   nullptr, false, false);
        int marker = 0;
        // Points the debug object at a local int purely as a marker. It is compared against, never
        // used as an object.
        state.mLLTDebugObject = reinterpret_cast<Ogre::ManualObject*>(&marker);

        LLTLoader().load(state, nullptr, false);
        EXPECT_EQ(state.getPlayerCar().getLapUtils().getSegmentCount(), 3u);
        EXPECT_EQ(state.mLLTDebugObject, reinterpret_cast<Ogre::ManualObject*>(&marker));
        // Cleared before the state goes away, because it does not point at a real object.
        state.mLLTDebugObject = nullptr;
    }
}

TEST(LLTLoaderTest, DebugDrawing)
{
    TrackFixture track;
    track.addFile("desert track", "graphst", "laptrack.lpf", TrackFilesWriter::lapLine(square()));
    GameState& state = track.open();

    {
        DebugScene scene;
        // With a scene but the debug flag off, nothing is drawn and no objects or entities are
        // created.
        LLTLoader().load(state, scene.get(), false);
        EXPECT_EQ(state.mLLTDebugObject, nullptr);
        EXPECT_EQ(scene.countManualObjects(), 0u);
        EXPECT_EQ(scene.countEntities(), 0u);
    }

    DebugScene scene;
    // With the flag on, a hidden object named "llt" is made, hung from a node called "node_llt".
    LLTLoader().load(state, scene.get(), true);
    ASSERT_NE(state.mLLTDebugObject, nullptr);
    EXPECT_EQ(state.mLLTDebugObject->getName(), "llt");
    EXPECT_FALSE(state.mLLTDebugObject->getVisible());
    EXPECT_TRUE(scene.hasNode("node_llt"));
    // Two checkpoints take names 1 and 2 (spheres), the four direction lines 3 to 6.
    EXPECT_EQ(scene.get()->getEntity("Scene/Node/LLT/Name1")->getParentSceneNode()->getName(), "Scene/Node/LLT/Name1");
    EXPECT_TRUE(scene.get()->hasEntity("Scene/Node/LLT/Name2"));
    for(int i = 3; i <= 6; ++i)
        EXPECT_TRUE(scene.get()->hasManualObject("Scene/Node/LLT/Name" + std::to_string(i))) << i;
    EXPECT_FALSE(scene.get()->hasManualObject("Scene/Node/LLT/Name7"));
    // Five manual objects: "llt" itself plus the four direction lines.
    EXPECT_EQ(scene.countManualObjects(), 5u);
    // The engine's materials, found under their own names.
    EXPECT_FALSE(track.log.contains("Can't assign material"));
    // Cleared before the scene goes out of scope, so the state keeps no pointer to an object the
    // scene made.
    state.mLLTDebugObject = nullptr;
}
