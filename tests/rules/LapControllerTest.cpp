// Race positions from each car's lap count and lap position, with the order of
// addition breaking ties, whatever the cars report (remote cars send what they like).
#include "rules/LapController.h"

#include "vehicles/KWBaseCar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
    class FakeCar : public KWBaseCar
    {
    public:
        FakeCar(uint32_t lap, float lapPosition) : mLap(lap), mLapPosition(lapPosition) {}
        uint32_t getCurrentLap() const override { return mLap; }
        float getLapPosition() const override { return mLapPosition; }
        void processCamera(GameState&) override {}

        uint32_t mLap;
        float mLapPosition;
    };

    const float NaN = std::numeric_limits<float>::quiet_NaN();
    const float Inf = std::numeric_limits<float>::infinity();

    struct PositionCase
    {
        std::string mName;
        std::vector<std::pair<uint32_t, float>> mCars;  // lap and lap position, in order of addition
        std::vector<uint32_t> mPositions;
    };

    std::vector<uint32_t> positionsOf(const LapController& table)
    {
        std::vector<uint32_t> positions;
        for(unsigned i = 0; i < table.getCarCount(); ++i)
            positions.push_back(table.getTotalPosition(i));
        return positions;
    }
}

TEST(LapControllerTest, OrdersByLapThenLapPositionThenOrderOfAddition)
{
    const std::vector<PositionCase> cases = {
        {"one car", {{1, 0.3f}}, {1}},
        {"further along the same lap leads", {{2, 0.1f}, {2, 0.9f}, {2, 0.5f}}, {3, 1, 2}},
        {"more laps lead whatever the lap position", {{1, 0.99f}, {3, 0.01f}, {2, 0.5f}}, {3, 1, 2}},
        {"a tie goes to the car added first", {{2, 0.5f}, {2, 0.5f}, {2, 0.5f}}, {1, 2, 3}},
        {"lap 0 comes after every started lap", {{0, 0.95f}, {1, 0.0f}, {0, 0.97f}}, {3, 1, 2}},
        {"not a number is behind every number on its lap", {{2, NaN}, {2, 0.0f}, {2, -Inf}, {1, 0.9f}}, {3, 1, 2, 4}},
        {"two cars without a number keep their order", {{1, NaN}, {1, 0.2f}, {1, NaN}}, {2, 1, 3}},
        {"a higher lap leads even without a number", {{1, NaN}, {2, NaN}, {1, 0.5f}}, {3, 1, 2}},
        {"infinite positions order as numbers", {{1, Inf}, {1, 0.5f}, {1, -Inf}, {1, Inf}}, {1, 3, 4, 2}},
        {"negative zero ties with zero", {{1, 0.0f}, {1, -0.0f}}, {1, 2}},
    };

    for(const PositionCase& row : cases)
    {
        SCOPED_TRACE(row.mName);
        std::vector<std::unique_ptr<FakeCar>> cars;
        LapController table;
        for(const auto& [lap, lapPosition] : row.mCars)
        {
            cars.push_back(std::make_unique<FakeCar>(lap, lapPosition));
            table.addCar(cars.back().get());
        }
        table.calculateLapPositions();
        EXPECT_EQ(row.mPositions, positionsOf(table));
    }
}

TEST(LapControllerTest, ManyCarsWithoutNumbersStillGetEachPositionOnce)
{
    // Enough cars for the sort to leave insertion sort: a comparison that is not a
    // strict order would show here as repeated or missing positions.
    std::vector<std::unique_ptr<FakeCar>> cars;
    LapController table;
    for(unsigned i = 0; i < 40; ++i)
    {
        const float lapPosition = i % 3 == 0 ? NaN : (i % 3 == 1 ? 0.5f : static_cast<float>(i) / 40.0f);
        cars.push_back(std::make_unique<FakeCar>(i % 2, lapPosition));
        table.addCar(cars.back().get());
    }
    table.calculateLapPositions();

    std::vector<bool> used(41, false);
    for(unsigned i = 0; i < cars.size(); ++i)
    {
        const uint32_t position = table.getTotalPosition(i);
        ASSERT_GE(position, 1u);
        ASSERT_LE(position, 40u);
        EXPECT_FALSE(used[position]) << "position " << position << " given twice";
        used[position] = true;
    }
    // Lap 1 has 20 cars; the 7 without a number come last, in order of addition.
    EXPECT_EQ(14u, table.getTotalPosition(3));
    EXPECT_EQ(20u, table.getTotalPosition(39));
}

TEST(LapControllerTest, PositionsBeforeComputingAndAfterRemoving)
{
    FakeCar first(1, 0.1f), second(1, 0.9f), third(1, 0.5f), stranger(5, 0.0f);
    LapController table;
    table.calculateLapPositions();  // empty: nothing happens
    EXPECT_EQ(0u, table.getCarCount());

    table.addCar(&first);
    table.addCar(&second);
    table.addCar(&third);
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 0}), positionsOf(table));

    table.calculateLapPositions();
    EXPECT_EQ((std::vector<uint32_t>{3, 1, 2}), positionsOf(table));

    // The entries behind move up and keep their last positions until the next computation.
    table.removeCar(&second);
    EXPECT_EQ(2u, table.getCarCount());
    EXPECT_EQ(&third, table.getCar(1));
    EXPECT_EQ((std::vector<uint32_t>{3, 2}), positionsOf(table));
    table.calculateLapPositions();
    EXPECT_EQ((std::vector<uint32_t>{2, 1}), positionsOf(table));

    // A car that is not in the table changes nothing; a car added twice leaves once.
    table.removeCar(&stranger);
    EXPECT_EQ(2u, table.getCarCount());
    table.addCar(&first);
    table.removeCar(&first);
    EXPECT_EQ(&third, table.getCar(0));
    EXPECT_EQ(&first, table.getCar(1));

    // Past the last car there is no position.
    EXPECT_EQ(0u, table.getTotalPosition(2));
    EXPECT_EQ(nullptr, table.getCar(2));
}

TEST(LapControllerTest, CopyKeepsTheLastPositions)
{
    FakeCar leader(2, 0.5f), follower(1, 0.5f);
    LapController table;
    table.addCar(&follower);
    table.addCar(&leader);
    table.calculateLapPositions();

    const LapController copy = table;
    table.clear();
    EXPECT_EQ(0u, table.getCarCount());
    EXPECT_EQ((std::vector<uint32_t>{2, 1}), positionsOf(copy));
    EXPECT_EQ(&leader, copy.getCar(1));
}
