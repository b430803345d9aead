#include "state/LogStep.h"

#include <OgreLogManager.h>

LogStep::LogStep(const char* where, Ogre::LogMessageLevel level) : mWhere(where), mLevel(level)
{
    write("Enter");
}

LogStep::~LogStep()
{
    write("Exit");
}

void LogStep::write(const char* what) const
{
    Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr();
    // The trivial lines of every frame are not even made unless the log wants them.
    if(!log || !log->getDefaultLog() || log->getDefaultLog()->getLogDetail() + mLevel < Ogre::LML_CRITICAL)
        return;
    log->logMessage(std::string("[") + mWhere + "]: " + what, mLevel);
}
