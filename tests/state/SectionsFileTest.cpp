// The ghost file: byte for byte against the format's own writer, sections
// replaced and appended in place, and damaged files (cut short, counts and
// lengths past the end, bytes left over) read as far as they are whole.
#include "state/FileView.h"
#include "state/SectionsFile.h"
#include "support/ArchiveDir.h"
#include "support/LogCapture.h"
#include "writers/SectionsFileWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
    using Writer = SectionsFileWriter::Section;

    // Copies the writer's pose into an array of GhostPos::FloatCount floats, so the pose must hold
    // exactly that many, and builds a GhostPos from them in file order.
    GhostPos toGhostPos(const SectionsFileWriter::Pose& pose)
    {
        float values[GhostPos::FloatCount];
        std::copy(pose.begin(), pose.end(), values);
        return GhostPos::fromFloats(values);
    }

    // Keeps the writer's sample order and times, so a section's expected data can be compared with
    // getSectionDatas() element by element.
    std::vector<SectionsFile::Sample> toSamples(const Writer& section)
    {
        std::vector<SectionsFile::Sample> samples;
        for(const auto& s : section.samples)
            samples.emplace_back(s.time, toGhostPos(s.pose));
        return samples;
    }

    // Sample times a tenth apart, the car moving along x; every pose float differs.
    Writer section(const std::string& name, float time, unsigned samples, const std::string& character)
    {
        Writer s{name, time, {}, character};
        for(unsigned i = 0; i < samples; ++i)
        {
            SectionsFileWriter::Sample sample;
            sample.time = 0.1f * static_cast<float>(i);
            for(unsigned f = 0; f < sample.pose.size(); ++f)
                sample.pose[f] = static_cast<float>(i) + static_cast<float>(f) / 64.0f;
            s.samples.push_back(sample);
        }
        return s;
    }

    // Names not yet in the file are appended, so the file keeps the writer's order; a repeated
    // name would update its first section instead.
    SectionsFile fromWriter(const std::vector<Writer>& sections)
    {
        SectionsFile file;
        for(const Writer& s : sections)
            file.updateSection(s.name, s.time, toSamples(s), s.character);
        return file;
    }

    void expectSections(const std::vector<Writer>& expected, const SectionsFile& file)
    {
        // ASSERT_EQ returns from this helper only, so on a count mismatch the per-section checks,
        // which would index past the end, are skipped.
        ASSERT_EQ(expected.size(), file.getSectionCount());
        for(size_t i = 0; i < expected.size(); ++i)
        {
            SCOPED_TRACE(expected[i].name);
            EXPECT_EQ(expected[i].name, file.getSectionNames()[i]);
            EXPECT_EQ(expected[i].time, file.getSectionTimes()[i]);
            EXPECT_EQ(expected[i].character, file.getSectionCharacters()[i]);
            EXPECT_EQ(toSamples(expected[i]), file.getSectionDatas()[i]);
        }
    }

    std::string hex(const std::string& bytes)
    {
        // Two lowercase digits per byte, high half first, so 0x0c becomes "0c" and a failing
        // comparison shows the bytes readably.
        static const char digits[] = "0123456789abcdef";
        std::string out;
        for(const unsigned char b : bytes)
        {
            out += digits[b >> 4];
            out += digits[b & 15];
        }
        return out;
    }
}

TEST(SectionsFileTest, BytesOfTheFormat)
{
    EXPECT_EQ(std::string(4, '\0'), SectionsFile().write()) << "an empty file is a zero count";

    // 4 + (4 + 12) + 4 + 4 + (4 + 7) = 39 bytes.
    const std::string example = fromWriter({{"desert track", 61.5f, {}, "frantic"}}).write();
    // Section count 1, name length 12, the name, 61.5 as a little-endian float, a sample count of
    // zero, the character's length 7 and the character; counts and lengths are four bytes, low
    // byte first.
    EXPECT_EQ("01000000"
              "0c000000" + hex("desert track") +
              "00007642"
              "00000000"
              "07000000" + hex("frantic"),
              hex(example));

    // No sections, one without samples, and three where the last has an empty name, no samples and
    // an empty character.
    const std::vector<std::vector<Writer>> cases = {
        {},
        {{"desert track", 61.5f, {}, "frantic"}},
        {section("desert track", 61.5f, 3, "frantic"), section("dam", 45.25f, 1, "cyber"), section("", 0.0f, 0, "")},
    };
    for(const auto& sections : cases)
    {
        SCOPED_TRACE(sections.size());
        const std::string bytes = SectionsFileWriter::write(sections);
        EXPECT_EQ(bytes, fromWriter(sections).write());
        FileView view(bytes, "hiscores.dat");
        SectionsFile read;
        EXPECT_TRUE(read.read(view));
        expectSections(sections, read);
    }

    // The pose floats in file order: body position and orientation (w first), then wheels.
    GhostPos pose;
    pose.mBodyPosition = Ogre::Vector3(1, 2, 3);
    pose.mBodyOrientation = Ogre::Quaternion(4, 5, 6, 7);
    pose.mWheelPositions[3] = Ogre::Vector3(16, 17, 18);
    pose.mWheelOrientations[0] = Ogre::Quaternion(19, 20, 21, 22);
    pose.mWheelOrientations[3] = Ogre::Quaternion(31, 32, 33, 34);
    float values[GhostPos::FloatCount];
    pose.toFloats(values);
    // Body position fills floats 0 to 2 and the orientation, constructed w first, fills 3 to 6, so
    // float i holds i + 1.
    for(const unsigned i : {0u, 1u, 2u, 3u, 4u, 5u, 6u})
        EXPECT_EQ(static_cast<float>(i + 1), values[i]) << i;
    // Wheel positions take three floats per wheel from 7 and wheel orientations four from 19, so
    // wheel 3's position lands at 16 to 18, wheel 0's orientation at 19 to 22 and wheel 3's at 31
    // to 34.
    for(const unsigned i : {16u, 17u, 18u, 19u, 20u, 21u, 22u, 31u, 32u, 33u, 34u})
        EXPECT_EQ(static_cast<float>(i), values[i]) << i;
    EXPECT_EQ(pose, GhostPos::fromFloats(values));
}

TEST(SectionsFileTest, UpdateInPlaceAndSaveWhole)
{
    LogCapture log;
    ArchiveDir dir;
    std::vector<Writer> sections = {section("desert track", 61.5f, 2, "frantic"), section("dam", 45.0f, 3, "cyber"),
                                    section("alpine track", 70.0f, 1, "zig")};
    dir.write("hiscores.dat", SectionsFileWriter::write(sections));

    SectionsFile file;
    ASSERT_TRUE(file.load(dir.path(), "hiscores.dat"));
    expectSections(sections, file);

    // Changing an existing name keeps the section at index 1 and a new name goes after the last,
    // which is why the expected list is edited the same two ways below.
    const Writer changed = section("dam", 44.0f, 5, "zag");
    file.updateSection("dam", changed.time, toSamples(changed), changed.character);
    const Writer added = section("city track", 50.0f, 1, "beryl");
    file.updateSection("city track", added.time, toSamples(added), added.character);
    // The saved bytes must equal a fresh write of the edited list, so the file is written whole.
    ASSERT_TRUE(file.save(dir.path(), "hiscores.dat"));

    sections[1] = changed;
    sections.push_back(added);
    EXPECT_EQ(SectionsFileWriter::write(sections), dir.read("hiscores.dat"));
    EXPECT_EQ(1u, std::distance(std::filesystem::directory_iterator(dir.path() + "/kartwell"),
                                std::filesystem::directory_iterator()))
        << "nothing but the file is left in the folder";

    EXPECT_TRUE(file.isSectionExists("dam"));
    EXPECT_FALSE(file.isSectionExists("Dam")) << "names compare exactly";
    EXPECT_EQ(44.0f, file.getSectionTime("dam"));
    EXPECT_EQ("zag", file.getSectionCharacter("dam"));
    EXPECT_EQ(5u, file.getSectionData("dam").size());
    // Asked for a section it does not have, a getter answers nothing rather than fail.
    EXPECT_EQ(0.0f, file.getSectionTime("luge track"));
    EXPECT_TRUE(file.getSectionData("luge track").empty());
    EXPECT_EQ("", file.getSectionCharacter("luge track"));
}

TEST(SectionsFileTest, RepeatedNames)
{
    LogCapture log;
    ArchiveDir dir;
    const std::vector<Writer> twice = {section("dam", 45.0f, 1, "cyber"), section("dam", 40.0f, 2, "zig")};
    dir.write("hiscores.dat", SectionsFileWriter::write(twice));

    // The first section of a name is the one that counts; both are kept.
    SectionsFile file;
    ASSERT_TRUE(file.load(dir.path(), "hiscores.dat"));
    EXPECT_EQ(45.0f, file.getSectionTime("dam"));
    EXPECT_EQ("cyber", file.getSectionCharacter("dam"));
    // Only the first "dam" changes; the second keeps its time, samples and character in the
    // written bytes.
    file.updateSection("dam", 30.0f, {}, "zag");
    EXPECT_EQ(SectionsFileWriter::write({{"dam", 30.0f, {}, "zag"}, twice[1]}), file.write());

    // Loading into an object that holds sections appends: every one twice.
    SectionsFile again;
    again.load(dir.path(), "hiscores.dat");
    again.load(dir.path(), "hiscores.dat");
    expectSections({twice[0], twice[1], twice[0], twice[1]}, again);
}

TEST(SectionsFileTest, NoFileAndNowhereToWrite)
{
    LogCapture log;
    ArchiveDir dir;
    SectionsFile file;
    EXPECT_TRUE(file.load(dir.path(), "hiscores.dat")) << "no file is no ghost, not damage";
    EXPECT_EQ(0u, file.getSectionCount());

    // Without the player's folder nothing can be written, and it says so.
    file.updateSection("dam", 45.0f, {}, "cyber");
    // save does not create the missing folder, as the next line checks, and logs at least one
    // critical line.
    EXPECT_FALSE(file.save(dir.path() + "/missing", "hiscores.dat"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/missing"));
    EXPECT_LT(0u, log.criticalCount());
}

TEST(SectionsFileTest, DamagedFilesKeepTheirWholeSections)
{
    const std::vector<Writer> two = {section("desert track", 61.5f, 2, "frantic"), section("dam", 45.0f, 1, "cyber")};
    const std::string bytes = SectionsFileWriter::write(two);
    // A one-section file has the same four-byte count before the same first section, so its size
    // is where that section ends in the two-section file.
    const size_t firstEnd = SectionsFileWriter::write({two[0]}).size();  // where the first section ends

    // Cut short anywhere: the sections that were read whole, never more.
    for(size_t length = 1; length < bytes.size(); ++length)
    {
        SCOPED_TRACE(length);
        FileView view(bytes.substr(0, length), "hiscores.dat");
        SectionsFile file;
        EXPECT_FALSE(file.read(view));
        // Every cut reads with false; the first section is kept once the cut reaches its end,
        // never before.
        EXPECT_EQ(length >= firstEnd ? 1u : 0u, file.getSectionCount());
    }

    // Counts and lengths beyond what the file holds, each in place of a true one.
    const auto patched = [&bytes](size_t offset, uint32_t value) {
        std::string b = bytes;
        for(int i = 0; i < 4; ++i)
            b[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return b;
    };
    // Section count, name length, the twelve bytes of "desert track" and the time precede the
    // first sample count: offset 24.
    const size_t sampleCountAt = 4 + 4 + 12 + 4;
    // The first section's two samples come between its sample count and its character length.
    const size_t characterLengthAt = sampleCountAt + 4 + 2 * SectionsFile::SampleSize;
    const size_t secondNameAt = firstEnd;
    // An all-ones section count still yields the two whole sections; 0x01C71C72 samples of 144
    // bytes make 2^32 + 32, which wraps to 32 in 32-bit arithmetic; a second name length equal to
    // the file size leaves only the first section; trailing bytes after two whole sections are
    // still damage.
    const struct
    {
        const char* name;
        std::string bytes;
        size_t kept;
    } cases[] = {
        {"section count", patched(0, 0xFFFFFFFFu), 2},
        {"name length", patched(4, 0xFFFFFFFFu), 0},
        {"sample count", patched(sampleCountAt, 0xFFFFFFFFu), 0},
        {"sample count one too many", patched(sampleCountAt, 0x01C71C72u), 0},  // 2^32 / 144 rounded up
        {"sample count past the end", patched(sampleCountAt, 3), 0},
        {"character length", patched(characterLengthAt, 0x80000000u), 0},
        {"second name length", patched(secondNameAt, static_cast<uint32_t>(bytes.size())), 1},
        {"bytes left over", bytes + "junk", 2},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        ArchiveDir dir;
        dir.write("hiscores.dat", c.bytes);
        SectionsFile file;
        // Each case loads with false, keeps kept sections and logs exactly one critical line, the
        // damage report naming the file.
        EXPECT_FALSE(file.load(dir.path(), "hiscores.dat"));
        EXPECT_EQ(c.kept, file.getSectionCount());
        if(c.kept)
        {
            EXPECT_EQ(two[0].name, file.getSectionNames()[0]);
        }
        EXPECT_EQ(1u, log.criticalCount());
        EXPECT_EQ(1u, log.count("[SectionsFile::load]: hiscores.dat is damaged at byte "));
    }
}
