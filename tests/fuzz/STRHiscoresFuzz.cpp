// The player's "hiscores.str" over the older game's tables: the input is the
// user file's unscrambled text. Every track section found is offered laps
// (best, middling, slowest, not a number) and has entries removed.
#include "FuzzTarget.h"

#include "state/PFLoader.h"
#include "state/STRHiscores.h"
#include "state/STRLoader.h"
#include "writers/PFWriter.h"
#include "writers/UserFilesWriter.h"

#include <limits>

namespace
{
    // A section is a track table only if its name ends with this suffix; the track name is the
    // text before it.
    const std::string suffix = " parameters";

    // Builds a store archive whose data/gamestructure folder holds a scrambled hiscore table for
    // "desert track" with two entries, the older game's tables that the user file is read over.
    std::string storeTables()
    {
        IniText ini;
        UserFilesWriter::addHiscoreTable(ini, "desert track", {{"Ada", "40", "frantic"}, {"Bram", "45.5", "cyber"}});
        PFWriter store;
        store.addFile("data/gamestructure", "hiscores.str", STRWriter::scramble(ini.str(), STRLoader::getKey()));
        return store.build();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so the store is built once, on the first input, and reused for all later inputs.
    static const std::string store = storeTables();
    PFLoader loader;
    if(!kwFuzzOpenArchive(loader, store))
        return 0;
    // Scrambled with the game's key before writing, so that the parser's unscramble step gives
    // back the fuzz bytes as its text.
    kwFuzzWriteUserFile("hiscores.str",
                        STRWriter::scramble(std::string(reinterpret_cast<const char*>(data), size), STRLoader::getKey()));

    STRHiscores hiscores;
    hiscores.parse(loader, kwFuzzUserDir());
    for(const std::string& section : hiscores.getSectionNames())
    {
        // A section named exactly " parameters" is not skipped and yields an empty track name.
        if(section.size() < suffix.size() || section.compare(section.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string track = section.substr(0, section.size() - suffix.size());
        // 1.0 beats an ordinary time, 1.0e30 is slower than one, and NaN compares false with every
        // time.
        for(float lap : {1.0f, 47.0f, 1.0e30f, std::numeric_limits<float>::quiet_NaN()})
            hiscores.updateTrackTime(track, "frantic", "Fuzz", lap);
        // Index 0, index 3 (one past a three-entry table) and the largest uint32, which no table
        // reaches.
        hiscores.remove(track, 0);
        hiscores.remove(track, 3);
        hiscores.remove(track, 0xFFFFFFFFu);
    }
    // Writes the result of the parse and the updates back into the scratch user folder.
    hiscores.save(kwFuzzUserDir());
    return 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    IniText full;
    UserFilesWriter::addHiscoreTable(full, "desert track",
                                     {{"Ada", "40", "frantic"}, {"Bram", "45.5", "cyber"}, {"Cleo", "50", "zig"}});
    UserFilesWriter::addHiscoreTable(full, "mineshaft", {{"Dan", "61.25", "frog"}});
    IniText damaged;
    // A damaged table: one time is not a number and one is empty.
    UserFilesWriter::addHiscoreTable(damaged, "luge", {{"Eve", "abc", "cat"}, {"Fay", "", "dog"}}, 9);
    return {full.str(), damaged.str()};
}
