// The parts of the player's own settings files that have a layout beyond plain
// keys: a track's hiscore table (four parallel lists, best first) and a
// player's progress section. Compose with IniText, scramble with STRWriter.
#pragma once

#include "STRWriter.h"

#include <optional>
#include <string>
#include <vector>

namespace UserFilesWriter
{
    struct HiscoreEntry
    {
        std::string name;
        std::string lapTime;
        std::string character;
        std::string marker = "1";
    };

    // "<track> parameters" with "Number of Entries" (entries.size() unless given).
    void addHiscoreTable(IniText& ini, const std::string& track, const std::vector<HiscoreEntry>& entries,
                         std::optional<int> numberOfEntries = std::nullopt);

    // "<player> parameters" with "Level" and "fruit".
    void addPlayerProgress(IniText& ini, const std::string& player, const std::string& level,
                           const std::vector<bool>& fruit);
}
