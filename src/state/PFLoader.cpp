/*
 * Reads a packed archive's entry table into memory and opens streams placed at files inside it.
 * init opens the archive, reads the table position from the last four bytes and keeps the entries
 * only if readTable parses all of them. findFile walks next-link chains from the root "." entry,
 * one folder at a time, with findInChain; getFile and getFileSize build on it. listFiles walks the
 * whole tree. getFile reopens the archive each time by the name and directory init kept, and all
 * look-ups find nothing until init has kept a table.
 */
#include "state/PFLoader.h"

#include "state/GameLog.h"
#include "state/GameResources.h"
#include "state/Tools.h"

#include <OgreLogManager.h>

const std::string PFLoader::mAndroidStorageDir = "kartwell";

namespace
{
    // Used as an index it fails every size check, so a missing folder makes the later searches
    // find nothing.
    constexpr uint32_t NotFound = 0xFFFFFFFF;

    uint32_t u32At(const std::string& bytes, size_t position)
    {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + position);
        // Little-endian: bytes 01 02 03 04 read as 0x04030201. The caller must leave four bytes
        // after position.
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }
}

PFLoader::PFLoader() : mFileName("data.pf")
{
}

PFLoader::~PFLoader() = default;

Ogre::DataStreamPtr PFLoader::openArchive() const
{
    // Without a user directory the archive is opened as a game resource. Otherwise it is the host
    // file <userDir>/kartwell/<name>.
    if(mUserDir.empty())
        return openGameResource(mFileName, "PF");

    return openHostFile(mUserDir + "/" + mAndroidStorageDir + "/" + mFileName, mFileName);
}

bool PFLoader::init(const std::string& fileName, const std::string& userDir)
{
    // Restored by refuse below.
    const std::string previousFileName = mFileName;
    const std::string previousUserDir = mUserDir;
    mFileName = fileName;
    mUserDir = userDir;

    Ogre::DataStreamPtr stream;
    if(mUserDir.empty())
    {
        // Exceptions from opening are caught only on this path.
        try
        {
            stream = openArchive();
        }
        catch(const Ogre::Exception& e)
        {
            logCriticalText("[PFLoader::init]: Init pf file error: " + e.getFullDescription());
            return false;
        }
    }
    else
    {
        Ogre::LogManager::getSingleton().logMessage("[PFLoader::init]: Load from directory " + mUserDir);
        stream = openArchive();
    }
    if(!stream || !stream->isReadable())
        return false;

    // A refused archive leaves the loader wholly as it was: the kept table must
    // go on naming offsets in the archive it was read from.
    auto refuse = [&](const std::string& why) {
        logCritical("PFLoader::init", why);
        stream->close();
        mFileName = previousFileName;
        mUserDir = previousUserDir;
        return false;
    };

    const size_t archiveSize = stream->size();
    if(archiveSize < 4)
        return refuse(fileName + " is too short to hold an entry table");

    std::string word(4, '\0');
    stream->seek(archiveSize - 4);
    stream->read(&word[0], 4);
    // Held in 64 bits so that tablePosition + 8 cannot wrap for a position near 2^32.
    const uint64_t tablePosition = u32At(word, 0);

    // The table starts after a skipped word at its position and ends before the
    // last four bytes; a position too close to the end leaves it empty.
    std::vector<PF::PackedFileItem> files;
    // A 1000-byte archive with position 900 reads the table from 904 up to 996, which is 92 bytes.
    if(tablePosition + 8 < archiveSize)
    {
        const size_t tableStart = static_cast<size_t>(tablePosition) + 4;
        std::string table(archiveSize - 4 - tableStart, '\0');
        stream->seek(tableStart);
        if(stream->read(&table[0], table.size()) != table.size() || !readTable(table, files))
            return refuse("the entry table of " + fileName + " is damaged");
    }
    stream->close();
    // Swapped in only after the whole table parsed, so a damaged table keeps the previous entries.
    mFiles.swap(files);
    return true;
}

bool PFLoader::readString(const std::string& table, size_t& position, std::string& name) const
{
    const size_t end = table.find('\0', position);
    // A missing terminator, or a name longer than MaxNameLength, fails the table.
    if(end == std::string::npos || end - position > MaxNameLength)
        return false;
    name.assign(table, position, end - position);
    position = end + 1;
    return true;
}

bool PFLoader::readTable(const std::string& table, std::vector<PF::PackedFileItem>& files) const
{
    size_t position = 0;
    while(position < table.size())
    {
        PF::PackedFileItem item;
        // Each entry is a zero-terminated name, then next and child indexes as little-endian
        // 32-bit words.
        if(!readString(table, position, item.mName) || table.size() - position < 8)
            return false;
        item.mNext = u32At(table, position);
        item.mChild = u32At(table, position + 4);
        position += 8;
        if(item.mChild == FileChild)
        {
            // File entries add offset and size plus two skipped bytes, ten in all.
            if(table.size() - position < 10)
                return false;
            item.mOffset = u32At(table, position);
            item.mSize = u32At(table, position + 4);
            position += 10;
        }
        else if(item.mName == ".")
        {
            // A "." entry's chain starts just after the entry its child names.
            item.mNext = item.mChild + 1;
        }
        files.push_back(std::move(item));
    }
    return true;
}

uint32_t PFLoader::findInChain(uint32_t index, const std::string& name, bool filesOnly) const
{
    // steps stops a looping next chain after one more step than the table size, returning
    // NotFound.
    for(size_t steps = 0; index < mFiles.size() && steps <= mFiles.size(); ++steps)
    {
        const PF::PackedFileItem& item = mFiles[index];
        // filesOnly passes over folders, so a folder "a" does not hide a file "a" later in the
        // same chain.
        if(item.mName == name && (!filesOnly || item.mChild == FileChild))
            return index;
        index = item.mNext;
    }
    return NotFound;
}

uint32_t PFLoader::findFile(const std::string& folder, const std::string& fileName, uint32_t& size) const
{
    size = 0;
    if(mFiles.empty() || mFiles[0].mName != ".")
        return 0;

    const std::vector<std::string> parts =
        folder.empty() ? std::vector<std::string>() : Tools::splitpath(folder, "\\/", true);
    uint32_t index = mFiles[0].mNext;
    for(const std::string& part : parts)
    {
        if(index >= mFiles.size())
            break;
        const uint32_t found = findInChain(index, part, false);
        // A missing folder makes index NotFound, and the size check above then ends the walk.
        index = (found == NotFound) ? NotFound : mFiles[found].mChild;
    }

    const uint32_t file = findInChain(index, fileName, true);
    if(file == NotFound)
        return 0;
    size = mFiles[file].mSize;
    return mFiles[file].mOffset;
}

Ogre::DataStreamPtr PFLoader::getFile(const std::string& folder, const std::string& fileName) const
{
    if(mFiles.empty())
        return Ogre::DataStreamPtr();

    // The archive is opened before the look-up: an archive that has gone from its
    // resource group since init shows up as the engine's exception, found or not.
    Ogre::DataStreamPtr stream = openArchive();
    if(!stream)
        return stream;
    uint32_t size = 0;
    const uint32_t offset = findFile(folder, fileName, size);
    // Not found: the stream just opened is closed and a null stream returned.
    if(offset == 0)
    {
        stream->close();
        return Ogre::DataStreamPtr();
    }
    // The stream is returned open at the file's first byte. The size comes from getFileSize.
    stream->seek(offset);
    return stream;
}

uint32_t PFLoader::getFileSize(const std::string& folder, const std::string& fileName) const
{
    if(mFiles.empty())
        return 0;
    uint32_t size = 0;
    return findFile(folder, fileName, size) != 0 ? size : 0;
}

std::vector<PFLoader::FileInfo> PFLoader::listFiles() const
{
    std::vector<FileInfo> result;
    if(mFiles.empty() || mFiles[0].mName != ".")
        return result;

    // Depth first from the root; every entry is visited once, so cycles end.
    std::vector<bool> visited(mFiles.size(), false);
    struct Pending
    {
        uint32_t index;
        std::string folder;
    };
    // The root chain starts at the "." entry's next link, with an empty folder prefix.
    std::vector<Pending> chains{{mFiles[0].mNext, ""}};
    while(!chains.empty())
    {
        Pending chain = chains.back();
        chains.pop_back();
        std::vector<Pending> subfolders;
        // A visited entry ends the chain, so a looping next link, or two folders sharing one list,
        // still yields each entry once.
        for(uint32_t index = chain.index; index < mFiles.size() && !visited[index]; index = mFiles[index].mNext)
        {
            visited[index] = true;
            const PF::PackedFileItem& item = mFiles[index];
            const std::string path = chain.folder.empty() ? item.mName : chain.folder + "/" + item.mName;
            if(item.mChild == FileChild)
                result.push_back({path, item.mOffset, item.mSize});
            else if(item.mName != ".")
                subfolders.push_back({item.mChild, path});
        }
        // Pushed in reverse so that the first subfolder found is popped first, keeping table
        // order.
        chains.insert(chains.end(), subfolders.rbegin(), subfolders.rend());
    }
    return result;
}
