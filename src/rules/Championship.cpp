/*
 * Scores each race into championship points, decides when a championship of the current AI
 * strength is over, queues the trophy flags it earned, and builds award and unlock sentences.
 * trackFinished adds each board row's points to the player or to that opponent's map entry and
 * notes a beaten hot lap. Once the strength's track count is reached, it reads the standings from
 * getLeaderboard to check the championship, all-first, car and always-last trophies. award and
 * checkEmergentGunBeaten both pass over flags the player's fruit list already holds.
 */
#include "rules/Championship.h"

#include "rules/finishBoardElement.h"
#include "state/GameState.h"
#include "state/Tools.h"
#include "vehicles/KWPlayerCar.h"

#include <algorithm>
#include <functional>

namespace
{
    // Award text i is Fruit[i] followed by Reason[i], so the two lists must keep the same length
    // and order; AwardTextCount is taken from Fruit alone.
    const char* const Fruit[] = {
        "an apple", "a banana", "an orange", "a strawberry", "a tangelo", "a peach",
        "a passionfruit", "cherries", "a papaya", "a mango", "a raspberry", "a brussel sprout",
    };

    const char* const Reason[] = {
        "winning the Novice Championship",
        "winning the Advanced Championship",
        "winning the Expert Championship",
        "winning the Insane Championship",
        "placing first in every race in the Novice Championship",
        "placing first in every race in the Advanced Championship",
        "placing first in every race in the Expert Championship",
        "placing first in every race in the Insane Championship",
        "winning the Expert Championship with %carname%",
        "winning the Insane Championship with %carname%",
        "beating Tarnwick's hot time on the %trackname%",
        "coming last in every race...",
    };

    const char* const Unlock[] = {
        "the Devil's Elbow and Mineshafted tracks",
        "the Freezer, Urban Brawl, Nutopia and Stunt track and the Pickup and Skeeto cars",
        "the Luge track and the Supercar!",
    };

    constexpr int AwardTextCount = sizeof Fruit / sizeof Fruit[0];
    constexpr int UnlockTextCount = sizeof Unlock / sizeof Unlock[0];

    // Races in a championship of each strength; other strengths never end one.
    unsigned tracksForStrength(int strength)
    {
        switch(strength)
        {
        case Novice:
            return 3;
        case Advanced:
            return 5;
        case Expert:
        case Insane:
            return 8;
        default:
            return 0;
        }
    }

    // The item's index in a global list of the catalogue, or the list's length;
    // found tells which.
    unsigned indexIn(const STRKartwell& catalogue, const char* list, const std::string& item, bool& found)
    {
        const std::vector<std::string> items = catalogue.getArrayValue("", list);
        const auto it = std::find(items.begin(), items.end(), item);
        found = it != items.end();
        return static_cast<unsigned>(it - items.begin());
    }

    bool isHeld(const std::vector<bool>& fruit, unsigned flag)
    {
        // A flag past the end of the player's list counts as not held.
        return flag < fruit.size() && fruit[flag];
    }
}

void Championship::init()
{
    mTracksDone = 0;
    mPlayerPoints = 0;
    mOpponentPoints.clear();
    mIsFinished = false;
    mHasNewAwards = false;
    mPendingAwards.clear();
    mHotLapAwards.clear();
}

uint32_t Championship::getPointsFromPosition(unsigned index) const
{
    static const uint32_t points[] = {10, 7, 5, 3, 2, 1};
    return index < sizeof points / sizeof points[0] ? points[index] : 0;
}

void Championship::award(const std::vector<bool>& held, unsigned flag)
{
    // A flag the player already holds is not queued again.
    if(isHeld(held, flag))
        return;
    mPendingAwards.push_back(flag);
    mHasNewAwards = true;
}

void Championship::trackFinished(GameState& state, const std::vector<finishBoardElement>* board, float bestLap)
{
    // A new result means the standings have not been shown since it.
    mIsStandingsShown = false;

    if(board)
    {
        for(size_t i = 0; i < board->size(); ++i)
        {
            const finishBoardElement& row = (*board)[i];
            // Rows from the seventh on are clamped to index 6, which scores 0, so only the first
            // six rows of a long board add points.
            const uint32_t points = getPointsFromPosition(static_cast<unsigned>(std::min<size_t>(i, 6)));
            if(row.mIsPlayer)
            {
                mPlayerPoints += points;
                // The player's name comes from the latest board, and getLeaderboard puts it on the
                // player's row.
                mPlayerCharacter = row.mName;
            }
            else
            {
                // The first result for an opponent creates its entry at 0 before adding.
                mOpponentPoints[row.mName] += points;
            }
        }
    }
    // This count goes up even without a board, so a race with no results still moves the
    // championship on.
    ++mTracksDone;

    unsigned track = 0;
    // A beaten hot lap only waits in mHotLapAwards here; it is queued when the championship ends,
    // below.
    if(checkEmergentGunBeaten(state, bestLap, track))
        mHotLapAwards.push_back(HotLapFlag + track);

    const int strength = state.mAIStrength;
    const unsigned tracks = tracksForStrength(strength);
    // A strength with no track count gives 0 and never finishes a championship; for the others,
    // reaching the count finishes it.
    if(tracks != 0 && mTracksDone >= tracks)
        mIsFinished = true;
    if(!mIsFinished)
        return;

    const std::vector<bool>& held = state.mPlayerData.mFruit;
    const std::vector<finishBoardElement> standings = getLeaderboard();
    // The championship, all-first and car trophies need the player at the top of the final
    // standings.
    if(!standings.empty() && standings.front().mIsPlayer)
    {
        award(held, ChampionshipFlag + strength);
        // Only the first row scores 10, so this holds only when every race was won: for example, 8
        // tracks and 80 points.
        if(mTracksDone * 10 == mPlayerPoints)
            award(held, AllFirstFlag + strength);
        if(strength == Expert || strength == Insane)
        {
            const STRKartwell& catalogue = state.getSTRKartwell();
            const std::string car = catalogue.getCarFromCharacter(state.getPlayerCar().getCharacterName());
            bool listed = false;
            // The trophy number comes from the base car's place in "available cars", not from the
            // driven car.
            const unsigned baseCar = indexIn(catalogue, "available cars", catalogue.getBaseCarFromCar(car), listed);
            // A base car the list does not hold, or an eighth one, has no trophy:
            // the list's length or a later index would name another trophy.
            if(listed && baseCar < BaseCarCount)
                award(held, (strength == Expert ? ExpertCarFlag : InsaneCarFlag) + baseCar);
        }
    }

    // The AI count used as a board index gives the points of the row behind every computer car.
    // With 5 computer cars, index 5 scores 1, so finishing last in 3 races gives 3 points. With 6
    // or more, last scores 0. This check runs whether or not the player won.
    const uint32_t last = getPointsFromPosition(state.getAICount());
    if(mPlayerPoints == mTracksDone * last)
        award(held, AlwaysLastFlag);

    // Hot laps are queued only at the championship's end, and they set the new-awards flag even if
    // nothing else was queued.
    if(!mHotLapAwards.empty())
    {
        mHasNewAwards = true;
        mPendingAwards.insert(mPendingAwards.end(), mHotLapAwards.begin(), mHotLapAwards.end());
    }
}

std::vector<finishBoardElement> Championship::getLeaderboard() const
{
    std::vector<finishBoardElement> standings;
    finishBoardElement player;
    player.mPosition = mPlayerPoints;
    player.mIsPlayer = true;
    player.mName = mPlayerCharacter;
    // The player's row goes in first and the opponents follow in character-id order. The stable
    // sort keeps this order among rows it counts as equal.
    standings.push_back(player);
    for(const auto& [character, points] : mOpponentPoints)
    {
        finishBoardElement row;
        row.mPosition = points;
        row.mName = character;
        standings.push_back(row);
    }
    std::stable_sort(standings.begin(), standings.end(), std::greater<finishBoardElement>());
    return standings;
}

bool Championship::checkEmergentGunBeaten(const GameState& state, float lapTime, unsigned& trackIndex)
{
    const std::string track = state.getTrackNameAsOriginal();
    // A hot time of 0 lets no positive lap qualify, and a lap time of 0 or below means there is no
    // lap.
    const float hotTime = state.getSTRRacetimes().getFloatValue("emergent gun times", track, 0.0f);
    if(!(lapTime > 0.0f && lapTime <= hotTime))
        return false;

    bool listed = false;
    trackIndex = indexIn(state.getSTRKartwell(), "available tracks", track, listed);
    // Only the first eight listed tracks have a hot-lap trophy; for any other the
    // number would be another track's trophy, the last-place trophy or none.
    if(!listed || trackIndex >= HotLapTrackCount)
        return false;
    return !isHeld(state.mPlayerData.mFruit, HotLapFlag + trackIndex);
}

std::string Championship::getAwardString(int index, GameState& state, unsigned carIndex, unsigned trackIndex)
{
    // An index outside the text lists gives an empty string, not a sentence.
    if(index < 0 || index >= AwardTextCount)
        return std::string();

    STRKartwell& catalogue = state.getSTRKartwell();
    std::string text = std::string("You have been awarded ") + Fruit[index] + " for " + Reason[index];
    if(text.find("%carname%") != std::string::npos)
    {
        const std::vector<std::string> cars = catalogue.getArrayValue("", "available cars");
        // A car or track index outside its list puts an empty name into the sentence.
        Tools::replace(text, "%carname%", carIndex < cars.size() ? catalogue.getCarTitle(cars[carIndex]) : "");
    }
    if(text.find("%trackname%") != std::string::npos)
    {
        const std::vector<std::string> tracks = catalogue.getArrayValue("", "available tracks");
        Tools::replace(text, "%trackname%",
                       trackIndex < tracks.size() ? catalogue.getTrackTitle(tracks[trackIndex]) : "");
    }
    return text;
}

std::string Championship::getUnlockedString(int index)
{
    if(index < 0 || index >= UnlockTextCount)
        return std::string();
    return std::string("This has unlocked ") + Unlock[index];
}
