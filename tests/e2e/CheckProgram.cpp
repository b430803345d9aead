/*
 * Parses a check program's arguments and time limit, installs the stop handlers and runs its body,
 * and holds the draw loop the programs share.
 */
#include "CheckProgram.h"

#include "platform/MessageBox.h"
#include "platform/StopSignal.h"

#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreWindowEventUtilities.h>

#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int runCheckProgram(int argc, char** argv, const char* usage, size_t argumentCount,
                    const std::function<int(const std::vector<std::string>& arguments, double maxSeconds)>& run)
{
    // An empty argv counts as no arguments instead of wrapping around to a huge count.
    const size_t given = argc > 0 ? static_cast<size_t>(argc - 1) : 0;
    if(given < argumentCount)
    {
        std::fprintf(stderr, "usage: %s\n", usage);
        return 2;
    }
    // Only the required arguments go to run.
    const std::vector<std::string> arguments(argv + 1, argv + 1 + argumentCount);
    double maxSeconds = 60.0;
    // The option is only seen right after the required arguments with a value after it: for two
    // arguments, "prog a b --max-seconds 5" gives 5 seconds.
    if(given >= argumentCount + 2 && std::strcmp(argv[argumentCount + 1], "--max-seconds") == 0)
        maxSeconds = std::atof(argv[argumentCount + 2]);

    platform::installStopSignalHandlers();
    try
    {
        return run(arguments, maxSeconds);
    }
    catch(const Ogre::Exception& e)
    {
        platform::showErrorMessageBox("An exception has occured!", e.getFullDescription());
    }
    catch(const std::exception& e)
    {
        platform::showErrorMessageBox("Check failed:", e.what());
    }
    return 1;
}

int renderUntilStopped(Ogre::Root& root, Ogre::RenderWindow* window, double maxSeconds, const CheckLog& log,
                       const std::function<void()>& beforeFrame)
{
    const auto start = std::chrono::steady_clock::now();
    bool announced = false;
    while(!platform::isStopRequested())
    {
        OgreBites::WindowEventUtilities::messagePump();
        if(beforeFrame)
            beforeFrame();
        if(window->isClosed() || !root.renderOneFrame())
            return 4;
        if(!announced)
        {
            log.say("frame rendered");
            announced = true;
        }
        // The limit is tested after each frame, so at least one frame and "frame rendered" come
        // before a 3.
        if(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > maxSeconds)
            return 3;
    }
    return log.getFailures() == 0 ? 0 : 5;
}
