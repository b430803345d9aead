// The player's files through the group "PF" or a directory, and saves that
// replace a file whole or not at all.
#include "state/UserFiles.h"
#include "support/ArchiveDir.h"
#include "support/EngineRoot.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
    // A null stream reads as "<null>", so a failed lookup shows as a mismatch instead of a null
    // dereference.
    std::string readAll(const Ogre::DataStreamPtr& stream)
    {
        return stream ? stream->getAsString() : std::string("<null>");
    }

    // The group "PF" with the player's folder (writable) first, then a read-only one.
    class UserFilesGroupTest : public ::testing::Test
    {
    protected:
        // user is added writable and data read-only to "PF", elsewhere.txt sits in a group of its
        // own, and the destructor drops both groups so the next test starts without them.
        UserFilesGroupTest()
        {
            other.write("elsewhere.txt", "other group");
            EngineRoot::addLocation(user.path(), "PF", true);
            EngineRoot::addLocation(data.path(), "PF", false);
            EngineRoot::addLocation(other.path(), "Other", false);
        }
        ~UserFilesGroupTest() override
        {
            EngineRoot::dropGroup("PF");
            EngineRoot::dropGroup("Other");
        }
        TempDir user, data, other;
    };
}

TEST_F(UserFilesGroupTest, ReadsFromAnyGroupAndSavesIntoThePlayersFolder)
{
    // With an empty directory the lookup goes through the resource groups and finds a file outside
    // "PF".
    EXPECT_EQ("other group", readAll(getReadableFile("", "elsewhere.txt")));

    LogCapture log;
    EXPECT_FALSE(getReadableFile("", "nowhere.txt"));
    EXPECT_TRUE(log.lines().empty()) << "a missing file is the caller's to report";

    // The old text is longer than "new", so a save that left the old tail would fail the
    // comparison.
    user.write("player.str", "old settings, rather long");
    EXPECT_TRUE(writeUserFile("", "player.str", "new"));
    EXPECT_EQ("new", user.read("player.str"));
    EXPECT_EQ("new", readAll(getReadableFile("", "player.str")));

    EXPECT_TRUE(writeUserFile("", "hiscores.str", "first save"));
    EXPECT_EQ("first save", user.read("hiscores.str"));
    EXPECT_EQ("first save", readAll(getReadableFile("", "hiscores.str"))) << "a new file is found at once";
    EXPECT_FALSE(std::filesystem::exists(user.file(".hiscores.str.partial")));
    EXPECT_EQ(0u, log.criticalCount());
}

TEST_F(UserFilesGroupTest, WritableStreamReplacesTheWholeFile)
{
    user.write("ghosts.dat", "0123456789");
    // Opening for writing empties the file: the stream starts at size 0 and the ten old bytes do
    // not survive.
    Ogre::DataStreamPtr stream = getWritibleFile("", "ghosts.dat");
    ASSERT_TRUE(stream);
    EXPECT_EQ(0u, stream->size());
    stream->write("abc", 3);
    stream->close();
    EXPECT_EQ("abc", user.read("ghosts.dat"));
}

TEST_F(UserFilesGroupTest, InterruptedSaveLeavesTheOldFileWhole)
{
    user.write("player.str", "the old settings");
    {
        // Without a commit, leaving the scope removes .player.str.partial and leaves player.str as
        // it was.
        UserFileWriter writer("", "player.str");
        ASSERT_TRUE(writer.hasTarget());
        ASSERT_TRUE(writer.write("half of the new"));
        EXPECT_EQ("the old settings", user.read("player.str"));
        // The game stops here: no commit.
    }
    EXPECT_EQ("the old settings", user.read("player.str"));
    EXPECT_FALSE(std::filesystem::exists(user.file(".player.str.partial")));

    // A save that cannot even write its temporary file fails loudly and changes nothing.
    std::filesystem::create_directory(user.file(".player.str.partial"));
    LogCapture log;
    EXPECT_FALSE(writeUserFile("", "player.str", "new"));
    EXPECT_EQ(1u, log.criticalCount());
    EXPECT_EQ("the old settings", user.read("player.str"));
}

TEST(UserFilesNoGroupTest, NoWritableLocationFailsWithACriticalLine)
{
    // "PF" holds only a read-only location; every check is an EXPECT, so the group drop at the end
    // is always reached.
    TempDir readOnly;
    EngineRoot::addLocation(readOnly.path(), "PF", false);
    LogCapture log;
    EXPECT_FALSE(getWritibleFile("", "player.str"));
    EXPECT_TRUE(log.contains("[getWritibleFile]: CreateResource error: "));
    EXPECT_FALSE(writeUserFile("", "player.str", "x"));
    EXPECT_EQ(2u, log.criticalCount());
    EngineRoot::dropGroup("PF");
}

TEST(UserFilesDirectoryTest, DirectoryRouteUsesTheStorageFolder)
{
    ArchiveDir dir;
    LogCapture log;
    // A non-empty directory bypasses the groups and uses <dir>/kartwell, as ArchiveDir lays it
    // out.
    EXPECT_TRUE(writeUserFile(dir.path(), "player.str", "saved"));
    EXPECT_EQ("saved", dir.read("player.str"));
    Ogre::DataStreamPtr stream = getReadableFile(dir.path(), "player.str");
    ASSERT_TRUE(stream);
    EXPECT_EQ("player.str", stream->getName()) << "the stream is named by the file, not the path";
    EXPECT_EQ("saved", stream->getAsString());
    EXPECT_TRUE(log.contains("[getReadableFile]: Load from directory " + dir.path()));

    // Without the storage folder nothing is created.
    TempDir bare;
    // bare has no kartwell folder, so reading, opening for writing and saving all fail, and none
    // of them creates the folder.
    EXPECT_FALSE(getReadableFile(bare.path(), "player.str"));
    EXPECT_FALSE(getWritibleFile(bare.path(), "player.str"));
    EXPECT_TRUE(log.contains("[getWritibleFile]: Save to directory " + bare.path()));
    EXPECT_FALSE(writeUserFile(bare.path(), "player.str", "x"));
    EXPECT_FALSE(std::filesystem::exists(bare.path() + "/kartwell"));
}
