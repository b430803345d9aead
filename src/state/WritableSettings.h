// Reading and writing one scrambled settings file of the player's own
// ("player.str", "hiscores.str") in the player's folder. A write replaces the
// file whole or not at all, and lastWriteOk says which.
#pragma once

#include <string>

class WritableSettings
{
public:
    explicit WritableSettings(const std::string& fileName) : mFileName(fileName) {}

    // The unscrambled text of the user file, or empty when there is none.
    std::string parse(const std::string& userDir) const;
    // Scrambles the text and saves it as the user file; sets lastWriteOk.
    void writeFile(const std::string& userDir, const std::string& text);

    const std::string& getFileName() const { return mFileName; }

    bool lastWriteOk = false;

protected:
    std::string mFileName;
};
