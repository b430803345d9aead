/*
 * Reads and writes one user settings file through STRLoader. parse opens the readable copy in the
 * user directory and returns its decoded text. writeFile passes the text through
 * STRLoader().decode and hands it to a UserFileWriter, which writes to a temporary and then
 * commits it. lastWriteOk is true only when both the write and the commit succeeded.
 */
#include "state/WritableSettings.h"

#include "state/STRLoader.h"
#include "state/UserFiles.h"

#include <OgreLogManager.h>

std::string WritableSettings::parse(const std::string& userDir) const
{
    Ogre::DataStreamPtr stream = getReadableFile(userDir, mFileName);
    if(!stream)
    {
        Ogre::LogManager::getSingleton().logMessage("[WritableSettings::parse]: Error - no stream available",
                                                    Ogre::LML_CRITICAL);
        return std::string();
    }
    // An unreadable or empty file counts as no settings: it is closed and the result is empty,
    // with no log line.
    if(!stream->isReadable() || stream->size() == 0)
    {
        stream->close();
        return std::string();
    }
    std::string bytes = stream->getAsString();
    stream->close();
    return STRLoader().decode(std::move(bytes));
}

void WritableSettings::writeFile(const std::string& userDir, const std::string& text)
{
    // Cleared first, so every early return leaves it false.
    lastWriteOk = false;
    UserFileWriter writer(userDir, mFileName);
    // No place to write, or a temporary file that cannot be made, is this file's
    // "no stream"; a failure after that the writer reports itself.
    const bool written = writer.hasTarget() && writer.write(STRLoader().decode(text));
    if(!writer.hasTemporary() && !written)
    {
        Ogre::LogManager::getSingleton().logMessage("[WritableSettings::writeFile]: Error - no stream available",
                                                    Ogre::LML_CRITICAL);
        return;
    }
    // commit runs only after a successful write; a failed write with a temporary reaches this line
    // and leaves the flag false.
    lastWriteOk = written && writer.commit();
}
