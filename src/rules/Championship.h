// Championship progress and its rules: tracks done, points, standings, and the
// trophies earned but not yet granted. The game state holds one for the whole
// run; the mode switcher counts each race and grants the pending awards.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class GameState;
struct finishBoardElement;

class Championship
{
public:
    // Trophy flags the championship knows (the player holds more).
    static constexpr unsigned ChampionshipFlag = 0;      // + strength 0 to 3
    static constexpr unsigned AllFirstFlag = 4;          // + strength 0 to 3
    static constexpr unsigned ExpertCarFlag = 8;         // + base car 0 to 6
    static constexpr unsigned InsaneCarFlag = 15;        // + base car 0 to 6
    static constexpr unsigned HotLapFlag = 22;           // + track 0 to 7
    static constexpr unsigned AlwaysLastFlag = 30;
    static constexpr unsigned BaseCarCount = 7;
    static constexpr unsigned HotLapTrackCount = 8;

    // A new championship; the player character and the standings-shown flag stay.
    void init();

    // 10, 7, 5, 3, 2, 1 for the first six rows of a board, 0 below.
    uint32_t getPointsFromPosition(unsigned index) const;

    // Counts the race whose results board is given (null: none); bestLap is the
    // player's best lap of it in seconds (0 for none). Ends the championship and
    // queues its awards after the strength's last track.
    void trackFinished(GameState& state, const std::vector<finishBoardElement>* board, float bestLap);

    // The player and every opponent, most points first (in the position field);
    // on equal points the player comes first.
    std::vector<finishBoardElement> getLeaderboard() const;

    // Whether lapTime beats the current track's hot lap time for a trophy the
    // player does not hold yet; trackIndex then names the track's trophy.
    static bool checkEmergentGunBeaten(const GameState& state, float lapTime, unsigned& trackIndex);

    // The sentence of award text index (0 to 11), naming the given entries of
    // "available cars" and "available tracks" where the text has a place for them.
    static std::string getAwardString(int index, GameState& state, unsigned carIndex, unsigned trackIndex);
    // What winning the championship of that strength (0 to 2) unlocked.
    static std::string getUnlockedString(int index);

    uint32_t mTracksDone = 0;
    uint32_t mPlayerPoints = 0;
    std::string mPlayerCharacter;
    std::map<std::string, uint32_t> mOpponentPoints;  // by character id
    bool mIsStandingsShown = false;  // the menu has shown the standings since the last race
    bool mIsFinished = false;
    bool mHasNewAwards = false;
    std::vector<uint32_t> mPendingAwards;  // trophy flag numbers, in the order earned
    std::vector<uint32_t> mHotLapAwards;   // flags 22 to 29 earned in this championship

private:
    void award(const std::vector<bool>& held, unsigned flag);
};
