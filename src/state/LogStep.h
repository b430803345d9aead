// The log lines of one loading or frame step: "[Class::operation]: Enter" when
// it begins and "[Class::operation]: Exit" when it ends, however it ends. The
// per-frame steps write them at the trivial level, which the normal log detail
// leaves out. Costs one string per line; nothing is written without a log.
#pragma once

#include <OgreLog.h>

#include <string>

class LogStep
{
public:
    explicit LogStep(const char* where, Ogre::LogMessageLevel level = Ogre::LML_NORMAL);
    ~LogStep();
    LogStep(const LogStep&) = delete;
    LogStep& operator=(const LogStep&) = delete;

private:
    void write(const char* what) const;

    const char* mWhere;
    Ogre::LogMessageLevel mLevel;
};
