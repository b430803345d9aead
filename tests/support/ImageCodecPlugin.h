// Where the engine plug-ins the game lists live: the folder "plugins.cfg" names
// (found through KW_SOURCE_DIR), else Debian's. For test programs that load the
// image codec or the particle plug-in without the game's start-up.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

inline std::string enginePlugin(const std::string& name)
{
    std::string folder = "/usr/lib/x86_64-linux-gnu/OGRE";
    if(const char* source = std::getenv("KW_SOURCE_DIR"))
    {
        std::ifstream plugins(std::string(source) + "/config/plugins.cfg");
        for(std::string line; std::getline(plugins, line);)
            if(line.rfind("PluginFolder=", 0) == 0)
                folder = line.substr(13);
    }
    return folder + "/" + name;
}

inline std::string imageCodecPlugin()
{
    return enginePlugin("Codec_FreeImage");
}
