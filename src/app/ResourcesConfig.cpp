/*
 * Splits resources.cfg text into group, type and location triples and fills ${NAME} references in
 * each location. parse walks the lines once, keeping the most recent [group] header as the group
 * of each following entry. It hands every location to expand, which asks the given Environment for
 * each name and falls back to defaultValue for the two machine-dependent names. processEnvironment
 * supplies the lookup the game itself uses, built on getenv.
 */
#include "app/ResourcesConfig.h"

#include <cstdlib>
#include <sstream>

namespace
{
    // Strips spaces, tabs, carriage returns and line feeds at both ends. An empty or all-blank
    // text gives an empty string.
    std::string trim(const std::string& text)
    {
        const size_t begin = text.find_first_not_of(" \t\r\n");
        if(begin == std::string::npos)
            return std::string();
        const size_t end = text.find_last_not_of(" \t\r\n");
        return text.substr(begin, end - begin + 1);
    }

    // Reached only when the variable is unset or set to an empty string. KW_USER_DIR prefers a
    // non-empty XDG_DATA_HOME, then HOME, then the current folder ".", each followed by its own
    // suffix. Any name other than the two gives an empty string, so an unknown unset reference
    // simply disappears from the value.
    std::string defaultValue(const std::string& name, const ResourcesConfig::Environment& environment)
    {
        if(name == "KW_USER_DIR")
        {
            const char* dataHome = environment("XDG_DATA_HOME");
            if(dataHome && *dataHome)
                return std::string(dataHome) + "/kartwell-vavura";
            const char* home = environment("HOME");
            return std::string(home ? home : ".") + "/.local/share/kartwell-vavura";
        }
        if(name == "KW_DATA_DIR")
            return "data";
        return std::string();
    }
}

// Copies the text up to each "${" and replaces "${NAME}" through the next "}". Text after the last
// reference is copied unchanged, and so is an opening "${" that has no closing brace. Example:
// "${KW_DATA_DIR}/x" with KW_DATA_DIR unset gives "data/x".
std::string ResourcesConfig::expand(const std::string& value, const Environment& environment)
{
    std::string result;
    size_t position = 0;
    while(position < value.size())
    {
        const size_t start = value.find("${", position);
        // With no "${" left there is no search for a brace, and both that case and an unclosed
        // "${" fall into the branch that copies the rest.
        const size_t end = start == std::string::npos ? std::string::npos : value.find('}', start + 2);
        if(end == std::string::npos)
        {
            result += value.substr(position);
            break;
        }
        result += value.substr(position, start - position);
        const std::string name = value.substr(start + 2, end - start - 2);
        const char* set = environment(name);
        result += (set && *set) ? std::string(set) : defaultValue(name, environment);
        position = end + 1;
    }
    return result;
}

std::vector<ResourcesConfig::Location> ResourcesConfig::parse(const std::string& text,
                                                             const Environment& environment)
{
    std::vector<Location> locations;
    std::istringstream lines(text);
    std::string line;
    std::string group;
    while(std::getline(lines, line))
    {
        // The engine's own reader: "#" and "@" start comments, a run of
        // separators ("FileSystem\t= media") splits the type from the location.
        line = trim(line);
        if(line.empty() || line[0] == '#' || line[0] == '@')
            continue;
        if(line.front() == '[')
        {
            const size_t close = line.find(']');
            // A header without "]" takes the rest of the line as its name. "[]" leaves the group
            // empty, so entries are skipped until the next named header.
            group = trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            continue;
        }
        const char* const separators = "\t:=";
        const size_t separator = line.find_first_of(separators);
        // Entries before the first group header and lines without any separator are dropped.
        if(separator == std::string::npos || group.empty())
            continue;
        // Skips the whole run of separators, so "FileSystem\t= media" gives the location "media".
        // A line that has only a type and separators has no value and is dropped below.
        const size_t value = line.find_first_not_of(separators, separator);
        const std::string type = trim(line.substr(0, separator));
        const std::string name =
            value == std::string::npos ? std::string() : expand(trim(line.substr(value)), environment);
        if(!type.empty() && !name.empty())
            locations.push_back({group, type, name});
    }
    return locations;
}

ResourcesConfig::Environment ResourcesConfig::processEnvironment()
{
    return [](const std::string& name) -> const char* { return std::getenv(name.c_str()); };
}
