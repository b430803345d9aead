// The archive writer lays files and folders out as the game's archives do.
#include "writers/PFWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // Assembles four bytes little-endian, reading from the highest byte down so the first byte
    // ends up lowest: 07 00 00 00 gives 7. at() throws if the value runs past the end.
    uint32_t u32At(const std::string& bytes, size_t position)
    {
        uint32_t value = 0;
        for(int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(bytes.at(position + static_cast<size_t>(i)));
        return value;
    }

    // Returns the first entry with that name, or null. The names used in these tests each occur
    // once.
    const PFWriter::RawEntry* findEntry(const std::vector<PFWriter::RawEntry>& entries, const std::string& name)
    {
        for(const auto& entry : entries)
            if(entry.name == name)
                return &entry;
        return nullptr;
    }
}

TEST(PFWriterTest, LaysOutRootFoldersAndFiles)
{
    PFWriter writer;
    writer.addFile("", "kartwell.str", "catalogue");
    writer.addFile("data/misc", "racetimes.str", "times");
    // A backslash path must name the same folder as "data/misc", since racecrud.str is expected in
    // misc's chain after racetimes.str. Its empty content must still get a file entry.
    writer.addFile("data\\misc", "racecrud.str", "");
    writer.addFolder("data/empty");

    std::vector<PFWriter::RawEntry> entries;
    std::string contents;
    writer.layout(entries, contents);

    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(".", entries[0].name);
    EXPECT_EQ(0u, entries[0].child) << "the root's chain starts at child + 1 = entry 1";

    // Root chain: entries 1.. linked by next, the last one ending the chain.
    EXPECT_EQ("kartwell.str", entries[1].name);
    EXPECT_EQ(2u, entries[1].next);
    EXPECT_EQ("data", entries[2].name);
    // Any next at or past the table's size ends a chain.
    EXPECT_GE(entries[2].next, entries.size());

    const PFWriter::RawEntry* misc = findEntry(entries, "misc");
    const PFWriter::RawEntry* empty = findEntry(entries, "empty");
    ASSERT_NE(nullptr, misc);
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ("racetimes.str", entries.at(misc->child).name);
    EXPECT_EQ("racecrud.str", entries.at(entries.at(misc->child).next).name);
    EXPECT_GE(empty->child, entries.size()) << "an empty folder's child ends the walk";
    // An empty folder's child is also out of range but differs from FileChild, so folders and
    // files stay distinguishable.
    EXPECT_NE(PFWriter::FileChild, empty->child);

    for(const char* name : {"kartwell.str", "racetimes.str", "racecrud.str"})
    {
        const PFWriter::RawEntry* file = findEntry(entries, name);
        ASSERT_NE(nullptr, file) << name;
        EXPECT_EQ(PFWriter::FileChild, file->child);
        EXPECT_NE(0u, file->offset) << "no file may start at offset 0";
    }
    const PFWriter::RawEntry* times = findEntry(entries, "racetimes.str");
    EXPECT_EQ("times", contents.substr(times->offset, times->size));
    EXPECT_EQ(0u, findEntry(entries, "racecrud.str")->size);
}

TEST(PFWriterTest, SerializesTableAfterContentsWithItsPositionLast)
{
    std::vector<PFWriter::RawEntry> entries = {
        {".", PFWriter::NoEntry, 0, 0, 0},
        {"a", PFWriter::NoEntry, PFWriter::FileChild, 4, 3},
    };
    // Four padding bytes put file "a" at offset 4, just as the entry states.
    const std::string contents = std::string(4, '\0') + "xyz";
    const std::string bytes = PFWriter::serialize(entries, contents);

    // contents | skipped u32 | "." NUL next child | "a" NUL next child offset size u16 | D
    ASSERT_EQ(contents.size() + 4 + (1 + 9) + (1 + 19) + 4, bytes.size());
    EXPECT_EQ(contents, bytes.substr(0, contents.size()));
    EXPECT_EQ(contents.size(), u32At(bytes, bytes.size() - 4));
    // 7 + 4 + 10 = 21. The name takes 21 and 22, next starts at +2, child at +6, offset at +10 and
    // size at +14.
    const size_t fileEntry = contents.size() + 4 + 10;
    EXPECT_EQ(0, std::memcmp("a\0", bytes.data() + fileEntry, 2));
    EXPECT_EQ(PFWriter::FileChild, u32At(bytes, fileEntry + 6));
    EXPECT_EQ(4u, u32At(bytes, fileEntry + 10));
    EXPECT_EQ(3u, u32At(bytes, fileEntry + 14));
}

TEST(PFWriterTest, AddingAFileTwiceReplacesItsBytes)
{
    PFWriter writer;
    writer.addFile("data", "x.txt", "old");
    writer.addFile("data", "x.txt", "new!");
    std::vector<PFWriter::RawEntry> entries;
    std::string contents;
    writer.layout(entries, contents);
    const PFWriter::RawEntry* file = findEntry(entries, "x.txt");
    ASSERT_NE(nullptr, file);
    EXPECT_EQ("new!", contents.substr(file->offset, file->size));
    // Root, "data" and "x.txt": a second add of the same file gives no new entry.
    EXPECT_EQ(3u, entries.size());
}
