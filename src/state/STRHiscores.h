// "hiscores.str": the best-lap table of every track, one section per track
// ("<track> parameters") with four parallel lists, best first. The older
// game's tables are the defaults; the player's own file replaces them whole.
#pragma once

#include "state/STRSettings.h"
#include "state/WritableSettings.h"

#include <string>

class STRHiscores : public STRSettings, public WritableSettings
{
public:
    STRHiscores() : WritableSettings("hiscores.str") {}

    // The older game's tables from the store archive, then the user's file over them.
    void parse(const PFLoader& store, const std::string& userDir);
    void save(const std::string& userDir);

    // Offers a lap; the table changes when the lap beats an entry. True only
    // when it became the track's new best.
    bool updateTrackTime(const std::string& track, const std::string& character, const std::string& playerName,
                         float lapTime);

    // Deletes one entry; the lists keep their length (the last item is repeated).
    void remove(const std::string& track, unsigned int index);
};
