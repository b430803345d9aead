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
    lastWriteOk = false;
    UserFileWriter writer(userDir, mFileName);
    if(!writer.hasTarget())
    {
        Ogre::LogManager::getSingleton().logMessage("[WritableSettings::writeFile]: Error - no stream available",
                                                    Ogre::LML_CRITICAL);
        return;
    }
    lastWriteOk = writer.write(STRLoader().decode(text)) && writer.commit();
}
