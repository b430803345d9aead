// The frame every check program of the whole-program tests shares: its usage
// line, the optional "--max-seconds N" after its arguments, polite stops on
// SIGTERM, and errors shown the way the game shows them (exit 1).
#pragma once

#include "CheckLog.h"

#include <functional>
#include <string>
#include <vector>

// Calls run with the program's arguments and time limit (60 s unless given);
// returns what run returns, 2 on a usage error, 1 when run throws.
int runCheckProgram(int argc, char** argv, const char* usage, size_t argumentCount,
                    const std::function<int(const std::vector<std::string>& arguments, double maxSeconds)>& run);

namespace Ogre
{
    class RenderWindow;
    class Root;
}


// Draws frames until SIGTERM (then 0 when no check failed, else 5), the window
// closes or a frame fails (4), or maxSeconds pass (3). Says "frame rendered"
// after the first frame. beforeFrame (when given) runs before each frame.
int renderUntilStopped(Ogre::Root& root, Ogre::RenderWindow* window, double maxSeconds, const CheckLog& log,
                       const std::function<void()>& beforeFrame = {});
