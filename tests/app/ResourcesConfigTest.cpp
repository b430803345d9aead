// "resources.cfg" as the game reads it: groups and locations in file order (the
// engine's own reader sorts groups by name), the engine's separators and
// comments, and the two machine-dependent locations filled in.
#include "app/ResourcesConfig.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
    // Builds the variable lookup that parse and expand use: a name in the map gives its value, and
    // any other name gives nullptr. The map is copied into the lambda, so the returned pointers
    // stay valid for as long as the function object lives.
    ResourcesConfig::Environment environment(const std::map<std::string, std::string>& variables)
    {
        return [variables](const std::string& name) -> const char* {
            const auto found = variables.find(name);
            return found == variables.end() ? nullptr : found->second.c_str();
        };
    }

    // Produces one "group|type|name" string per location, so order and content are checked in a
    // single comparison.
    std::vector<std::string> flatten(const std::vector<ResourcesConfig::Location>& locations)
    {
        std::vector<std::string> lines;
        for(const ResourcesConfig::Location& l : locations)
            lines.push_back(l.mGroup + "|" + l.mType + "|" + l.mName);
        return lines;
    }
}

// Comment lines (# and @) and the entry before any group are dropped. '=', ':', tabs and spaces
// all separate type from name and are trimmed. A line with no separator or an empty name is
// skipped, and the second [Lua] adds its location at the end instead of joining the first.
TEST(ResourcesConfigTest, GroupsAndLocationsKeepFileOrder)
{
    const std::string text = "# comment\r\n"
                             "@ also a comment\n"
                             "ignored=before any group\n"
                             "[PF]\n"
                             "FileSystem=${KW_USER_DIR}\n"
                             "FileSystem = ${KW_DATA_DIR}\n"
                             "[Lua]\n"
                             "  FileSystem:config  \n"
                             "[General]\n"
                             "FileSystem\t= media\n"
                             "Zip=/usr/share/packs/Trays.zip\n"
                             "no separator here\n"
                             "FileSystem=\n"
                             "[Lua]\n"
                             "FileSystem=more/scripts\n";
    const auto locations =
        ResourcesConfig::parse(text, environment({{"KW_USER_DIR", "/home/p/kw"}, {"KW_DATA_DIR", "/data"}}));
    EXPECT_EQ((std::vector<std::string>{"PF|FileSystem|/home/p/kw", "PF|FileSystem|/data", "Lua|FileSystem|config",
                                        "General|FileSystem|media", "General|Zip|/usr/share/packs/Trays.zip",
                                        "Lua|FileSystem|more/scripts"}),
              flatten(locations));
}

// KW_USER_DIR falls back to XDG_DATA_HOME, then to HOME/.local/share, each with the game's folder
// appended; a set KW_USER_DIR wins. KW_DATA_DIR defaults to "data", other unset variables become
// empty, and an unclosed "${" stays as written.
TEST(ResourcesConfigTest, MachineLocationsFallBackToTheirDefaults)
{
    const struct
    {
        std::map<std::string, std::string> variables;
        std::string value;
        std::string expanded;
    } cases[] = {
        {{{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "${KW_USER_DIR}", "/xdg/kartwell-vavura"},
        {{{"HOME", "/home/p"}}, "${KW_USER_DIR}", "/home/p/.local/share/kartwell-vavura"},
        {{{"KW_USER_DIR", "/own"}, {"HOME", "/home/p"}}, "${KW_USER_DIR}/x", "/own/x"},
        {{}, "${KW_DATA_DIR}", "data"},
        {{{"OTHER", "o"}}, "a/${OTHER}/${UNSET}/b", "a/o//b"},
        {{}, "open ${KW_DATA_DIR", "open ${KW_DATA_DIR"},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.expanded, ResourcesConfig::expand(c.value, environment(c.variables)));
    }
}
