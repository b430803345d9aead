/*
 * Composes INI text and scrambles it for settings files. IniText keeps sections and their keys in
 * the order of first use, with the unnamed global section always first, and str() renders them.
 * scramble() XORs each byte with the key, and writeFile() stores the scrambled bytes. list()
 * formats values as a brace list.
 */
#include "STRWriter.h"

#include <fstream>

// Naming a section that already exists makes it current again, so keys set later join its first
// occurrence instead of starting a second header.
IniText& IniText::section(const std::string& name)
{
    for(size_t i = 0; i < mSections.size(); ++i)
    {
        if(mSections[i].name == name)
        {
            mCurrent = i;
            return *this;
        }
    }
    mSections.push_back(Section{name, {}});
    mCurrent = mSections.size() - 1;
    return *this;
}

// Setting a key already present in the current section replaces its value in place, so keys stay
// in the order they were first set.
IniText& IniText::set(const std::string& key, const std::string& value)
{
    for(auto& entry : mSections[mCurrent].keys)
    {
        if(entry.first == key)
        {
            entry.second = value;
            return *this;
        }
    }
    mSections[mCurrent].keys.emplace_back(key, value);
    return *this;
}

std::string IniText::str() const
{
    std::string text;
    for(const Section& section : mSections)
    {
        // The global section has no header. A blank line goes before each header unless nothing
        // has been written yet: with no global keys, the first section starts the text.
        if(!section.name.empty())
        {
            if(!text.empty())
                text += "\r\n";
            text += "[" + section.name + "]\r\n";
        }
        for(const auto& [key, value] : section.keys)
            text += key + " = " + value + "\r\n";
    }
    return text;
}

namespace STRWriter
{
    // The operation undoes itself: scrambling twice with the same key gives the text back.
    std::string scramble(const std::string& text, unsigned char key)
    {
        std::string out(text);
        for(char& c : out)
            c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
        return out;
    }

    bool writeFile(const std::string& path, const std::string& text, unsigned char key)
    {
        const std::string bytes = scramble(text, key);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
    }

    // An empty list gives "{}".
    std::string list(const std::vector<std::string>& items)
    {
        std::string text = "{";
        for(size_t i = 0; i < items.size(); ++i)
        {
            if(i)
                text += ",";
            text += items[i];
        }
        return text + "}";
    }
}
