// Championship progress: tracks done, points, pending trophies. The game state
// holds one for the whole run; the championship rules update it after each race
// and the mode switcher grants its pending awards. A new one is empty.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Championship
{
public:
    uint32_t mTracksDone = 0;
    uint32_t mPlayerPoints = 0;
    std::string mPlayerCharacter;
    std::map<std::string, uint32_t> mOpponentPoints;  // by character id
    bool mIsStandingsShown = false;  // the menu has shown the standings since the last race
    bool mIsFinished = false;
    bool mHasNewAwards = false;
    std::vector<uint32_t> mPendingAwards;  // trophy flag numbers, in the order earned
    std::vector<uint32_t> mHotLapAwards;   // flags 22 to 29 earned in this championship
};
