// AI path files: the strength folders, the slot file's exact size and its
// perturbed first values, the driving line's order and turned directions, slots
// handed to the cars by their slot numbers, counts a file does not hold, and the
// debug drawing.
#include "formats/AILoader.h"
#include "state/GameState.h"
#include "state/FileView.h"
#include "rules/MinStdRandom.h"
#include "support/DebugScene.h"
#include "support/TrackFixture.h"
#include "vehicles/KWAICar.h"
#include "writers/TrackFilesWriter.h"

#include <OgreSceneManager.h>

#include <gtest/gtest.h>

namespace
{
    using TrackFilesWriter::AIPathFile;
    using TrackFilesWriter::AIPoint;
    using TrackFilesWriter::AISlotFile;

    AISlotFile slotFile(uint32_t slots)
    {
        AISlotFile file;
        for(uint32_t s = 0; s < slots; ++s)
        {
            std::array<float, 39> values{};
            for(size_t v = 0; v < values.size(); ++v)
                values[v] = static_cast<float>(s * 100 + v);
            file.slots.push_back(values);
            // Links within the network, so that a computer car can drive it.
            file.links.push_back({s, (s + 1) % slots, (s + 2) % slots, (s + 3) % slots, (s + 4) % slots, 1});
        }
        for(size_t t = 0; t < 5; ++t)
            for(size_t v = 0; v < 31; ++v)
                file.tables[t][v] = static_cast<float>(t) + 0.01f * static_cast<float>(v);
        file.values = {1.5f, 2.5f, 3.5f};
        return file;
    }

    AIPoint aiPoint(float n)
    {
        return {{n, 0.0f, n}, {1.0f, 2.0f, 3.0f}, {n, 0.5f, 4.0f}};
    }

    AIPathFile pathFile(std::vector<std::vector<AIPoint>> blocks)
    {
        AIPathFile file;
        file.driverMode = 3;
        file.driverParameters = {1, 2, 3, 4, 5, 6, 7};
        file.blocks = std::move(blocks);
        return file;
    }

    std::vector<float> firstCoordinates(const AIWhole& record)
    {
        std::vector<float> xs;
        for(const AIData& p : record.mPoints)
            xs.push_back(p.mPosition.x);
        return xs;
    }

    // What a computer car's driver took of the record it was handed.
    std::vector<float> firstCoordinates(const KWAICar& car)
    {
        std::vector<float> xs;
        for(const AIUtils::SplinePoint& p : car.getAIUtils().getSpline())
            xs.push_back(p.position.x);
        return xs;
    }

    const std::vector<AIUtils::Slot>& slotsOf(const KWAICar& car)
    {
        return car.getAIUtils().getSlots();
    }
}

TEST(AILoaderTest, SlotFileReadsExactlyItsSize)
{
    for(uint32_t n : {0u, 1u, 20u})
    {
        SCOPED_TRACE(n);
        // Bytes after the file's own are left alone.
        const std::string bytes = TrackFilesWriter::aiSlotFile(slotFile(n)) + "tail";
        ASSERT_EQ(bytes.size(), 1328u + 180u * n + 4u);
        FileView view(bytes, "slot0");
        MinStdRandom random(1);
        AIWhole record;
        ASSERT_TRUE(AILoader(random).readSlotFile(view, record));
        EXPECT_EQ(view.tell(), 1328u + 180u * n);
        ASSERT_EQ(record.mSlots.size(), n);
        ASSERT_EQ(record.mLinks.size(), n);
        ASSERT_EQ(record.mTables.size(), 5u);
        EXPECT_EQ(record.mValues, Ogre::Vector3(1.5f, 2.5f, 3.5f));
        EXPECT_FLOAT_EQ(record.mTables[4][30], 4.3f);
        if(n == 0)
            continue;

        // Only the first value of every slot moves, by the generator's next draws.
        MinStdRandom expected(1);
        for(uint32_t s = 0; s < n; ++s)
        {
            EXPECT_FLOAT_EQ(record.mSlots[s][0], static_cast<float>(s * 100) + (2.0f * expected.uniform() - 1.0f)) << s;
            EXPECT_GE(record.mSlots[s][0] - static_cast<float>(s * 100), -1.0f);
            EXPECT_LT(record.mSlots[s][0] - static_cast<float>(s * 100), 1.0f);
            EXPECT_FLOAT_EQ(record.mSlots[s][38], static_cast<float>(s * 100 + 38));
        }
        EXPECT_EQ(record.mLinks[n - 1], (std::vector<uint32_t>{n - 1, 0, 1 % n, 2 % n, 3 % n, 1}));
    }
}

TEST(AILoaderTest, SlotFileCountsTheFileDoesNotHold)
{
    const std::string one = TrackFilesWriter::aiSlotFile(slotFile(1));
    AISlotFile huge = slotFile(1);
    huge.count = 0xFFFFFFFFu;
    const std::string cases[] = {one.substr(0, one.size() - 1), one.substr(0, 20),
                                 TrackFilesWriter::aiSlotFile(huge)};
    for(const std::string& bytes : cases)
    {
        LogCapture log;
        FileView view(bytes, "slot0");
        AIWhole record;
        MinStdRandom random(1);
        EXPECT_FALSE(AILoader(random).readSlotFile(view, record));
        EXPECT_TRUE(record.mSlots.empty());
        EXPECT_EQ(log.criticalCount(), 1u);
    }
}

TEST(AILoaderTest, DrivingLineOrderAndDirections)
{
    // P0, P1, P2, P3 as stored give P0, P3, P2, P1, z negated, directions turned half round.
    FileView view(TrackFilesWriter::aiPathFile(pathFile({{aiPoint(0), aiPoint(1), aiPoint(2), aiPoint(3)}})), "rec0");
    AIWhole record;
    ASSERT_TRUE(AILoader::readPathFile(view, record));
    EXPECT_EQ(firstCoordinates(record), (std::vector<float>{0, 3, 2, 1}));
    EXPECT_EQ(record.mDriverMode, 3u);
    EXPECT_FLOAT_EQ(record.mDriverParameters[6], 7.0f);
    for(const AIData& p : record.mPoints)
    {
        EXPECT_FLOAT_EQ(p.mPosition.z, -p.mPosition.x);
        EXPECT_NEAR(p.mDirection.x, -1.0f, 1e-5f);
        EXPECT_NEAR(p.mDirection.y, 2.0f, 1e-5f);
        EXPECT_NEAR(p.mDirection.z, 3.0f, 1e-5f);
        EXPECT_EQ(p.mWeights, Ogre::Vector3(p.mPosition.x, 0.5f, -4.0f));
    }

    // Each block turns the whole line round behind its first point, and turns
    // the directions of as many points from the front as it brought (the first
    // point's twice in two blocks).
    struct Case
    {
        const char* name;
        std::vector<std::vector<AIPoint>> blocks;
        std::vector<float> order;
        std::vector<bool> turned;
    } cases[] = {
        {"two blocks", {{aiPoint(0), aiPoint(1), aiPoint(2)}, {aiPoint(3), aiPoint(4)}},
         {0, 4, 3, 1, 2}, {false, true, false, true, true}},
        {"an empty block still turns", {{aiPoint(0), aiPoint(1), aiPoint(2)}, {}}, {0, 1, 2}, {true, true, true}},
        {"two points", {{aiPoint(0), aiPoint(1)}}, {0, 1}, {true, true}},
        {"no block", {}, {}, {}},
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FileView blocks(TrackFilesWriter::aiPathFile(pathFile(c.blocks)), "rec0");
        AIWhole r;
        ASSERT_TRUE(AILoader::readPathFile(blocks, r));
        EXPECT_EQ(firstCoordinates(r), c.order);
        for(size_t i = 0; i < r.mPoints.size() && i < c.turned.size(); ++i)
            EXPECT_NEAR(r.mPoints[i].mDirection.x, c.turned[i] ? -1.0f : 1.0f, 1e-5f) << i;
    }
}

TEST(AILoaderTest, DrivingLineFilesThatEndEarly)
{
    AIPathFile open = pathFile({{aiPoint(0), aiPoint(1)}});
    open.endFlag = false;
    const std::string whole = TrackFilesWriter::aiPathFile(pathFile({{aiPoint(0), aiPoint(1)}}));
    std::string hugeCount = whole;
    hugeCount[40] = hugeCount[41] = hugeCount[42] = hugeCount[43] = '\xff';

    // A file may simply end where its closing flag would be.
    FileView ended(TrackFilesWriter::aiPathFile(open), "rec0");
    AIWhole record;
    ASSERT_TRUE(AILoader::readPathFile(ended, record));
    EXPECT_EQ(record.mPoints.size(), 2u);

    struct Case
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"header cut", whole.substr(0, 35)},
        {"flag cut", whole.substr(0, 38)},
        {"count cut", whole.substr(0, 42)},
        {"point cut", whole.substr(0, whole.size() - 5)},
        {"count of 4294967295", hugeCount},
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        FileView view(c.bytes, "rec0");
        AIWhole r;
        EXPECT_FALSE(AILoader::readPathFile(view, r));
        EXPECT_TRUE(r.mPoints.empty());
        EXPECT_EQ(r.mDriverMode, 0u);
        EXPECT_EQ(log.criticalCount(), 1u);
    }
}

TEST(AILoaderTest, StrengthFolders)
{
    const std::pair<int, const char*> cases[] = {{Novice, "chareasy"}, {Advanced, "charmedium"}, {Expert, "charhard"},
                                                 {Insane, "charinsane"}, {4, "chareasy"}, {-1, "chareasy"}};
    for(const auto& c : cases)
        EXPECT_EQ(AILoader::getStrengthFolder(c.first), c.second) << c.first;

    // An Expert race reads "charhard" only.
    TrackFixture track;
    track.addFile("desert track", "ai/charhard", "rec0", TrackFilesWriter::aiPathFile(pathFile({{aiPoint(7)}})));
    track.addFile("desert track", "ai/chareasy", "rec0", TrackFilesWriter::aiPathFile(pathFile({{aiPoint(1)}})));
    GameState& state = track.open("desert track", Expert);
    MinStdRandom random(3);
    const std::vector<AIWhole> records = AILoader(random).readSlots(state, nullptr, false);
    ASSERT_EQ(records.size(), 12u);
    EXPECT_EQ(firstCoordinates(records[0]), std::vector<float>{7});
}

TEST(AILoaderTest, CarsGetTheRecordOfTheirSlot)
{
    TrackFixture track;
    for(unsigned int s : {2u, 5u})
    {
        track.addFile("desert track", "ai/chareasy", "slot" + std::to_string(s), TrackFilesWriter::aiSlotFile(slotFile(20)));
        track.addFile("desert track", "ai/chareasy", "rec" + std::to_string(s),
                      TrackFilesWriter::aiPathFile(pathFile({{aiPoint(static_cast<float>(s))}})));
    }
    GameState& state = track.open();
    state.setAICountInRace(4);
    const uint32_t slots[] = {5, 2, 5, 9};  // 9: both files missing
    for(unsigned int i = 0; i < 4; ++i)
        state.getAICar(i).setSlotIndex(slots[i]);
    // A car beyond the race's count keeps what it had.
    state.getAICar(4).setSlotIndex(2);

    MinStdRandom random(5);
    AILoader(random).load(state, nullptr, false);
    EXPECT_EQ(firstCoordinates(state.getAICar(0)), std::vector<float>{5});
    EXPECT_EQ(firstCoordinates(state.getAICar(1)), std::vector<float>{2});
    EXPECT_EQ(slotsOf(state.getAICar(1)).size(), 20u);
    // Two cars of one slot get the same record, perturbation included.
    EXPECT_EQ(slotsOf(state.getAICar(0)), slotsOf(state.getAICar(2)));
    // A slot without files gives a car that is not driven.
    const AIUtils& empty = state.getAICar(3).getAIUtils();
    EXPECT_FALSE(empty.isUsable());
    EXPECT_TRUE(empty.getSlots().empty() && empty.getActivationTables().empty() && empty.getSlotInputs().empty() &&
                empty.getSpline().empty());
    EXPECT_TRUE(state.getAICar(4).getAIUtils().getSpline().empty());

    // No computer cars in the race: nobody is handed anything; a slot number
    // outside 0 to 11 is refused.
    const std::vector<AIUtils::Slot> before = slotsOf(state.getAICar(0));
    state.setAICountInRace(0);
    AILoader(random).load(state, nullptr, false);
    EXPECT_EQ(slotsOf(state.getAICar(0)), before);
    state.setAICountInRace(1);
    state.getAICar(0).setSlotIndex(12);
    track.log.clear();
    AILoader(random).load(state, nullptr, false);
    EXPECT_EQ(slotsOf(state.getAICar(0)), before);
    EXPECT_TRUE(track.log.contains("has the AI slot 12"));
}

TEST(AILoaderTest, DebugDrawing)
{
    TrackFixture track;
    track.addFile("desert track", "ai/chareasy", "rec0",
                  TrackFilesWriter::aiPathFile(pathFile({{aiPoint(0), aiPoint(1), aiPoint(2)}})));
    track.addFile("desert track", "ai/chareasy", "rec1", TrackFilesWriter::aiPathFile(pathFile({})));
    GameState& state = track.open();
    state.setAICountInRace(0);
    MinStdRandom random(1);
    {
        DebugScene scene;
        AILoader(random).load(state, scene.get(), false);
        EXPECT_EQ(scene.countManualObjects() + scene.countEntities(), 0u);
    }
    DebugScene scene;
    AILoader(random).load(state, scene.get(), true);
    // Per point a sphere and its two lines, then the closed line: names 1 to 7.
    EXPECT_EQ(scene.countEntities(), 3u);
    EXPECT_EQ(scene.countManualObjects(), 4u);
    EXPECT_TRUE(scene.get()->hasEntity("Scene/Node/AI/Name1"));
    EXPECT_TRUE(scene.get()->hasManualObject("Scene/Node/AI/Name2"));
    EXPECT_TRUE(scene.get()->hasManualObject("Scene/Node/AI/Name7"));
    for(int i = 1; i <= 7; ++i)
        EXPECT_TRUE(scene.hasNode("Scene/Node/AI/Name" + std::to_string(i))) << i;
    EXPECT_FALSE(track.log.contains("Can't assign material"));
}
