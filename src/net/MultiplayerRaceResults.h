// The finish book-keeping of one networked race on one client: whether the
// local player has finished and in what time, which remote players the race
// still waits for, the times their finish messages and the computer cars'
// finish messages brought, and from these the race's end and the local
// player's place. MultiPlayerMode owns one per race; plain values, no scene.
#pragma once

#include <map>
#include <string>
#include <vector>

class MultiplayerRaceResults
{
public:
    // A remote human of the race: waited for until its finish or its quit.
    void addPlayer(const std::string& name);
    // The local player's last lap, with its total time (seconds).
    void localFinished(float totalTime);
    // A remote player's finish message; a player without an entry gets one.
    void playerFinished(const std::string& name, float totalTime);
    // A computer car's finish message, in the order they arrive.
    void aiFinished(float totalTime);
    // A player who left the session: no longer waited for; unranked unless it
    // had already finished.
    void playerQuit(const std::string& name);

    // The local player has finished and no remote player still in the race is racing.
    bool isOver() const;
    // The local player's place among the times known: equal times put the
    // others (remote players and computer cars) ahead of the local player.
    unsigned localPosition() const;
    // The race time shown at the end: the slowest of the local and the remote
    // players' times (computer cars do not count).
    float shownRaceTime() const;

    bool isFinished() const { return mIsFinished; }
    float getTotalTime() const { return mTotalTime; }
    bool isWaitingFor(const std::string& name) const;
    size_t getAIFinishCount() const { return mAITotalTimes.size(); }

private:
    bool mIsFinished = false;
    float mTotalTime = 0.0f;
    std::map<std::string, bool> mFinishedPlayers;
    std::map<std::string, float> mPlayerTotalTimes;
    std::vector<float> mAITotalTimes;
};
