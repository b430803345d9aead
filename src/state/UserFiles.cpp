/*
 * Finds where the player's files live and writes them by replacing them whole. With no directory,
 * reads try the first writable file-system location of group "PF" straight from disk and then the
 * engine's lookup, and writes go to that location; with a directory, both use
 * directory/mAndroidStorageDir/name. UserFileWriter needs write before commit: write fills and
 * syncs a dot-prefixed temporary next to the target, commit renames it over the target, and the
 * destructor removes one never committed.
 */
#include "state/UserFiles.h"

#include "state/GameLog.h"
#include "state/GameResources.h"
#include "state/PFLoader.h"

#include <OgreArchive.h>
#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
    const char* const UserGroup = "PF";

    std::string directoryPath(const std::string& directory, const std::string& fileName)
    {
        return directory + "/" + PFLoader::mAndroidStorageDir + "/" + fileName;
    }

    // The folder of the first writable file-system location of the group, as the
    // engine would pick it for a new resource; empty when there is none.
    std::string writableFolder(const std::string& group)
    {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        if(!groups.resourceGroupExists(group))
            return std::string();
        for(const auto& location : groups.getResourceLocationList(group))
        {
            // Read-only locations and archives of any other type are skipped; the first match in
            // the group's list order wins.
            if(!location.archive->isReadOnly() && location.archive->getType() == "FileSystem")
                return location.archive->getName();
        }
        return std::string();
    }
}

Ogre::DataStreamPtr getReadableFile(const std::string& directory, const std::string& fileName)
{
    if(directory.empty())
    {
        // The player's folder first, straight from the disk: the engine indexes a
        // location once, and would not see a file that a save made since.
        const std::string folder = writableFolder(UserGroup);
        if(!folder.empty())
        {
            if(Ogre::DataStreamPtr stream = openHostFile(folder + "/" + fileName, fileName))
                return stream;
        }
        try
        {
            // Any Ogre::Exception from this lookup gives a null stream, the same as a missing
            // file.
            return openGameResource(fileName, UserGroup);
        }
        catch(const Ogre::Exception&)
        {
            return Ogre::DataStreamPtr();
        }
    }

    Ogre::LogManager::getSingleton().logMessage("[getReadableFile]: Load from directory " + directory);
    return openHostFile(directoryPath(directory, fileName), fileName);
}

Ogre::DataStreamPtr getWritibleFile(const std::string& directory, const std::string& fileName)
{
    if(directory.empty())
    {
        try
        {
            // The true lets createResource overwrite an existing file; the empty location pattern
            // leaves the choice of writable location to the engine.
            return Ogre::ResourceGroupManager::getSingleton().createResource(fileName, UserGroup, true, "");
        }
        catch(const Ogre::Exception& e)
        {
            Ogre::LogManager::getSingleton().logMessage(
                "[getWritibleFile]: CreateResource error: " + e.getFullDescription(), Ogre::LML_CRITICAL);
            return Ogre::DataStreamPtr();
        }
    }

    Ogre::LogManager::getSingleton().logMessage("[getWritibleFile]: Save to directory " + directory);
    return openHostFile(directoryPath(directory, fileName), fileName, true);
}

UserFileWriter::UserFileWriter(const std::string& directory, const std::string& fileName) : mFileName(fileName)
{
    std::string folder;
    if(directory.empty())
    {
        folder = writableFolder(UserGroup);
        if(folder.empty())
        {
            logCritical("UserFileWriter", "no writable location in the resource group PF for " + fileName);
            // mTarget stays empty, so every later write fails at once and hasTarget reports false.
            return;
        }
    }
    else
    {
        folder = directory + "/" + PFLoader::mAndroidStorageDir;
    }
    mTarget = folder + "/" + fileName;
    // Kept in the target's folder so that commit renames within one file system; "hiscores.dat"
    // gives ".hiscores.dat.partial".
    mTemporary = folder + "/." + fileName + ".partial";
}

UserFileWriter::~UserFileWriter()
{
    // Still set means no commit succeeded, so the partial file goes and the old target stays
    // untouched.
    if(mWritten)
        std::remove(mTemporary.c_str());
}

bool UserFileWriter::write(const std::string& bytes)
{
    if(mTarget.empty())
        return false;

    // O_TRUNC clears a partial file left by an earlier failed attempt; O_CLOEXEC keeps the
    // descriptor out of child processes.
    const int fd = ::open(mTemporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if(fd < 0)
    {
        logCritical("UserFileWriter::write", "cannot create " + mTemporary + ": " + std::strerror(errno));
        return false;
    }
    // Set as soon as the file exists, so the destructor removes it even when a write below fails.
    mWritten = true;
    size_t done = 0;
    while(done < bytes.size())
    {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A write that a signal interrupted is retried; a zero return counts as failure so the
        // loop cannot spin forever.
        if(n < 0 && errno == EINTR)
            continue;
        if(n <= 0)
        {
            logCritical("UserFileWriter::write", "cannot write " + mTemporary + ": " + std::strerror(errno));
            ::close(fd);
            return false;
        }
        // Short writes are normal; the next call resumes where the last one stopped.
        done += static_cast<size_t>(n);
    }
    // On disk before it replaces the old file, so a power cut leaves one or the other.
    if(::fsync(fd) != 0 || ::close(fd) != 0)
    {
        logCritical("UserFileWriter::write", "cannot finish " + mTemporary + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

bool UserFileWriter::commit()
{
    if(!mWritten)
        return false;
    // POSIX rename replaces an existing target in one step, so readers see the old file or the new
    // one, never a mix.
    if(std::rename(mTemporary.c_str(), mTarget.c_str()) != 0)
    {
        logCritical("UserFileWriter::commit", "cannot replace " + mTarget + ": " + std::strerror(errno));
        return false;
    }
    // Cleared so the destructor does not try to remove a temporary path that no longer exists.
    mWritten = false;
    return true;
}

bool writeUserFile(const std::string& directory, const std::string& fileName, const std::string& bytes)
{
    UserFileWriter writer(directory, fileName);
    // commit runs only after write returned true, so a half-written temporary never replaces the
    // target.
    return writer.write(bytes) && writer.commit();
}
