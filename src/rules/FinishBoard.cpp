/*
 * Builds the results board, with one row for each computer car in the race (capped at the game
 * state's car count) followed by the player's row. When the player has completed every lap, the
 * rows take their positions from the lap table and their real total times, are sorted, and each
 * car behind the player gets an invented finish after the car ahead. Otherwise each computer car
 * gets an invented race time from its best lap or from the track's lap-time table. Those rows are
 * then ordered by that time and numbered from 0, and the player's row stays last.
 */
#include "rules/FinishBoard.h"

#include "rules/LapController.h"
#include "rules/MinStdRandom.h"
#include "rules/Randomizer.h"
#include "state/GameState.h"
#include "vehicles/KWAICar.h"
#include "vehicles/KWPlayerCar.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Smallest race time first; a time that is not a number goes last, so the
    // order stays total whatever a car's lap tracker held.
    bool raceTimeBefore(const finishBoardElement& a, const finishBoardElement& b)
    {
        const bool aNumber = !std::isnan(a.mRaceTime);
        const bool bNumber = !std::isnan(b.mRaceTime);
        if(aNumber != bNumber)
            return aNumber;
        return aNumber && finishBoardElement::sortByRaceTime(a, b);
    }

    finishBoardElement makeRow(uint32_t position, bool isPlayer, float raceTime, const KWControllableCar& car)
    {
        finishBoardElement row;
        row.mPosition = position;
        row.mIsPlayer = isPlayer;
        row.mRaceTime = raceTime;
        row.mBestLap = car.getLapUtils().getBestLapTime();
        row.mName = car.getCharacterName();
        return row;
    }
}

std::vector<finishBoardElement> FinishBoard::prepareFinishBoard(GameState& state, const LapController* positions)
{
    return prepareFinishBoard(state, positions, Randomizer::GetInstance());
}

std::vector<finishBoardElement> FinishBoard::prepareFinishBoard(GameState& state, const LapController* positions,
                                                                MinStdRandom& random)
{
    const unsigned laps = state.mLapsCount;
    const unsigned n = std::min(state.getAICountInRace(), GameState::AICarCount);

    // Without a race behind it there is no table, and every position reads 0.
    const LapController* table = positions;
    // The table is read with the player at index 0 and computer car i at i + 1.
    const auto position = [table](unsigned index) { return table ? table->getTotalPosition(index) : 0u; };
    const KWPlayerCar& player = state.getPlayerCar();
    // The lap counter passes the lap count once the last lap is done, so with 3 laps, lap 4 means
    // finished. Widening to 64 bits keeps laps + 1 from wrapping.
    const bool finished = static_cast<uint64_t>(player.getLapUtils().getCurrentLap()) == uint64_t(laps) + 1;

    std::vector<finishBoardElement> board;
    board.reserve(n + 1);
    for(unsigned i = 0; i < n; ++i)
    {
        const KWAICar& car = state.getAICar(i);
        board.push_back(makeRow(finished ? position(i + 1) : i, false,
                                finished ? car.getLapUtils().getTotalTime() : 0.0f, car));
    }
    board.push_back(makeRow(finished ? position(0) : n, true,
                            finished ? player.getLapUtils().getTotalTime() : 0.0f, player));

    if(finished)
    {
        std::stable_sort(board.begin(), board.end());
        const auto p = std::find_if(board.begin(), board.end(), finishBoardElement::findPlayer);
        // Cars behind the player were still racing when the race stopped watching
        // them: each comes in a little after the car ahead of it.
        for(auto r = p + 1; r < board.end(); ++r)
        {
            // For example, a player at 100 puts the next car between 101 and 110, and the car
            // after that 1 to 10 later still.
            r->mRaceTime = (r - 1)->mRaceTime + random.between(1.0f, 10.0f);
            if(r->mBestLap == 0.0f)
                r->mBestLap = laps == 1 ? r->mRaceTime : (r - 1)->mBestLap + random.between(1.0f, 2.0f);
        }
        return board;
    }

    if(board.size() > 1)
    {
        const std::string section = state.mTrackName + " times";
        const auto last = board.end() - 1;  // the player's row
        for(auto t = board.begin(); t != last; ++t)
        {
            const float best = t->mBestLap;
            if(best != 0.0f)
            {
                // For example, a best lap of 60 over 3 laps gives 180 plus 3 to 6, so a race time
                // between 183 and 186.
                t->mRaceTime = best * laps + random.between(best / 20.0f, best / 10.0f);
                continue;
            }
            const Ogre::Vector2 times = state.getSTRRacetimes().getArray2Value(section, t->mName + " lap times");
            // The first table value is used for every strength except Novice, which uses the
            // second.
            const float g = state.mAIStrength != Novice ? times.x : times.y;
            t->mBestLap = g + random.between(g / 20.0f, g / 10.0f);
            t->mRaceTime = laps * (g + random.between(g / 10.0f, g / 5.0f));
        }
        // The player's row is left out of the sort and keeps position n at the end.
        std::stable_sort(board.begin(), last, raceTimeBefore);
        for(auto t = board.begin(); t != last; ++t)
            t->mPosition = static_cast<uint32_t>(t - board.begin());
    }
    return board;
}
