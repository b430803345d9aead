// Reads "resources.cfg" in file order (the engine's reader sorts the groups by
// name) and fills in the two locations that depend on the machine:
// ${KW_USER_DIR}, the player's writable folder (default $XDG_DATA_HOME, or
// ~/.local/share, + "/kartwell-vavura"), and ${KW_DATA_DIR}, the folder of the
// older game's data (default "data"). Any other ${NAME} is taken from the
// environment. Lines: [group], type=location, "#" comments; separators tab, ":", "=".
#pragma once

#include <functional>
#include <string>
#include <vector>

class ResourcesConfig
{
public:
    struct Location
    {
        std::string mGroup;
        std::string mType;
        std::string mName;
    };

    // How a variable is looked up; the game uses the process environment.
    using Environment = std::function<const char*(const std::string&)>;

    static std::vector<Location> parse(const std::string& text, const Environment& environment);
    static std::string expand(const std::string& value, const Environment& environment);
    static Environment processEnvironment();
};
