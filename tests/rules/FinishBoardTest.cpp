// The results board: real times up to the player, invented ones behind, and a
// whole board invented from best laps or the lap-time table when the player
// left early. Cars drive a made-up circuit on clocks of the test's own.
#include "rules/FinishBoard.h"
#include "rules/MinStdRandom.h"
#include "support/FakeClock.h"
#include "support/LapLines.h"
#include "support/RaceState.h"
#include "vehicles/KWAICar.h"
#include "vehicles/KWPlayerCar.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace
{
    // Drives a car's lap tracker on the square circuit: onto the start line,
    // whole laps of the given lengths, then some segments into the next lap.
    class Driver
    {
    public:
        void drive(KWControllableCar& car, const std::vector<uint32_t>& lapMilliseconds, unsigned segmentsMore)
        {
            LapUtils& lap = car.getLapUtils();
            lap = LapUtils(&mClock);
            lap.setData(mLine.mPositions, mLine.mDirections, mLine.mKeys, mLine.mCheckpoints, nullptr, false, false);
            lap.checkCheckPoints(mLine.onSegment(0, 0.5f), false);
            for(const uint32_t ms : lapMilliseconds)
            {
                for(unsigned s = 1; s < mLine.size(); ++s)
                    lap.checkCheckPoints(mLine.onSegment(s, 0.5f), false);
                mClock.advance(ms);
                lap.checkCheckPoints(mLine.onSegment(0, 0.5f), false);
            }
            for(unsigned s = 1; s <= segmentsMore; ++s)
                lap.checkCheckPoints(mLine.onSegment(s, 0.5f), false);
        }

    private:
        FakeClock mClock;
        LapLine mLine = LapLines::squareCircuit();
    };

    struct CarRun
    {
        const char* character;
        std::vector<uint32_t> laps;  // lap lengths in milliseconds
        unsigned segmentsMore;
    };

    // A race of the player and the computer cars as given, its positions taken
    // as the race mode leaves them.
    class Race : public RaceState
    {
    public:
        Race(unsigned laps, AIStrength strength, const CarRun& player, const std::vector<CarRun>& opponents)
        {
            state.setRaceParameters("desert track", strength, laps);
            state.setAICountInRace(static_cast<unsigned>(opponents.size()));
            auto positions = std::make_shared<LapController>();
            run(state.getPlayerCar(), player, mDrivers[0]);
            positions->addCar(&state.getPlayerCar());
            for(unsigned i = 0; i < opponents.size(); ++i)
            {
                run(state.getAICar(i), opponents[i], mDrivers[i + 1]);
                positions->addCar(&state.getAICar(i));
            }
            positions->calculateLapPositions();
            setPositions(positions);
        }

        std::vector<finishBoardElement> board(uint32_t seed)
        {
            MinStdRandom random(seed);
            return FinishBoard::prepareFinishBoard(state, positions(), random);
        }

    private:
        static void run(KWControllableCar& car, const CarRun& r, Driver& driver)
        {
            car.setCharacterName(r.character);
            driver.drive(car, r.laps, r.segmentsMore);
        }

        std::array<Driver, 12> mDrivers;
    };

    std::vector<std::string> names(const std::vector<finishBoardElement>& board)
    {
        std::vector<std::string> result;
        for(const finishBoardElement& row : board)
            result.push_back(row.mName);
        return result;
    }

    // Bounds of the lap-time table's reference time for a character of the sample
    // world on its first track: the fast time and 1.2 times it.
    float referenceTime(unsigned characterIndex, bool novice)
    {
        const float fast = 40.0f + 0.25f * static_cast<float>(characterIndex % 8);
        return novice ? fast * 1.2f : fast;
    }
}

TEST(FinishBoardTest, MinimalStandardGenerator)
{
    // The generator's well-known sequence from seed 1, and seeds that would stick at 0.
    MinStdRandom one(1);
    EXPECT_EQ(16807u, one.next());
    EXPECT_EQ(282475249u, one.next());
    EXPECT_EQ(1622650073u, one.next());
    for(const uint32_t seed : {0u, 2147483647u, 4294967294u})
    {
        MinStdRandom random(seed);
        EXPECT_EQ(16807u, random.next()) << seed;
    }

    // The largest value, 2147483646, comes after 739806647; in single precision
    // its draw would round up to 1 and must stay below it.
    MinStdRandom top(739806647u);
    EXPECT_EQ(std::nextafter(1.0f, 0.0f), top.uniform());
    MinStdRandom bottom(1);
    bottom.seed(1);
    EXPECT_FLOAT_EQ(16806.0f / 2147483648.0f, bottom.uniform());
    MinStdRandom a(7), b(7);
    EXPECT_FLOAT_EQ(3.0f + b.uniform() * 2.0f, a.between(3.0f, 5.0f));

    // Unseeded, it seeds itself at the first draw.
    MinStdRandom clock;
    EXPECT_FALSE(clock.isSeeded());
    clock.next();
    EXPECT_TRUE(clock.isSeeded());
}

TEST(FinishBoardTest, PlayerWinsWhileOthersAreStillOnTheirLastLap)
{
    Race race(3, Advanced, {"frantic", {50000, 48000, 49000}, 0},
              {{"cyber", {52000, 51000}, 10}, {"zig", {53000, 50500}, 12}, {"zag", {54000, 54000}, 4},
               {"beryl", {55000, 52500}, 8}, {"stig", {56000, 56000}, 2}});
    const auto board = race.board(42);
    ASSERT_EQ(6u, board.size());

    EXPECT_EQ((std::vector<std::string>{"frantic", "zig", "cyber", "beryl", "zag", "stig"}), names(board));
    EXPECT_TRUE(board[0].mIsPlayer);
    EXPECT_EQ(1u, board[0].mPosition);
    EXPECT_FLOAT_EQ(147.0f, board[0].mRaceTime);
    EXPECT_FLOAT_EQ(48.0f, board[0].mBestLap);
    const float bestLaps[] = {48.0f, 50.5f, 51.0f, 52.5f, 54.0f, 56.0f};
    for(size_t r = 1; r < board.size(); ++r)
    {
        SCOPED_TRACE(board[r].mName);
        EXPECT_FALSE(board[r].mIsPlayer);
        EXPECT_EQ(r + 1, board[r].mPosition);
        EXPECT_GE(board[r].mRaceTime, board[r - 1].mRaceTime + 1.0f);
        EXPECT_LT(board[r].mRaceTime, board[r - 1].mRaceTime + 10.0f);
        EXPECT_FLOAT_EQ(bestLaps[r], board[r].mBestLap) << "laps driven keep their best";
    }
    EXPECT_EQ(names(board), names(race.board(42))) << "one seed, one board";
    EXPECT_FLOAT_EQ(board[5].mRaceTime, race.board(42)[5].mRaceTime);
}

TEST(FinishBoardTest, OnlyRowsBehindThePlayerAreInvented)
{
    struct Case
    {
        const char* name;
        unsigned laps;
        std::vector<uint32_t> winnerLaps, playerLaps;
    };
    const Case cases[] = {
        {"three laps", 3, {40000, 40000, 41000}, {50000, 48000, 49000}},
        {"one lap", 1, {40000}, {50000}},
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The winner finished and drove on; the last car has not completed a lap.
        Race race(c.laps, Novice, {"frantic", c.playerLaps, 0},
                  {{"cyber", c.winnerLaps, 2}, {"zig", {}, 3}});
        const auto board = race.board(7);
        ASSERT_EQ(3u, board.size());
        EXPECT_EQ((std::vector<std::string>{"cyber", "frantic", "zig"}), names(board));

        float winnerTotal = 0.0f;
        for(const uint32_t ms : c.winnerLaps)
            winnerTotal += ms / 1000.0f;
        EXPECT_EQ(1u, board[0].mPosition);
        EXPECT_FLOAT_EQ(winnerTotal, board[0].mRaceTime);
        EXPECT_FLOAT_EQ(40.0f, board[0].mBestLap);
        EXPECT_EQ(2u, board[1].mPosition);
        EXPECT_TRUE(board[1].mIsPlayer);

        const finishBoardElement& last = board[2];
        EXPECT_EQ(3u, last.mPosition);
        EXPECT_GE(last.mRaceTime, board[1].mRaceTime + 1.0f);
        EXPECT_LT(last.mRaceTime, board[1].mRaceTime + 10.0f);
        if(c.laps == 1)
        {
            EXPECT_FLOAT_EQ(last.mRaceTime, last.mBestLap) << "one lap: the invented race time is the lap";
        }
        else
        {
            EXPECT_GE(last.mBestLap, board[1].mBestLap + 1.0f);
            EXPECT_LT(last.mBestLap, board[1].mBestLap + 2.0f);
        }
    }
}

TEST(FinishBoardTest, PlayerLeftEarly)
{
    // From the best laps driven: 30 and 31 seconds on three laps.
    {
        Race race(3, Advanced, {"frantic", {35000}, 5}, {{"zig", {31000}, 2}, {"cyber", {30000}, 6}});
        const auto board = race.board(3);
        ASSERT_EQ(3u, board.size());
        EXPECT_EQ((std::vector<std::string>{"cyber", "zig", "frantic"}), names(board));
        EXPECT_GE(board[0].mRaceTime, 91.5f);
        EXPECT_LT(board[0].mRaceTime, 93.0f);
        EXPECT_GE(board[1].mRaceTime, 94.55f);
        EXPECT_LT(board[1].mRaceTime, 96.1f);
        EXPECT_FLOAT_EQ(30.0f, board[0].mBestLap);
        for(unsigned r = 0; r < 3; ++r)
            EXPECT_EQ(r, board[r].mPosition);
        EXPECT_TRUE(board[2].mIsPlayer);
        EXPECT_EQ(0.0f, board[2].mRaceTime);
        EXPECT_FLOAT_EQ(35.0f, board[2].mBestLap);
    }

    // Without a lap of their own, from the lap-time table: its second time at
    // Novice, its first at every other strength; nothing for a character it lacks.
    for(const AIStrength strength : {Novice, Advanced, Expert, Insane})
    {
        SCOPED_TRACE(strength);
        Race race(2, strength, {"frantic", {}, 3}, {{"zig", {}, 1}, {"nobody", {}, 0}, {"cyber", {}, 2}});
        const auto board = race.board(11);
        ASSERT_EQ(4u, board.size());
        EXPECT_EQ("nobody", board[0].mName) << "no reference time: race time 0 comes first";
        EXPECT_EQ(0.0f, board[0].mRaceTime);
        EXPECT_EQ(0.0f, board[0].mBestLap);
        EXPECT_LE(board[1].mRaceTime, board[2].mRaceTime) << "ordered by the invented race times";
        const std::map<std::string, unsigned> index = {{"cyber", 1}, {"zig", 3}};  // in the sample world
        for(unsigned r = 1; r < 3; ++r)
        {
            SCOPED_TRACE(board[r].mName);
            ASSERT_EQ(1u, index.count(board[r].mName));
            const float g = referenceTime(index.at(board[r].mName), strength == Novice);
            EXPECT_GE(board[r].mBestLap, g + g / 20.0f);
            EXPECT_LT(board[r].mBestLap, g + g / 10.0f);
            EXPECT_GE(board[r].mRaceTime, 2.0f * (g + g / 10.0f) - 1e-3f);
            EXPECT_LT(board[r].mRaceTime, 2.0f * (g + g / 5.0f) + 1e-3f);
            EXPECT_EQ(r, board[r].mPosition);
        }
        EXPECT_TRUE(board[3].mIsPlayer);
        EXPECT_EQ(3u, board[3].mPosition);
    }
}

TEST(FinishBoardTest, OnlyThePlayerRaced)
{
    for(const unsigned laps : {0u, 3u})
    {
        SCOPED_TRACE(laps);
        Race race(3, Novice, {"frantic", std::vector<uint32_t>(laps, 45000), 0}, {});
        const auto board = race.board(5);
        ASSERT_EQ(1u, board.size());
        EXPECT_TRUE(board[0].mIsPlayer);
        EXPECT_EQ(laps ? 1u : 0u, board[0].mPosition);
        EXPECT_FLOAT_EQ(laps ? 135.0f : 0.0f, board[0].mRaceTime);
    }
}
