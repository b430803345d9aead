// Settings documents parsed the way the game parses them: the INI text is
// scrambled with the current key, packed into an archive and read back.
#pragma once

#include "support/ArchiveDir.h"

#include <memory>
#include <string>

class PFLoader;
class STRSettings;

class SettingsFixture
{
public:
    // Packs the texts as files of one archive ("store.pf") and opens it.
    void pack(const std::string& folder, const std::string& fileName, const std::string& iniText);
    const PFLoader& archive();

    const ArchiveDir& dir() const { return mDir; }

private:
    ArchiveDir mDir;
    struct Files;
    std::shared_ptr<Files> mFiles;
};
