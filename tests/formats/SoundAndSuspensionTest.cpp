// Suspension files and ".its" samples: which record is used, points in scene
// coordinates, samples widened, and headers or counts that promise more than
// the file holds.
#include "formats/ITSLoader.h"
#include "formats/SUSLoader.h"
#include "state/FileView.h"
#include "state/PFLoader.h"
#include "support/ArchiveDir.h"
#include "support/LogCapture.h"
#include "writers/BinaryWriter.h"
#include "writers/ITSWriter.h"
#include "writers/PFWriter.h"
#include "writers/SUSWriter.h"

#include <gtest/gtest.h>

namespace
{
    using Wheels = std::vector<std::vector<Ogre::Vector3>>;

    // Five records; record r has r + 1 points on wheel 0, so the chosen one shows.
    std::vector<SUSWriter::Record> records(const std::vector<std::string>& names)
    {
        // Record r gets r + 1 points on wheel 0 and one point (r, 0, -1) on wheel 3, so the size
        // of wheel 0 minus one names the chosen record and wheel 3 confirms it. Wheels 1 and 2
        // stay empty.
        std::vector<SUSWriter::Record> list;
        for(size_t r = 0; r < names.size(); ++r)
        {
            SUSWriter::Record record;
            record.name = names[r];
            // With p running to r inclusive, record 0 has 1 point and record 4 has 5.
            for(size_t p = 0; p <= r; ++p)
                record.wheels[0].push_back({1.5f, 2.0f, 3.0f});
            // The z of -1 is expected back as +1, and x = r gives a second check on which record
            // was read.
            record.wheels[3].push_back({static_cast<float>(r), 0.0f, -1.0f});
            list.push_back(record);
        }
        return list;
    }

    // Wraps the text as a file named car.sus and loads it into the given lists.
    void loadSus(const std::string& text, Wheels& wheels)
    {
        FileView view(text, "car.sus");
        SUSLoader().load(view, wheels);
    }
}

TEST(SUSLoaderTest, TheLastRecordNamedWithAZeroIsUsed)
{
    // The cases agree with one rule: the last name holding a '0' anywhere (at the end, as in "10",
    // or before more words) is used, and with no such name the first record is used. For example,
    // {"car1", "car0", "car2", "low0", "low1"} picks index 3.
    const struct
    {
        std::vector<std::string> names;
        size_t chosen;
    } cases[] = {{{"car1", "car0", "car2", "low0", "low1"}, 3},
                 {{"a", "b", "c", "d", "e"}, 0},
                 {{"a0", "b", "c", "d", "e"}, 0},
                 {{"a", "b", "c", "d", "e0 with more words"}, 4},
                 {{"", "10", "x", "y", "z"}, 1}};
    LogCapture log;
    for(const auto& c : cases)
    {
        Wheels wheels;
        loadSus(SUSWriter::build(records(c.names)), wheels);
        // Every accepted file yields four wheel lists, whichever record was chosen.
        ASSERT_EQ(4u, wheels.size());
        EXPECT_EQ(c.chosen + 1, wheels[0].size()) << c.names[c.chosen];
        EXPECT_TRUE(wheels[1].empty());
        ASSERT_EQ(1u, wheels[3].size());
        // x is the chosen index and the stored z of -1 comes back as 1.
        EXPECT_EQ(Ogre::Vector3(static_cast<float>(c.chosen), 0, 1), wheels[3][0]);
    }
    Wheels wheels;
    loadSus(SUSWriter::build(records({"a", "b", "c", "d", "e"})), wheels);
    // Record 0's point (1.5, 2, 3) comes back with z negated.
    EXPECT_EQ(Ogre::Vector3(1.5f, 2, -3), wheels[0][0]) << "z negated into the scene";
    EXPECT_EQ(0u, log.criticalCount());
}

TEST(SUSLoaderTest, IncompleteOrHostileFilesLeaveTheListsAlone)
{
    // The longer cases below are built from this file, which is accepted.
    const std::string good = SUSWriter::build(records({"a", "b", "c", "d", "e"}));
    // A 300-character name with "0" appended replaces the first line of the good file. That file
    // is still accepted, so names past 255 characters are not a reason to refuse.
    const std::string longName(300, 'n');
    const struct
    {
        const char* name;
        std::string text;
        bool used;
    } cases[] = {
        {"four records", SUSWriter::build(records({"a", "b", "c", "d"})), false},
        {"cut inside a block", good.substr(0, good.size() - 8), false},
        {"count that is not a number", "a\r\nmany\r\n", false},
        {"negative count, read as a huge one", "a\r\n-1\r\n1,2,3\r\n", false},
        {"empty file", "", false},
        {"a name longer than 255 characters", longName + "0\r\n" + good.substr(good.find('\n') + 1), true},
        {"point lines that do not match", [] {
             // Five records whose wheel 0 holds one unparsable point line and whose other wheels
             // have count 0. The file uses bare "\n" line ends, and it is accepted.
             std::string t;
             for(int r = 0; r < 5; ++r)
                 t += "r\n1\nx,y,z\n0\n0\n0\n";
             return t;
         }(), true},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // One list holding one sentinel point. A refused file must leave exactly this, and an
        // accepted one replaces it with four lists.
        Wheels wheels = {{Ogre::Vector3(9, 9, 9)}};
        loadSus(c.text, wheels);
        if(c.used)
        {
            EXPECT_EQ(4u, wheels.size());
            EXPECT_EQ(0u, log.criticalCount());
            continue;
        }
        // A refusal leaves the sentinel and logs exactly one critical message.
        ASSERT_EQ(1u, wheels.size());
        EXPECT_EQ(Ogre::Vector3(9, 9, 9), wheels[0][0]);
        EXPECT_EQ(1u, log.criticalCount());
    }
}

TEST(SUSLoaderTest, ReadsFromTheCarFolderOfTheArchive)
{
    PFWriter archive;
    // The file sits under data/cars/feral but is asked for with the car name "feral". Record "b0"
    // at index 1 is chosen, so wheel 0 should hold 2 points.
    archive.addFile("data/cars/feral", "car.sus", SUSWriter::build(records({"a", "b0", "c", "d", "e"})));
    ArchiveDir dir;
    PFLoader data;
    ASSERT_TRUE(dir.open(data, "data.pf", archive));
    LogCapture log;
    Wheels wheels = {{}};
    // The missing file logs nothing critical and leaves the single list.
    SUSLoader().load(data, "feral", "missing.sus", wheels);
    EXPECT_EQ(1u, wheels.size()) << "a missing file changes nothing";
    SUSLoader().load(data, "feral", "car.sus", wheels);
    ASSERT_EQ(4u, wheels.size());
    EXPECT_EQ(2u, wheels[0].size());
    EXPECT_EQ(0u, log.criticalCount());
}

TEST(ITSLoaderTest, SamplesAreWidenedAndSizesChecked)
{
    // Builds a header with multiplier m and count n, followed by raw sample bytes.
    const auto file = [](uint16_t m, uint32_t n, const std::string& data) { return ITSWriter::header(m, n) + data; };
    const struct
    {
        const char* name;
        std::string bytes;
        unsigned int result;
        std::vector<short> samples;   // for a refused file: left as it was ({7})
    } cases[] = {
        {"three samples", ITSWriter::build({1, -1, 0}), 3, {256, -256, 0}},
        {"the extremes", ITSWriter::build({127, -128}), 2, {32512, -32768}},
        {"no samples", ITSWriter::build({}), 0, {}},
        {"multiplier 2: the rest stays 0", file(2, 2, "\x05\x06\x07\x08"), 4, {5 * 256, 6 * 256, 0, 0}},
        {"trailing bytes are ignored", file(1, 1, "\x01\x02\x03"), 1, {256}},
        {"multiplier 0 under samples", file(0, 3, "\x01\x02\x03"), 0, {7}},
        {"multiplier 0 and no samples", file(0, 0, ""), 0, {7}},
        {"longer than any sound effect", file(65535, 257, std::string(65535u * 257u, '\x01')), 0, {7}},
        {"more samples than bytes", file(1, 4, "\x01\x02\x03"), 0, {7}},
        {"a product past 32 bits", file(65535, 0xFFFFFFFF, "\x01"), 0, {7}},
        {"a product that wraps to a small number", file(2, 0x80000000, "\x01"), 0, {7}},
        {"header cut short", ITSWriter::header(1, 0).substr(0, 60), 0, {7}},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // The sentinel {7} tells a refusal from an accepted empty result, since "no samples" must
        // give {}.
        std::vector<short> samples = {7};
        FileView view(c.bytes, "test.its");
        EXPECT_EQ(c.result, ITSLoader().load(view, samples));
        EXPECT_EQ(c.samples, samples);
        // A refused case must log one critical message, and an accepted one none.
        const bool refused = c.samples == std::vector<short>{7};
        EXPECT_EQ(refused ? 1u : 0u, log.criticalCount());
    }
}

TEST(ITSLoaderTest, MissingFileReturnsZeroQuietly)
{
    PFWriter archive;
    archive.addFile("data/sfx/misc", "gun.its", ITSWriter::build({1, 2}));
    ArchiveDir dir;
    PFLoader data;
    ASSERT_TRUE(dir.open(data, "data.pf", archive));
    LogCapture log;
    std::vector<short> samples = {7};
    // A missing file returns 0, leaves the sentinel and logs nothing critical.
    EXPECT_EQ(0u, ITSLoader().load(data, "data/sfx/misc", "esh.its", samples));
    EXPECT_EQ(std::vector<short>{7}, samples);
    EXPECT_EQ(2u, ITSLoader().load(data, "data/sfx/misc", "gun.its", samples));
    // The earlier {7} is replaced by the two widened samples.
    EXPECT_EQ((std::vector<short>{256, 512}), samples);
    EXPECT_EQ(0u, log.criticalCount());
}
