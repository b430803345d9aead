// Championship points, standings, the end of a championship and the trophies it
// queues, for each strength, on the sample world's catalogue and lap-time table.
#include "rules/Championship.h"
#include "support/RaceState.h"
#include "vehicles/KWPlayerCar.h"

#include <gtest/gtest.h>

namespace
{
    // A results board with the player at the given row among named opponents.
    std::vector<finishBoardElement> boardWithPlayerAt(unsigned playerRow, const std::vector<std::string>& opponents)
    {
        // Builds opponents.size() + 1 rows with positions 1, 2, … and puts the player at
        // playerRow, filling the other rows from opponents in order. For example, playerRow 2 with
        // Three gives cyber 1, zig 2, frantic 3, zag 4. playerRow must not exceed
        // opponents.size(), so that exactly one row is the player's.
        std::vector<finishBoardElement> board;
        auto next = opponents.begin();
        for(unsigned r = 0; r <= opponents.size(); ++r)
        {
            finishBoardElement row;
            row.mPosition = r + 1;
            row.mIsPlayer = r == playerRow;
            row.mName = row.mIsPlayer ? "frantic" : *next++;
            board.push_back(row);
        }
        return board;
    }

    // Three makes a four-car field and Eleven a twelve-car field, so last place scores 3 points in
    // the first and 0 in the second.
    const std::vector<std::string> Three = {"cyber", "zig", "zag"};
    const std::vector<std::string> Eleven = {"cyber", "zig", "zag", "beryl", "stig", "dodgy",
                                             "pepper", "colonel", "furnace", "pablo", "dwayne"};

    struct Season
    {
        RaceState race;
        // This is declared after race, so it binds to a championship that is already constructed.
        Championship& championship = race.state.mChampionship;

        Season(AIStrength strength, const std::string& character, unsigned opponents = 3,
               const std::map<std::string, std::string>& catalogue = {})
            : race(catalogue)
        {
            race.state.setRaceParameters("desert track", strength, 3);
            race.state.getPlayerCar().setCharacterName(character);
            race.state.setAICount(opponents);
            // init() runs after strength, character and opponent count are set.
            championship.init();
        }

        // A bestLap of 0 means no lap was timed. The "no lap" hot-lap case shows that such a value
        // never beats a hot time.
        void raceAt(unsigned playerRow, const std::vector<std::string>& opponents = Three, float bestLap = 0.0f)
        {
            race.setBoard(boardWithPlayerAt(playerRow, opponents));
            championship.trackFinished(race.state, race.board(), bestLap);
        }
    };
}

TEST(ChampionshipTest, PointsByPlace)
{
    Championship c;
    // Index i is the zero-based finishing place: first scores 10, and sixth down to the last row
    // scores 1 or 0.
    const uint32_t expected[] = {10, 7, 5, 3, 2, 1, 0, 0, 0};
    for(unsigned i = 0; i < 9; ++i)
        EXPECT_EQ(expected[i], c.getPointsFromPosition(i)) << i;
    // An index far beyond the table still yields 0 points.
    EXPECT_EQ(0u, c.getPointsFromPosition(4000000000u));
}

TEST(ChampionshipTest, AwardsWhenTheLastRaceIsCounted)
{
    struct Case
    {
        const char* name;
        AIStrength strength;
        const char* character;
        unsigned races;
        std::vector<uint32_t> pending;
        const char* cars = nullptr;  // "available cars" in place of the sample world's
    };
    // Races per season follow the strength: 3 for Novice, 5 for Advanced, 8 for Expert and Insane.
    // The win trophy is the strength's number (0 to 3), and first in every race adds 4 (4 to 7).
    // The base-car trophy is 8 + car index for Expert and 15 + car index for Insane. So "stig"
    // (car 6) gives 14 or 21, and "cyber" (car 1) gives 16 for Insane. An eighth car, index 7,
    // would give 15 or 22.
    const Case cases[] = {
        {"novice", Novice, "frantic", 3, {0, 4}},
        {"advanced", Advanced, "frantic", 5, {1, 5}},
        {"expert, base car 0", Expert, "frantic", 8, {2, 6, 8}},
        {"insane, base car 1", Insane, "cyber", 8, {3, 7, 16}},
        {"expert, base car 6", Expert, "stig", 8, {2, 6, 14}},
        {"insane, base car 6", Insane, "stig", 8, {3, 7, 21}},
        // A base car the list lacks, or an eighth one, has no trophy of its own:
        // its number would be another car's or the next block's trophy.
        {"expert, base car not listed", Expert, "frantic", 8, {2, 6}, "{mustang,pickup,exotic,orc,skeeto,supercar}"},
        {"insane, base car not listed", Insane, "frantic", 8, {3, 7}, "{mustang,pickup,exotic,orc,skeeto,supercar}"},
        {"insane, eighth base car", Insane, "frantic", 8, {3, 7},
         "{mustang,pickup,exotic,orc,skeeto,supercar,other,feral max}"},
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> catalogue;
        if(c.cars)
            catalogue["available cars"] = c.cars;
        Season season(c.strength, c.character, 3, catalogue);
        for(unsigned r = 1; r <= c.races; ++r)
        {
            EXPECT_FALSE(season.championship.mIsFinished) << "before race " << r;
            EXPECT_TRUE(season.championship.mPendingAwards.empty());
            season.raceAt(0);
        }
        EXPECT_TRUE(season.championship.mIsFinished);
        EXPECT_EQ(c.races, season.championship.mTracksDone);
        EXPECT_EQ(c.races * 10, season.championship.mPlayerPoints);
        EXPECT_TRUE(season.championship.mHasNewAwards);
        EXPECT_EQ(c.pending, season.championship.mPendingAwards);
        EXPECT_EQ("frantic", season.championship.mPlayerCharacter) << "the player's row names the character";
    }
}

TEST(ChampionshipTest, WhoLeadsAndWhoComesLast)
{
    struct Case
    {
        const char* name;
        AIStrength strength;
        unsigned opponents;
        std::vector<unsigned> playerRows;
        std::vector<uint32_t> pending;
    };
    // These expectations match trophy 30 being queued when the player's total equals what last
    // place in every race would earn. Among four cars over 5 races that is 5 × 3 = 15; one third
    // place makes 17 and queues nothing. Among twelve cars over 8 races it is 0, so a single sixth
    // place (1 point) rules it out even though the player was never last.
    const Case cases[] = {
        {"second overall", Novice, 3, {1, 1, 1}, {}},
        {"last of four every race", Advanced, 3, {3, 3, 3, 3, 3}, {30}},
        {"last of four but once", Advanced, 3, {3, 3, 2, 3, 3}, {}},
        {"no points among twelve", Expert, 11, {6, 8, 11, 7, 9, 10, 6, 11}, {30}},
        {"one point among twelve", Expert, 11, {6, 8, 11, 7, 5, 10, 6, 11}, {}},
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Season season(c.strength, "frantic", c.opponents);
        const std::vector<std::string>& opponents = c.opponents == 3 ? Three : Eleven;
        for(const unsigned row : c.playerRows)
            season.raceAt(row, opponents);
        EXPECT_TRUE(season.championship.mIsFinished);
        EXPECT_EQ(c.pending, season.championship.mPendingAwards);
        // mHasNewAwards is set exactly when something is queued.
        EXPECT_EQ(!c.pending.empty(), season.championship.mHasNewAwards);
    }
}

TEST(ChampionshipTest, EqualPointsLetThePlayerLead)
{
    Season season(Novice, "frantic");
    // Over these three races the player and cyber both end on 20 points: 10 + 5 + 5 and 7 + 10 +
    // 3.
    season.raceAt(0, {"cyber", "zig", "zag"});   // player 10, cyber 7
    season.raceAt(2, {"cyber", "zig", "zag"});   // cyber 10, player 5
    season.raceAt(2, {"zag", "bill", "cyber"});  // player 5, cyber 3
    const auto standings = season.championship.getLeaderboard();
    ASSERT_LE(2u, standings.size());
    EXPECT_TRUE(standings[0].mIsPlayer);
    EXPECT_EQ("cyber", standings[1].mName);
    // In the leaderboard, mPosition carries the accumulated points, not a place.
    EXPECT_EQ(20u, standings[0].mPosition);
    EXPECT_EQ(20u, standings[1].mPosition);
    // The tie still wins the Novice trophy 0, but not trophy 4, because the player lost race 2.
    EXPECT_EQ((std::vector<uint32_t>{0}), season.championship.mPendingAwards);
}

TEST(ChampionshipTest, TrophiesHeldAreNotQueuedAgain)
{
    Season season(Expert, "frantic");
    // mFruit is indexed by trophy number. Holding 2 (Expert win) and 8 (Expert with base car 0)
    // leaves only 6 (first in every race) to queue.
    season.race.state.mPlayerData.mFruit[2] = true;
    season.race.state.mPlayerData.mFruit[8] = true;
    for(int r = 0; r < 8; ++r)
        season.raceAt(0);
    EXPECT_EQ((std::vector<uint32_t>{6}), season.championship.mPendingAwards);
}

TEST(ChampionshipTest, HotLaps)
{
    // The sample world's hot lap time of its first track ("desert track") is 60 s.
    struct Case
    {
        const char* name;
        const char* track;
        float lapTime;
        bool beaten;
        unsigned trackIndex;
    };
    // A lap equal to the hot time counts as beaten; 0 and NaN never do. A beaten lap sets
    // trackIndex to the track's position in the list, and the hot-lap trophy is 22 + that index
    // (desert 22, speedway 23, dam 24).
    const Case cases[] = {
        {"faster", "desert track", 44.5f, true, 0},
        {"equal", "desert track", 60.0f, true, 0},
        {"slower", "desert track", 60.01f, false, 99},
        {"no lap", "desert track", 0.0f, false, 99},
        {"not a number", "desert track", std::nanf(""), false, 99},
        {"third track (46 s)", "dam", 45.0f, true, 2},
        {"a track without a hot time", "luge track", 1.0f, false, 99},
        // The night speedway counts as the speedway, the second track (42 s).
        {"night speedway", "speedway night track", 41.0f, true, 1},
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RaceState race;
        race.state.setRaceParameters(c.track, Advanced, 3);
        unsigned trackIndex = 99;
        EXPECT_EQ(c.beaten, Championship::checkEmergentGunBeaten(race.state, c.lapTime, trackIndex));
        EXPECT_EQ(c.trackIndex, trackIndex);
        if(c.beaten)
        {
            // Once the trophy is held, the same lap no longer counts as beaten.
            race.state.mPlayerData.mFruit[22 + c.trackIndex] = true;
            EXPECT_FALSE(Championship::checkEmergentGunBeaten(race.state, c.lapTime, trackIndex))
                << "held already";
        }
    }

    // Beaten in the second race: pending only after the last one, after its other awards.
    Season season(Novice, "frantic");
    season.raceAt(0);
    // A 37.5 s lap on the desert track beats its 60 s hot time. It is stored in mHotLapAwards
    // rather than queued.
    season.raceAt(0, Three, 37.5f);
    EXPECT_TRUE(season.championship.mPendingAwards.empty());
    EXPECT_EQ((std::vector<uint32_t>{22}), season.championship.mHotLapAwards);
    season.raceAt(1);
    // Totals are 27 for the player (10 + 10 + 7) against 24 for cyber (7 + 7 + 10), so the player
    // wins trophy 0 but not trophy 4. The hot-lap trophy is appended after the season's trophies.
    EXPECT_EQ((std::vector<uint32_t>{0, 22}), season.championship.mPendingAwards);
}

TEST(ChampionshipTest, HotLapOfATrackWithoutATrophy)
{
    // Tracks the list lacks, or lists after the eighth, have no hot-lap trophy:
    // 22 + index would be another track's trophy, the last-place one or none.
    const std::string nine = "{desert track,speedway track,mountain forest track,alpine track,city track,"
                             "nutopia track,stunt track,luge track,dam}";
    const std::string seven = "{desert track,speedway track,mountain forest track,alpine track,city track,"
                              "nutopia track,stunt track}";
    const struct
    {
        const std::string& tracks;
        const char* track;
        unsigned index;
    } cases[] = {{nine, "dam", 8}, {nine, "mineshaft", 9}, {seven, "dam", 7}};
    for(const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.track) + " of " + c.tracks);
        // The two arguments replace the world's "available tracks" entry with the given list.
        RaceState race("available tracks", c.tracks);
        race.state.setRaceParameters(c.track, Novice, 3);
        unsigned trackIndex = 99;
        EXPECT_FALSE(Championship::checkEmergentGunBeaten(race.state, 1.0f, trackIndex));
        EXPECT_EQ(c.index, trackIndex);

        race.state.mChampionship.init();
        // Three last places of four end a Novice season, queuing only trophy 30. The 1 s laps add
        // nothing to mHotLapAwards.
        for(int r = 0; r < 3; ++r)
        {
            race.setBoard(boardWithPlayerAt(3, Three));
            race.state.mChampionship.trackFinished(race.state, race.board(), 1.0f);
        }
        EXPECT_TRUE(race.state.mChampionship.mIsFinished);
        EXPECT_TRUE(race.state.mChampionship.mHotLapAwards.empty());
        EXPECT_EQ((std::vector<uint32_t>{30}), race.state.mChampionship.mPendingAwards);
    }
}

TEST(ChampionshipTest, Standings)
{
    Season season(Novice, "frantic");
    season.raceAt(2, {"cyber", "zig", "zag"});    // cyber 10, zig 7, player 5, zag 3
    season.raceAt(1, {"zag", "zig", "bill"});     // zag 10, player 7, zig 5, bill 3
    const auto standings = season.championship.getLeaderboard();
    // player 12, zig 12, zag 13, cyber 10, bill 3
    const std::vector<std::pair<std::string, uint32_t>> expected = {
        {"zag", 13}, {"frantic", 12}, {"zig", 12}, {"cyber", 10}, {"bill", 3}};
    ASSERT_EQ(expected.size(), standings.size());
    for(size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(expected[i].first, standings[i].mName) << i;
        EXPECT_EQ(expected[i].second, standings[i].mPosition) << i;
        EXPECT_EQ(i == 1, standings[i].mIsPlayer) << i;
        // Standings rows carry no race time.
        EXPECT_EQ(0.0f, standings[i].mRaceTime);
    }
    EXPECT_FALSE(season.championship.mIsFinished);

    // A new championship forgets the points but keeps who the player drove.
    season.championship.mIsStandingsShown = true;
    season.championship.init();
    EXPECT_EQ(0u, season.championship.mTracksDone);
    EXPECT_EQ(0u, season.championship.mPlayerPoints);
    EXPECT_TRUE(season.championship.mOpponentPoints.empty());
    EXPECT_EQ("frantic", season.championship.mPlayerCharacter);
    EXPECT_TRUE(season.championship.mIsStandingsShown);
    season.raceAt(0);
    EXPECT_FALSE(season.championship.mIsStandingsShown) << "every race clears it";
}

TEST(ChampionshipTest, AwardAndUnlockTexts)
{
    RaceState race;
    const struct
    {
        // index here is the award kind, not the trophy number. 0 to 3 are wins by strength, 4 to 7
        // are first in every race, 8 and 9 are the Expert and Insane car trophies named by car, 10
        // is the hot lap named by track, and 11 is last in every race.
        int index;
        unsigned car, track;
        const char* text;
    } cases[] = {
        {0, 0, 0, "You have been awarded an apple for winning the Novice Championship"},
        {7, 0, 0, "You have been awarded cherries for placing first in every race in the Insane Championship"},
        {8, 1, 0, "You have been awarded a papaya for winning the Expert Championship with Big Heaver"},
        {9, 6, 0, "You have been awarded a mango for winning the Insane Championship with Supercar"},
        {10, 0, 2, "You have been awarded a raspberry for beating Tarnwick's hot time on the Spillway"},
        {11, 0, 0, "You have been awarded a brussel sprout for coming last in every race..."},
        // Entries the lists do not hold name nothing rather than reading past them.
        {8, 7, 0, "You have been awarded a papaya for winning the Expert Championship with "},
        {10, 0, 12, "You have been awarded a raspberry for beating Tarnwick's hot time on the "},
        {12, 0, 0, ""},
        {-1, 0, 0, ""},
    };
    for(const auto& c : cases)
        EXPECT_EQ(c.text, Championship::getAwardString(c.index, race.state, c.car, c.track)) << c.index;

    EXPECT_EQ("This has unlocked the Devil's Elbow and Mineshafted tracks", Championship::getUnlockedString(0));
    EXPECT_EQ("This has unlocked the Luge track and the Supercar!", Championship::getUnlockedString(2));
    // Only some championship indices unlock something. Index 3 and negative indices return an
    // empty string.
    EXPECT_EQ("", Championship::getUnlockedString(3)) << "winning the Insane championship unlocks nothing more";
    EXPECT_EQ("", Championship::getUnlockedString(-1));
}
