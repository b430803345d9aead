// Records what the game writes to the engine log while a test runs, so tests can
// check log lines ("[PFLoader::init]: ...") without a file. Makes the engine's
// log manager (file output off) the first time one is needed. Takes lines from
// any thread (a test may run several network clients at once; the engine log
// itself does not lock); lines() is for when no other thread logs.
#pragma once

#include <OgreLog.h>

#include <mutex>
#include <string>
#include <vector>

class LogCapture : public Ogre::LogListener
{
public:
    LogCapture();
    ~LogCapture() override;

    const std::vector<std::string>& lines() const { return mLines; }
    bool contains(const std::string& text) const;
    size_t count(const std::string& text) const;
    size_t criticalCount() const;
    void clear();

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool maskDebug,
                       const Ogre::String& logName, bool& skipThisMessage) override;

    // The engine log of the test process; made on first use, file output off.
    static void ensureEngineLog();

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
    size_t mCritical = 0;
};
