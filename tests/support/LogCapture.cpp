/*
 * Collects the messages of the engine's default log: the constructor makes a log manager when none
 * exists and registers as a listener, and messageLogged stores each message and counts the
 * critical ones. Every access except lines() holds mMutex.
 */
#include "support/LogCapture.h"

#include <OgreLogManager.h>

void LogCapture::ensureEngineLog()
{
    if(Ogre::LogManager::getSingletonPtr())
        return;
    static Ogre::LogManager manager;
    // Arguments: default log, no debugger output, file output suppressed; the static manager lives
    // to process exit.
    manager.createLog("test.log", true, false, true);
}

LogCapture::LogCapture()
{
    ensureEngineLog();
    Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this);
}

LogCapture::~LogCapture()
{
    // Skipped when the log manager is already gone.
    if(Ogre::LogManager* manager = Ogre::LogManager::getSingletonPtr())
        manager->getDefaultLog()->removeListener(this);
}

bool LogCapture::contains(const std::string& text) const
{
    return count(text) > 0;
}

size_t LogCapture::count(const std::string& text) const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    size_t n = 0;
    for(const std::string& line : mLines)
        if(line.find(text) != std::string::npos)
            ++n;
    return n;
}

size_t LogCapture::criticalCount() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mCritical;
}

void LogCapture::clear()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mLines.clear();
    mCritical = 0;
}

void LogCapture::messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool,
                               const Ogre::String&, bool&)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mLines.push_back(message);
    if(level == Ogre::LML_CRITICAL)
        ++mCritical;
}
