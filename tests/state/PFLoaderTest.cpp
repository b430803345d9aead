// Finding files in packed archives, and refusing damaged or hostile ones
// without reading past the archive or looping.
#include "state/FileView.h"
#include "state/PFLoader.h"
#include "state/STRLoader.h"
#include "support/ArchiveDir.h"
#include "support/EngineRoot.h"
#include "support/LogCapture.h"
#include "writers/BinaryWriter.h"
#include "writers/PFWriter.h"

#include <gtest/gtest.h>

namespace
{
    using Raw = PFWriter::RawEntry;
    // End goes in a link field of a raw entry that points at no other entry, as the last sibling
    // in a list.
    constexpr uint32_t End = PFWriter::NoEntry;
    // File in the third field of a raw entry marks it as a file. Folders carry an entry index
    // there instead, as the cycle cases below show.
    constexpr uint32_t File = PFWriter::FileChild;

    std::string readAll(const Ogre::DataStreamPtr& stream, size_t count)
    {
        std::string bytes(count, '\0');
        // read returns how many bytes it actually delivered. Shrinking to that count makes a short
        // read give a shorter string instead of one padded with NULs.
        bytes.resize(stream->read(&bytes[0], count));
        return bytes;
    }

    // The shared archive holds an empty file, a folder and a file both named "dup" under data, and
    // two folders, "misc" and "Misc", that differ only in case. The lookup cases below probe
    // exactly these.
    class PFLoaderTest : public ::testing::Test
    {
    protected:
        PFLoaderTest()
        {
            archive.addFile("", "readme.txt", "hello");
            archive.addFile("data/misc", "racetimes.str", "times");
            archive.addFile("data/misc", "empty.txt", "");
            archive.addFolder("data/dup");
            archive.addFile("data", "dup", "the file, not the folder");
            archive.addFile("data/Misc", "upper.txt", "capital");
            // EXPECT rather than ASSERT, so a failed open is recorded from inside the constructor
            // and each test body then fails on its own lookups.
            EXPECT_TRUE(dir.open(loader, "test.pf", archive));
        }

        ArchiveDir dir;
        PFWriter archive;
        // Members are built in declaration order, so dir and archive exist before loader. They are
        // destroyed in reverse, with loader going first.
        PFLoader loader;
    };
}

TEST_F(PFLoaderTest, LooksFilesUpByFolderAndName)
{
    const struct
    {
        const char* folder;
        const char* name;
        // For a null content, both the stream and the size must come back empty or zero.
        const char* content;   // null: not found
    } cases[] = {
        {"", "readme.txt", "hello"},
        {"data/misc", "racetimes.str", "times"},
        {"data\\misc", "racetimes.str", "times"},
        {"data\\Misc", "upper.txt", "capital"},
        {"Data/misc", "racetimes.str", nullptr},       // names are case-sensitive
        {"data/misc", "RaceTimes.str", nullptr},
        {"data//misc", "racetimes.str", nullptr},      // empty parts find nothing
        {"/data/misc", "racetimes.str", nullptr},
        {"data/misc/", "racetimes.str", nullptr},
        {"data", "dup", "the file, not the folder"},    // a folder of the same name is passed over
        {"readme.txt", "readme.txt", nullptr},          // a file ends the path
        {"readme.txt/data/misc", "racetimes.str", nullptr},
        {"data/misc", "missing.txt", nullptr},
        {"", "racetimes.str", nullptr},                 // not searched below the folder
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.folder) + " | " + c.name);
        // Both getFile and getFileSize are asked for every case, so the two lookups are held to
        // the same answer.
        Ogre::DataStreamPtr stream = loader.getFile(c.folder, c.name);
        const uint32_t size = loader.getFileSize(c.folder, c.name);
        if(!c.content)
        {
            EXPECT_FALSE(stream);
            EXPECT_EQ(0u, size);
            continue;
        }
        ASSERT_TRUE(stream);
        // The size is checked first and then used as the read length, because the raw stream does
        // not stop at the file's end (see the test below).
        EXPECT_EQ(std::string(c.content).size(), size);
        EXPECT_EQ(c.content, readAll(stream, size));
    }
}

// A zero-byte file is still found: a non-null stream and an open FileView tell it apart from a
// missing file, whose size is also 0.
TEST_F(PFLoaderTest, EmptyFileHasAStreamAndSizeZero)
{
    EXPECT_TRUE(loader.getFile("data/misc", "empty.txt"));
    EXPECT_EQ(0u, loader.getFileSize("data/misc", "empty.txt"));
    FileView view(loader, "data/misc", "empty.txt");
    EXPECT_TRUE(view.isOpen());
    EXPECT_EQ(0u, view.size());
}

TEST_F(PFLoaderTest, StreamRunsOnButFileViewStopsAtTheFilesEnd)
{
    // The raw stream covers the whole archive: reading past the file goes on
    // into what follows it. A FileView holds exactly the file.
    Ogre::DataStreamPtr stream = loader.getFile("data/misc", "racetimes.str");
    ASSERT_TRUE(stream);
    // Asking for 100 bytes from a 5-byte file returns more than 5, which proves the stream runs on
    // into the bytes stored after it.
    EXPECT_GT(readAll(stream, 100).size(), 5u);

    FileView view(loader, "data/misc", "racetimes.str");
    ASSERT_TRUE(view.isOpen());
    EXPECT_EQ("times", view.bytes());
    char buffer[8];
    // Exactly the file's 5 bytes can be read. One byte more fails and leaves the view in the
    // failed state.
    EXPECT_TRUE(view.read(buffer, 5));
    EXPECT_FALSE(view.read(buffer, 1));
    EXPECT_TRUE(view.hasFailed());
}

TEST_F(PFLoaderTest, ListsEveryFileWithItsPath)
{
    std::vector<std::string> paths;
    for(const auto& file : loader.listFiles())
        paths.push_back(file.mPath);
    // Only files are listed, in the order they were added, and each path is built from its
    // folders. The empty folder data/dup adds nothing, while the file data/dup does. The empty
    // file is listed too.
    EXPECT_EQ((std::vector<std::string>{"readme.txt", "data/dup", "data/misc/racetimes.str",
                                        "data/misc/empty.txt", "data/Misc/upper.txt"}),
              paths);
}

TEST(PFLoaderTableTest, OddButValidTables)
{
    ArchiveDir dir;
    // Four NUL bytes come before "abcd", so an entry at offset 4 with size 4 covers exactly
    // "abcd".
    const std::string contents = std::string(4, '\0') + "abcd";
    const struct
    {
        const char* what;
        std::vector<Raw> entries;
        size_t entryCount;
        // When the root is not named "." or the file sits at offset 0, the table still loads in
        // full (entryCount counts every entry) but "a" is not found.
        uint32_t foundSize;   // of "a" in the root; 0: not found
    } cases[] = {
        {"a plain root", {{".", End, 0, 0, 0}, {"a", End, File, 4, 4}}, 2, 4},
        {"root not named '.'", {{"root", 1, 0, 0, 0}, {"a", End, File, 4, 4}}, 2, 0},
        {"a file stored at offset 0", {{".", End, 0, 0, 0}, {"a", End, File, 0, 4}}, 2, 0},
        {"only the root", {{".", End, 0, 0, 0}}, 1, 0},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        dir.write("odd.pf", PFWriter::serialize(c.entries, contents));
        PFLoader loader;
        // init takes the archive's file name and the directory to read it from.
        ASSERT_TRUE(loader.init("odd.pf", dir.path()));
        EXPECT_EQ(c.entryCount, loader.getEntryCount());
        EXPECT_EQ(c.foundSize, loader.getFileSize("", "a"));
    }
}

TEST(PFLoaderTableTest, TablePositionNearTheEndGivesAnEmptyArchive)
{
    ArchiveDir dir;
    for(uint32_t position : {0xFFFFFFF0u, 12u, 8u})
    {
        // 16 bytes in all: a position at or beyond N - 8 leaves no room for a table.
        BinaryWriter bytes;
        // Twelve zero bytes and then the table position in the last four bytes make 16 bytes in
        // all. With N = 16, the positions 8 and 12 are at or past 16 - 8 = 8, and 0xFFFFFFF0 is
        // far past the end.
        bytes.zeros(12).u32(position);
        dir.write("near.pf", bytes.str());
        PFLoader loader;
        // Such an archive is accepted, not refused, and simply holds no entries.
        EXPECT_TRUE(loader.init("near.pf", dir.path())) << position;
        EXPECT_EQ(0u, loader.getEntryCount());
        EXPECT_FALSE(loader.getFile("", "a"));
    }
}

TEST(PFLoaderTableTest, RefusesDamagedTablesAndKeepsWhatItHad)
{
    ArchiveDir dir;
    PFWriter good;
    good.addFile("", "a", "abcd");
    PFLoader loader;
    // A good table is loaded first, so each refusal below can be checked for leaving it in place.
    ASSERT_TRUE(dir.open(loader, "good.pf", good));
    ASSERT_EQ(2u, loader.getEntryCount());

    const std::string contents = std::string(4, '\0') + "abcd";
    const std::string valid = PFWriter::serialize({{".", End, 0, 0, 0}, {"a", End, File, 4, 4}}, contents);
    // Removes bytes just before the trailing 4-byte table position, which still points at the
    // table's start. The table therefore ends early by that many bytes: 3 cuts into the file
    // entry's end, 14 reaches back into its links.
    auto cutTable = [&](size_t bytesRemoved) {
        std::string bytes = valid;
        bytes.erase(bytes.size() - 4 - bytesRemoved, bytesRemoved);
        return bytes;
    };
    // The table here is a zero u32 followed by a name that has no terminating NUL. The position
    // written after it is 8, the size of contents, so it points at the start of that tail.
    std::string noNul = contents;
    BinaryWriter tail;
    tail.u32(0).bytes("name without an end");
    noNul += tail.str();
    BinaryWriter position;
    position.u32(static_cast<uint32_t>(contents.size()));
    noNul += position.str();

    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a file entry cut short", cutTable(3)},
        {"an entry cut inside its links", cutTable(14)},
        {"a name without its NUL", noNul},
        {"a name of 1,024 bytes", PFWriter::serialize({{".", End, 0, 0, 0}, {std::string(1024, 'n'), End, File, 4, 4}},
                                                      contents)},
        {"three bytes in all", std::string(3, '\0')},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogCapture log;
        dir.write("bad.pf", c.bytes);
        EXPECT_FALSE(loader.init("bad.pf", dir.path()));
        // Each damaged table gives exactly one critical line, and it comes from PFLoader::init.
        EXPECT_EQ(1u, log.criticalCount());
        EXPECT_EQ(1u, log.count("[CRITICAL]: [PFLoader::init]: "));
        EXPECT_EQ(2u, loader.getEntryCount()) << "a failed init keeps the old table";
        EXPECT_EQ("good.pf", loader.getFileName()) << "and the archive the table belongs to";
        // After the failed init, the old archive's file is still read through the kept table and
        // file name.
        EXPECT_EQ(std::string("abcd"), FileView(loader, "", "a").bytes());
    }

    {
        // An archive missing from the directory is refused without an error line.
        LogCapture log;
        // A missing archive makes init fail with only the informational "Load from directory" line
        // and no critical line, and the old table stays.
        EXPECT_FALSE(loader.init("absent.pf", dir.path()));
        EXPECT_TRUE(log.contains("[PFLoader::init]: Load from directory " + dir.path()));
        EXPECT_EQ(0u, log.criticalCount());
        EXPECT_EQ(2u, loader.getEntryCount());
    }

    // The longest name that fits the name buffer is still read.
    dir.write("long.pf", PFWriter::serialize({{".", End, 0, 0, 0}, {std::string(1023, 'n'), End, File, 4, 4}},
                                             contents));
    // A 1,023-byte name is read, while the 1,024-byte name above is refused. The boundary lies
    // between them.
    EXPECT_TRUE(loader.init("long.pf", dir.path()));
    EXPECT_EQ(4u, loader.getFileSize("", std::string(1023, 'n')));
}

TEST(PFLoaderTableTest, LinkCyclesEndTheLookUp)
{
    ArchiveDir dir;
    const std::string contents = std::string(4, '\0') + "abcd";
    const struct
    {
        const char* what;
        std::vector<Raw> entries;
        const char* folder;
    } cases[] = {
        {"siblings in a ring", {{".", End, 0, 0, 0}, {"x", 2, File, 4, 4}, {"y", 1, File, 4, 4}}, ""},
        {"a folder that is its own child", {{".", End, 0, 0, 0}, {"f", End, 1, 0, 0}}, "f/f/f/f"},
        {"a folder chain back to the root", {{".", End, 0, 0, 0}, {"f", End, 0, 0, 0}}, "f/f"},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        dir.write("ring.pf", PFWriter::serialize(c.entries, contents));
        PFLoader loader;
        ASSERT_TRUE(loader.init("ring.pf", dir.path()));
        // Each lookup must end with size 0 instead of looping.
        EXPECT_EQ(0u, loader.getFileSize(c.folder, "missing"));
        // The result is not checked: the test only needs this call to return.
        loader.listFiles();   // ends
    }
}

TEST(PFLoaderTableTest, HugeSizeIsRefusedBeforeAnythingIsAllocated)
{
    ArchiveDir dir;
    const std::string contents = std::string(4, '\0') + "abcd";
    // The file claims 0xFFFFFFF0 bytes starting at offset 4, in an archive only a few dozen bytes
    // long.
    dir.write("huge.pf", PFWriter::serialize({{".", End, 0, 0, 0}, {"a.str", End, File, 4, 0xFFFFFFF0u}}, contents));
    PFLoader loader;
    ASSERT_TRUE(loader.init("huge.pf", dir.path()));
    // getFileSize reports the stored size unchanged. Only the attempts to open the file below
    // refuse it.
    EXPECT_EQ(0xFFFFFFF0u, loader.getFileSize("", "a.str"));

    LogCapture log;
    FileView view(loader, "", "a.str");
    EXPECT_FALSE(view.isOpen());
    EXPECT_EQ("", STRLoader().load(loader, "", "a.str"));
    // FileView and STRLoader each log one critical line, two in all. Refusing the file makes
    // STRLoader return an empty string.
    EXPECT_EQ(2u, log.criticalCount());
    EXPECT_TRUE(log.contains("a.str lies beyond the end of huge.pf"));
}

TEST(PFLoaderResourceTest, OpensThroughTheResourceGroupsAndSearchesOtherGroups)
{
    ArchiveDir pf, other;
    PFWriter archive;
    archive.addFile("data", "x.txt", "through the group");
    pf.write("store.pf", archive);
    other.write("data.pf", archive);
    EngineRoot::addLocation(pf.path() + "/kartwell", "PF");
    EngineRoot::addLocation(other.path() + "/kartwell", "Elsewhere");

    PFLoader store, data, missing;
    // An empty directory makes init look the archive up through the registered resource groups.
    // data.pf is found in the "Elsewhere" group as well as store.pf in "PF".
    EXPECT_TRUE(store.init("store.pf", ""));
    EXPECT_TRUE(data.init("data.pf", ""));
    EXPECT_EQ(std::string("through the group"), FileView(store, "data", "x.txt").bytes());
    EXPECT_EQ(std::string("through the group"), FileView(data, "data", "x.txt").bytes());

    LogCapture log;
    // patch.pf is in neither group. init fails and logs one critical "Init pf file error" line.
    EXPECT_FALSE(missing.init("patch.pf", ""));
    EXPECT_TRUE(log.contains("[PFLoader::init]: Init pf file error: "));
    EXPECT_EQ(1u, log.criticalCount());

    // Every check above is a non-fatal EXPECT, so these removals run even when a check fails, and
    // the two groups do not stay registered.
    EngineRoot::dropGroup("PF");
    EngineRoot::dropGroup("Elsewhere");
}
