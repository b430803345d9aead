/*
 * Writes lines to the engine log at critical or normal level, dropping them while no log manager
 * exists; logCritical adds the bracketed prefix.
 */
#include "state/GameLog.h"

#include <OgreLogManager.h>

void logCriticalText(const std::string& text)
{
    if(Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(text, Ogre::LML_CRITICAL);
}

void logNormalText(const std::string& text)
{
    if(Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(text);
}

void logCritical(const std::string& where, const std::string& message)
{
    logCriticalText("[CRITICAL]: [" + where + "]: " + message);
}
