// The engine's root object, its plug-ins loaded so that one failing to start
// (the OpenGL render system without an X display) is reported, never a crash.
// The game and the check programs start the engine through it; loading the
// plug-ins may wait up to a second for an X server that drops connections.
#pragma once

#include <OgreRoot.h>

#include <string>

namespace platform
{
    class PluginRoot : public Ogre::Root
    {
    public:
        // The names as Ogre::Root takes them; an empty plug-in list loads none.
        PluginRoot(const std::string& pluginsFile, const std::string& configFile, const std::string& logFile);
    };
}
