// Writes a player's hiscore files with the project's own writers, for the
// whole-game tests that open the High Scores screen: a full table of twelve laps
// for one track in "hiscores.str" (scrambled with the default settings key) and a
// time-trial ghost of that track in "hiscores.dat".
// usage: kw-hiscore-files USER_FOLDER TRACK CHARACTER
#include "state/SettingsKey.h"
#include "writers/STRWriter.h"
#include "writers/SectionsFileWriter.h"
#include "writers/UserFilesWriter.h"

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if(argc != 4)
    {
        std::cerr << "usage: kw-hiscore-files USER_FOLDER TRACK CHARACTER\n";
        return 2;
    }
    const std::string folder = argv[1];
    const std::string track = argv[2];
    const std::string character = argv[3];

    std::vector<UserFilesWriter::HiscoreEntry> entries;
    for(int i = 0; i < 12; ++i)
        entries.push_back({"Racer" + std::to_string(i + 1), std::to_string(41 + i) + ".25", character, "1"});
    IniText ini;
    UserFilesWriter::addHiscoreTable(ini, track, entries);

    SectionsFileWriter::Section ghost;
    ghost.name = track;
    ghost.time = 47.5f;
    ghost.character = character;
    ghost.samples.push_back({0.0f, SectionsFileWriter::restingPose(0.0f, 0.0f, 0.0f)});

    std::ofstream table(folder + "/hiscores.str", std::ios::binary);
    table << STRWriter::scramble(ini.str(), DefaultSettingsKey);
    std::ofstream ghosts(folder + "/hiscores.dat", std::ios::binary);
    ghosts << SectionsFileWriter::write({ghost});
    if(!table.flush() || !ghosts.flush())
    {
        std::cerr << "kw-hiscore-files: cannot write into " << folder << "\n";
        return 1;
    }
    return 0;
}
