/*
 * Turns an archive entry into settings text by reading exactly that file's bytes and applying one
 * shared key byte to each.
 */
#include "state/STRLoader.h"

#include "state/FileView.h"
#include "state/PFLoader.h"
#include "state/SettingsKey.h"

namespace
{
    // One key for the whole program; setKey changes it for every later load and decode.
    unsigned char settingsKey = DefaultSettingsKey;
}

std::string STRLoader::load(const PFLoader& archive, const std::string& folder, const std::string& fileName) const
{
    FileView file(archive, folder, fileName);
    if(!file.isOpen())
        return std::string();
    return decode(file.bytes());
}

std::string STRLoader::decode(std::string bytes) const
{
    const char key = static_cast<char>(settingsKey);
    for(char& c : bytes)
        c ^= key;
    return bytes;
}

void STRLoader::setKey(unsigned char key)
{
    settingsKey = key;
}

unsigned char STRLoader::getKey()
{
    return settingsKey;
}
