// What a check program tells the test script through Ogre.log: lines "[Name]:
// text", each check as "ok: ..." or "FAILED: ...", and at the end "failures N".
// The engine's log manager must exist before the first line.
#pragma once

#include <string>

class CheckLog
{
public:
    explicit CheckLog(std::string name) : mName(std::move(name)) {}

    void say(const std::string& text) const;
    void check(bool ok, const std::string& what);
    int getFailures() const { return mFailures; }
    // Says "failures N"; the program's exit status: 0 when nothing failed, else 5.
    int finish() const;

private:
    std::string mName;
    int mFailures = 0;
};
