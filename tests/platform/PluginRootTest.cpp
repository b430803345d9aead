/*
 * Loads the OpenGL render-system plug-in through PluginRoot with DISPLAY set to an X display that
 * does not exist. The constructor is expected to throw an Ogre exception whose full description
 * names the plug-in failure and the X error, and to leave no Ogre root behind.
 */
#include "platform/PluginRoot.h"

#include "support/ImageCodecPlugin.h"

#include <OgreException.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace
{
    // The render system's error is read after the root that loaded it has gone:
    // the engine's own loading crashed the program there. It must also say why.
    TEST(PluginRootTest, RenderSystemWithoutDisplayIsReportedAfterTheRootHasGone)
    {
        const std::string missing = ":59999";
        // This socket file exists only if a server runs on display :59999; the display could then
        // open, and the failure under test would not happen.
        if(std::filesystem::exists("/tmp/.X11-unix/X59999"))
            GTEST_SKIP() << "display " << missing << " exists here";
        const std::filesystem::path plugins = std::filesystem::temp_directory_path() / "PluginRootTest.cfg";
        std::ofstream(plugins) << "PluginFolder=" << enginePlugin("") << "\nPlugin=RenderSystem_GL\n";

        // DISPLAY is saved and put back afterwards, or unset again if it was unset, so later tests
        // see the environment they started with.
        const char* before = std::getenv("DISPLAY");
        const std::optional<std::string> display = before ? std::optional<std::string>(before) : std::nullopt;
        setenv("DISPLAY", missing.c_str(), 1);
        std::string error;
        try
        {
            platform::PluginRoot root(plugins.string(), "", "");
            ADD_FAILURE() << "the render system started without a display";
        }
        catch(const Ogre::Exception& e)
        {
            error = e.getFullDescription();
        }
        if(display)
            setenv("DISPLAY", display->c_str(), 1);
        else
            unsetenv("DISPLAY");
        std::filesystem::remove(plugins);

        EXPECT_NE(error.find("an engine plug-in failed to start: Couldn`t open X display " + missing), std::string::npos)
            << error;
        EXPECT_EQ(Ogre::Root::getSingletonPtr(), nullptr);
    }
}
