// Writes the older game's scrambled settings files (".str"): INI text whose every
// byte is combined by exclusive or with a one-byte key. IniText composes the
// text the way the game's own writer lays it out: global keys first, without a
// header, then each section in the order it was started; " = " and CR LF.
#pragma once

#include <string>
#include <utility>
#include <vector>

class IniText
{
public:
    // Starts (or returns to) a section; "" is the global keys.
    IniText& section(const std::string& name);
    IniText& set(const std::string& key, const std::string& value);

    std::string str() const;

private:
    struct Section
    {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;
    };
    std::vector<Section> mSections{Section{}};
    size_t mCurrent = 0;
};

namespace STRWriter
{
    std::string scramble(const std::string& text, unsigned char key);
    bool writeFile(const std::string& path, const std::string& text, unsigned char key);

    // "{a,b,c}" as the settings files write lists and vectors.
    std::string list(const std::vector<std::string>& items);
}
