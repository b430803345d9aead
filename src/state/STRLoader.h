// Reads one scrambled settings file (".str") out of a packed archive and
// unscrambles it. The one-byte key is the same for every file and for both
// directions; it is set once at start-up (default: DefaultSettingsKey).
#pragma once

#include <string>

class PFLoader;

class STRLoader
{
public:
    // The unscrambled text, exactly as long as the file; empty when the archive
    // has no such file or the file is damaged.
    std::string load(const PFLoader& archive, const std::string& folder, const std::string& fileName) const;

    // Every byte combined with the key by exclusive or: scrambles and unscrambles.
    std::string decode(std::string bytes) const;

    static void setKey(unsigned char key);
    static unsigned char getKey();
};
