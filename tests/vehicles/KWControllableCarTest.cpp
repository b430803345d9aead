// A driven car reports the lap count and lap position of its own lap tracker, so
// race positions follow the cars along the lap line.
#include "vehicles/KWControllableCar.h"

#include "rules/LapController.h"
#include "support/LapLines.h"

#include <gtest/gtest.h>

TEST(KWControllableCarTest, RacePositionsFollowTheCarsLapTrackers)
{
    const LapLine line = LapLines::squareCircuit();
    KWControllableCar cars[3];
    LapController table;
    for(KWControllableCar& car : cars)
    {
        EXPECT_EQ(0u, car.getCurrentLap());
        EXPECT_EQ(0.0f, car.getLapPosition());
        car.getLapUtils().setData(line.mPositions, line.mDirections, line.mKeys, line.mCheckpoints, nullptr, false,
                                  false);
        table.addCar(&car);
    }

    // Car 0 waits behind the line, car 1 is on segment 3 and car 2 on segment 2.
    cars[0].getLapUtils().checkCheckPoints(line.onSegment(15, 0.5f), false);
    for(unsigned s = 0; s <= 3; ++s)
        cars[1].getLapUtils().checkCheckPoints(line.onSegment(s, 0.5f), false);
    for(unsigned s = 0; s <= 2; ++s)
        cars[2].getLapUtils().checkCheckPoints(line.onSegment(s, 0.5f), false);

    EXPECT_EQ(0u, cars[0].getCurrentLap());
    EXPECT_EQ(1u, cars[1].getCurrentLap());
    EXPECT_FLOAT_EQ(line.lapPositionAt(3, 0.5f), cars[1].getLapPosition());

    table.calculateLapPositions();
    EXPECT_EQ(3u, table.getTotalPosition(0));
    EXPECT_EQ(1u, table.getTotalPosition(1));
    EXPECT_EQ(2u, table.getTotalPosition(2));
}
