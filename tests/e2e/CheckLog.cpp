/*
 * Writes each check program's lines to the Ogre log under its name and counts failed checks for
 * the exit status.
 */
#include "CheckLog.h"

#include <OgreLogManager.h>

void CheckLog::say(const std::string& text) const
{
    Ogre::LogManager::getSingleton().logMessage("[" + mName + "]: " + text);
}

void CheckLog::check(bool ok, const std::string& what)
{
    say(std::string(ok ? "ok: " : "FAILED: ") + what);
    if(!ok)
        ++mFailures;
}

int CheckLog::finish() const
{
    say("failures " + std::to_string(mFailures));
    return mFailures == 0 ? 0 : 5;
}
