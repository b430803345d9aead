/*
 * Keeps the finish records in two maps keyed by player name (a finished flag and a total time) and
 * in a list of computer-car times. The finish and quit messages change these records, and the
 * queries read all three. A name's flag and its time are always added together; only a quit
 * removes them, and only from an unfinished player.
 */
#include "net/MultiplayerRaceResults.h"

#include <algorithm>
#include <utility>

// Adding a name again resets it to unfinished with time 0, even after that player has finished.
void MultiplayerRaceResults::addPlayer(const std::string& name)
{
    mFinishedPlayers[name] = false;
    mPlayerTotalTimes[name] = 0.0f;
}

void MultiplayerRaceResults::localFinished(float totalTime)
{
    mIsFinished = true;
    mTotalTime = totalTime;
}

void MultiplayerRaceResults::playerFinished(const std::string& name, float totalTime)
{
    // operator[] creates the entry for a name that was never added, so that player is counted as
    // finished in isOver and ranked in localPosition.
    mFinishedPlayers[name] = true;
    mPlayerTotalTimes[name] = totalTime;
}

void MultiplayerRaceResults::aiFinished(float totalTime)
{
    mAITotalTimes.push_back(totalTime);
}

void MultiplayerRaceResults::playerQuit(const std::string& name)
{
    const auto found = mFinishedPlayers.find(name);
    // A finished player keeps both entries, so its time still ranks. A name that is not in the map
    // is not an error: both erases then remove nothing.
    if(found != mFinishedPlayers.end() && found->second)
        return;
    mFinishedPlayers.erase(name);
    mPlayerTotalTimes.erase(name);
}

bool MultiplayerRaceResults::isOver() const
{
    // all_of is true on an empty map, so with no remote players left the local finish alone ends
    // the race.
    return mIsFinished && std::all_of(mFinishedPlayers.begin(), mFinishedPlayers.end(),
                                      [](const auto& entry) { return entry.second; });
}

bool MultiplayerRaceResults::isWaitingFor(const std::string& name) const
{
    const auto found = mFinishedPlayers.find(name);
    return found != mFinishedPlayers.end() && !found->second;
}

unsigned MultiplayerRaceResults::localPosition() const
{
    // The flag true marks the local entry. Pairs sort by time first, then by flag.
    std::vector<std::pair<float, bool>> standings{{mTotalTime, true}};
    for(const auto& [name, time] : mPlayerTotalTimes)
        standings.emplace_back(time, false);
    for(float time : mAITotalTimes)
        standings.emplace_back(time, false);
    // false sorts before true: on equal times the others come first.
    std::stable_sort(standings.begin(), standings.end());
    const auto local = std::find_if(standings.begin(), standings.end(), [](const auto& entry) { return entry.second; });
    // Example: local 61.0, players 60.5 and 61.0, one computer car at 62.0. These sort to
    // (60.5,f),(61.0,f),(61.0,t),(62.0,f), so the local entry sits at index 2 and the place is 3.
    return static_cast<unsigned>(local - standings.begin()) + 1;
}

float MultiplayerRaceResults::shownRaceTime() const
{
    // With no remote players this is the local time alone.
    float time = mTotalTime;
    for(const auto& [name, playerTime] : mPlayerTotalTimes)
        time = std::max(time, playerTime);
    return time;
}
