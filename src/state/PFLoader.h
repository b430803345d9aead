// Read-only access to one packed archive (".pf") of the older game. The entry
// table is read once by init(); every look-up walks one sibling chain per folder
// level, and every getFile() opens the archive anew, so streams are independent.
// Streams from getFile() run to the archive's end: readers use FileView to read
// exactly one file.
#pragma once

#include <OgreDataStream.h>

#include <cstdint>
#include <string>
#include <vector>

namespace PF
{
    struct PackedFileItem
    {
        std::string mName;
        uint32_t mNext = 0;      // next sibling; not less than the entry count ends the chain
        uint32_t mChild = 0;     // 0xFFFFFFFF for a file, else the folder's first entry
        uint32_t mOffset = 0;    // files only
        uint32_t mSize = 0;      // files only
    };
}

class PFLoader
{
public:
    static constexpr uint32_t FileChild = 0xFFFFFFFF;
    static constexpr size_t MaxNameLength = 1023;

    struct FileInfo
    {
        std::string mPath;       // folders and name joined by "/"
        uint32_t mOffset;
        uint32_t mSize;
    };

    PFLoader();
    ~PFLoader();

    // Empty userDir: the archive comes from the resource group "PF" (other groups
    // searched too); otherwise from userDir + "/kartwell/" + fileName.
    bool init(const std::string& fileName, const std::string& userDir);

    // A stream over the whole archive positioned at the file's first byte; null when absent.
    Ogre::DataStreamPtr getFile(const std::string& folder, const std::string& fileName) const;
    uint32_t getFileSize(const std::string& folder, const std::string& fileName) const;
    // The file's offset, 0 when not found (a file stored at offset 0 cannot be found).
    uint32_t findFile(const std::string& folder, const std::string& fileName, uint32_t& size) const;

    // Every file reachable from the root, in table order within each folder.
    std::vector<FileInfo> listFiles() const;

    const std::string& getFileName() const { return mFileName; }
    size_t getEntryCount() const { return mFiles.size(); }

    // The folder between a user directory and the player's or the archive's files.
    static const std::string mAndroidStorageDir;

private:
    Ogre::DataStreamPtr openArchive() const;
    // One NUL-terminated name from the table at position; false when the table
    // ends first or the name does not fit the name buffer.
    bool readString(const std::string& table, size_t& position, std::string& name) const;
    bool readTable(const std::string& table, std::vector<PF::PackedFileItem>& files) const;
    // Walks a sibling chain from index; a chain longer than the table is a cycle.
    uint32_t findInChain(uint32_t index, const std::string& name, bool filesOnly) const;

    std::string mFileName;
    std::string mUserDir;
    std::vector<PF::PackedFileItem> mFiles;
};
