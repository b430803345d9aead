/*
 * Starts the engine once per process, with a log whose listener copies critical messages to
 * standard error. A tool can then open a data folder as the game does: the folder is registered as
 * a file-system location in the "PF" resource group, and GameState reads it.
 */
#include "ToolEngine.h"

#include "state/GameState.h"

#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <iostream>
#include <memory>

namespace
{
    class CriticalToStderr : public Ogre::LogListener
    {
    public:
        void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool, const Ogre::String&,
                           bool&) override
        {
            if(level == Ogre::LML_CRITICAL)
                std::cerr << message << "\n";
        }
    };
}

namespace ToolEngine
{
    void start(const std::string& logName)
    {
        // Destroyed in reverse: the root logs as it shuts down, to the log and its echo.
        static CriticalToStderr echo;
        static std::unique_ptr<Ogre::LogManager> log;
        static std::unique_ptr<Ogre::Root> root;
        // The first call's logName stays in use; any later call returns here.
        if(root)
            return;
        log = std::make_unique<Ogre::LogManager>();
        // The arguments make this the default log, with no debugger output and no file output.
        log->createLog(logName, true, false, true)->addListener(&echo);
        root = std::make_unique<Ogre::Root>("", "", "");
    }

    bool openData(const std::string& tool, const std::string& dataDir, GameState& state)
    {
        start(tool + ".log");
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(dataDir, "FileSystem", "PF");
        state.initOriginalData();
        if(state.mOriginalDataFound)
            return true;
        std::cerr << tool << ": no archives of the older game in " << dataDir << "\n";
        return false;
    }
}
