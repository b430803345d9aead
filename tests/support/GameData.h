// Writes the older game's archives into a user directory the way the game state
// opens them (<dir>/kartwell/<archive>), with the sample world's catalogue and
// tables, and a player.str of the test's choosing.
#pragma once

#include "support/ArchiveDir.h"

#include <string>
#include <vector>

class GameData
{
public:
    // The archives to write: any of "data.pf", "gameshell.pf", "store.pf", "patch.pf".
    explicit GameData(const std::vector<std::string>& archives = {"data.pf", "gameshell.pf", "store.pf", "patch.pf"});

    const std::string& path() const { return mDir.path(); }
    const ArchiveDir& dir() const { return mDir; }

    // player.str from unscrambled INI text.
    void writePlayerSettings(const std::string& iniText) const;

private:
    ArchiveDir mDir;
};
