#include "platform/PluginRoot.h"
#include "platform/XDisplay.h"

#include <OgreException.h>
#include <OgreLogManager.h>

#include <X11/Xlib.h>

#include <string>

namespace platform
{
    namespace
    {
        // A connection to the X display held while the render system opens its
        // own. An X server resets when its last client leaves and then drops the
        // connections still being set up: a test's X server, whose only client
        // is a script asking again and again for the game's window, does so
        // often. Once one connection stands the server keeps the others.
        class DisplayHold
        {
        public:
            DisplayHold()
            {
                int tries = 0;
                mDisplay = static_cast<Display*>(openXDisplay(20, &tries));
                if(mDisplay && tries > 1)
                    Ogre::LogManager::getSingleton().logMessage("[PluginRoot]: the X display took " +
                                                                std::to_string(tries) + " attempts to connect");
                // The render system takes the close button's message name only
                // when the X server knows it already, which one without a window
                // manager does not: its message pump would then drop the close
                // of a window. Made here, it lasts while a connection stands.
                if(mDisplay)
                    XInternAtom(mDisplay, "WM_DELETE_WINDOW", False);
            }
            ~DisplayHold()
            {
                if(mDisplay)
                    XCloseDisplay(mDisplay);
            }
            DisplayHold(const DisplayHold&) = delete;
            DisplayHold& operator=(const DisplayHold&) = delete;

        private:
            Display* mDisplay = nullptr;
        };
    }

    // The engine loads the plug-ins in its root's constructor; an error a
    // plug-in throws there points into the plug-in's own texts (its type and
    // file names), and the failed constructor unloads the plug-in before anyone
    // reads the error: reading it then crashes the program before it can say
    // why. So the root is built without plug-ins, and they are loaded here,
    // where the error is read while its plug-in is still loaded and passed on
    // as an error of our own. Without a display at all the render system says
    // so itself.
    PluginRoot::PluginRoot(const std::string& pluginsFile, const std::string& configFile,
                           const std::string& logFile)
        : Ogre::Root("", configFile, logFile)
    {
        if(pluginsFile.empty())
            return;
        const DisplayHold display;
        try
        {
            loadPlugins(pluginsFile);
        }
        catch(const Ogre::Exception& e)
        {
            const std::string message =
                "an engine plug-in failed to start: " + e.getDescription() + " (" + e.getSource() + ")";
            Ogre::LogManager::getSingleton().logMessage("[CRITICAL]: [PluginRoot]: " + message, Ogre::LML_CRITICAL);
            OGRE_EXCEPT(Ogre::Exception::ERR_INTERNAL_ERROR, message, "PluginRoot");
        }
    }
}
