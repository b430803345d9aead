// The player's own files (settings, hiscores, ghosts, music copies): opened
// through the resource group "PF", whose first writable location is the
// player's folder, or, given a directory, at directory/kartwell/name.
// Saves go through UserFileWriter: a file is replaced whole or not at all.
#pragma once

#include <OgreDataStream.h>

#include <string>

// A readable stream on the whole file, or null (the caller reports it).
Ogre::DataStreamPtr getReadableFile(const std::string& directory, const std::string& fileName);

// A writable stream on an empty file (created, or truncated), or null.
Ogre::DataStreamPtr getWritibleFile(const std::string& directory, const std::string& fileName);

// Writes a user file so that a crash or a full disk never leaves it half
// written: the bytes go to a temporary file in the same folder (write), which
// then replaces the old file in one rename (commit). Dropped before commit, the
// temporary file is removed and the old file stays as it was.
class UserFileWriter
{
public:
    UserFileWriter(const std::string& directory, const std::string& fileName);
    ~UserFileWriter();
    UserFileWriter(const UserFileWriter&) = delete;
    UserFileWriter& operator=(const UserFileWriter&) = delete;

    // False when there is nowhere to write the file (no writable location).
    bool hasTarget() const { return !mTarget.empty(); }
    const std::string& getTarget() const { return mTarget; }

    bool write(const std::string& bytes);
    bool commit();
    // True from the moment write() made the temporary file until commit() or the
    // end of the writer: false after a failed write means nothing could be opened.
    bool hasTemporary() const { return mWritten; }

private:
    std::string mFileName;
    std::string mTarget;
    std::string mTemporary;
    bool mWritten = false;
};

// write and commit in one go; failures are logged at critical level.
bool writeUserFile(const std::string& directory, const std::string& fileName, const std::string& bytes);
