// Where the image codec plug-in the game lists lives: the folder "plugins.cfg"
// names (found through KW_SOURCE_DIR), else Debian's. For test programs that
// load the codec without the game's start-up.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

inline std::string imageCodecPlugin()
{
    std::string folder = "/usr/lib/x86_64-linux-gnu/OGRE";
    if(const char* source = std::getenv("KW_SOURCE_DIR"))
    {
        std::ifstream plugins(std::string(source) + "/config/plugins.cfg");
        for(std::string line; std::getline(plugins, line);)
            if(line.rfind("PluginFolder=", 0) == 0)
                folder = line.substr(13);
    }
    return folder + "/Codec_FreeImage";
}
