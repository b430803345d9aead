/*
 * Fills IniText sections for a track's hiscore table and a player's progress. Entries are split
 * into parallel lists joined by STRWriter::list, so position i in every list belongs to entry i.
 */
#include "UserFilesWriter.h"

namespace UserFilesWriter
{
    void addHiscoreTable(IniText& ini, const std::string& track, const std::vector<HiscoreEntry>& entries,
                         std::optional<int> numberOfEntries)
    {
        std::vector<std::string> names, times, characters, markers;
        for(const HiscoreEntry& entry : entries)
        {
            names.push_back(entry.name);
            times.push_back(entry.lapTime);
            characters.push_back(entry.character);
            markers.push_back(entry.marker);
        }
        // A given count is written as is, even if it differs from the list lengths: three entries
        // with numberOfEntries 5 store "5".
        const int count = numberOfEntries.value_or(static_cast<int>(entries.size()));
        ini.section(track + " parameters")
            .set("Number of Entries", std::to_string(count))
            .set("names", STRWriter::list(names))
            .set("lap times", STRWriter::list(times))
            .set("characters", STRWriter::list(characters))
            .set("4th dimension coefficient", STRWriter::list(markers));
    }

    void addPlayerProgress(IniText& ini, const std::string& player, const std::string& level,
                           const std::vector<bool>& fruit)
    {
        std::vector<std::string> flags;
        // Each trophy flag becomes "1" or "0", so {true, false} is listed as "1", "0".
        for(bool trophy : fruit)
            flags.push_back(trophy ? "1" : "0");
        ini.section(player + " parameters").set("Level", level).set("fruit", STRWriter::list(flags));
    }
}
