// One row of the results board that the last race leaves in the mode context and
// the menus show (podium, standings). A plain value; the board is a vector of rows
// in finishing order. In the championship standings the position field holds points.
#pragma once

#include <cstdint>
#include <string>

struct finishBoardElement
{
    uint32_t mPosition = 0;
    bool mIsPlayer = false;
    float mRaceTime = 0.0f;  // seconds
    float mBestLap = 0.0f;   // seconds; 0 means no lap was completed
    std::string mName;       // character id of the car's driver

    bool operator<(const finishBoardElement& other) const { return mPosition < other.mPosition; }
    bool operator>(const finishBoardElement& other) const { return mPosition > other.mPosition; }

    static bool findPlayer(const finishBoardElement& row) { return row.mIsPlayer; }
    static bool sortByRaceTime(const finishBoardElement& a, const finishBoardElement& b)
    {
        return a.mRaceTime < b.mRaceTime;
    }
};
