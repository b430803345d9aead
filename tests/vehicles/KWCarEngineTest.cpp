// The engine: revs from wheel speed in every gear, automatic shifting, the gear
// keys of both modes, and power with the limiter and the low-speed boost.
#include "vehicles/KWCarEngine.h"

#include "vehicles/InitialVehicleSetup.h"

#include <gtest/gtest.h>

namespace
{
    InitialVehicleSetup engineSetup()
    {
        InitialVehicleSetup s;
        s.mIdleRevsStart = 1000.0f;
        s.mIdleRevsEnd = 2500.0f;
        s.mGearRevRatio = 0.001f;
        const float ratios[4] = {2.0f, 4.0f, 6.0f, 8.0f};
        const float down[4] = {1500.0f, 3000.0f, 3200.0f, 3400.0f};
        const float up[4] = {6800.0f, 6800.0f, 6800.0f, 9000.0f};
        for(int g = 0; g < 4; ++g)
        {
            s.mRevRatio[g] = ratios[g];
            s.mChangeDown[g] = down[g];
            s.mChangeUp[g] = up[g];
        }
        s.mAccelerationFactor = 0.5f;
        s.mRevPower.init({2.0f, 2.0f}, 0.001f, 1.0f);   // a flat 2 everywhere
        return s;
    }
}

TEST(KWCarEngineTest, RevsFollowTheWheelsAndTheAutomaticShifts)
{
    const InitialVehicleSetup setup = engineSetup();
    const struct
    {
        int mode;
        int gear;
        float wheelSpeed;
        bool boost;
        float revs;
        int gearAfter;
    } cases[] = {
        // Third gear: 0.001 x 6 per rev, so speed 24 is 4000 revs; within its band.
        {KWCarEngine::Automatic, 3, 24.0f, false, 4000.0f, 3},
        {KWCarEngine::Automatic, 3, -24.0f, false, 4000.0f, 3},        // the wheels' direction does not count
        {KWCarEngine::Automatic, 3, 42.0f, false, 7000.0f, 4},         // above change up
        {KWCarEngine::Automatic, 3, 18.0f, false, 3000.0f, 2},         // below change down: second
        {KWCarEngine::Automatic, 4, 80.0f, false, 10000.0f, 4},        // fourth is the top
        {KWCarEngine::Automatic, 1, 4.0f, false, 2200.0f, 1},          // below first gear at idle end: the idle line
        {KWCarEngine::Automatic, 1, 0.0f, false, 1000.0f, 1},          // below change down, but first is the bottom
        {KWCarEngine::Manual, 3, 42.0f, false, 7000.0f, 3},            // manual: no shifting
        {KWCarEngine::Manual, 3, 18.0f, false, 3000.0f, 3},
        {KWCarEngine::Automatic, 3, 16.0f, true, 4000.0f, 3},          // boosted 2667 x 1.5: compared boosted
        {KWCarEngine::Manual, -1, 10.0f, false, 5000.0f, -1},          // reverse uses the first ratio
        {KWCarEngine::Manual, -1, 2.5f, false, 1750.0f, -1},
    };
    for(const auto& c : cases)
    {
        KWCarEngine engine(setup);
        engine.mMode = c.mode;
        engine.mGear = c.gear;
        engine.process(c.wheelSpeed, 0.0f, c.boost);
        EXPECT_NEAR(c.revs, engine.mRevs, 0.5f) << "gear " << c.gear << " speed " << c.wheelSpeed;
        EXPECT_EQ(c.gearAfter, engine.mGear) << "gear " << c.gear << " speed " << c.wheelSpeed;
    }
}

TEST(KWCarEngineTest, NeutralRevsDriftTowardsTheThrottle)
{
    const InitialVehicleSetup setup = engineSetup();
    KWCarEngine full(setup), idle(setup);
    full.process(0.0f, 1.0f, false);
    EXPECT_FLOAT_EQ(0.02f * 12000.0f, full.mRevs);
    idle.mRevs = 5000.0f;
    for(int step = 0; step < 2000; ++step)
    {
        full.process(0.0f, 1.0f, false);
        idle.process(0.0f, 0.0f, false);
    }
    // 2 % of the target plus 97.5 % of the revs: they settle at 0.02 / 0.025 of it.
    EXPECT_NEAR(0.8f * (1000.0f + 11000.0f), full.mRevs, 1.0f);
    EXPECT_NEAR(0.8f * 1000.0f, idle.mRevs, 1.0f);
    EXPECT_EQ(0, full.mGear) << "neutral never shifts, even in automatic";
}

TEST(KWCarEngineTest, GearKeys)
{
    const InitialVehicleSetup setup = engineSetup();
    using Sequence = std::vector<int>;
    const struct
    {
        int mode;
        int start;
        bool up;
        Sequence gears;   // after each press
    } cases[] = {
        {KWCarEngine::Automatic, 3, false, {0, -1, -1}},    // down: straight to neutral, then reverse
        {KWCarEngine::Automatic, -1, true, {0, 1, 1}},      // up: no further than first
        {KWCarEngine::Automatic, 1, false, {0, -1}},
        {KWCarEngine::Manual, 2, true, {3, 4, 4}},
        {KWCarEngine::Manual, 1, false, {0, -1, -1}},
    };
    for(const auto& c : cases)
    {
        KWCarEngine engine(setup);
        engine.mMode = c.mode;
        engine.mGear = c.start;
        Sequence seen;
        for(size_t i = 0; i < c.gears.size(); ++i)
        {
            c.up ? engine.gearUp() : engine.gearDown();
            seen.push_back(engine.mGear);
        }
        EXPECT_EQ(c.gears, seen) << "mode " << c.mode << " from " << c.start;
    }
}

TEST(KWCarEngineTest, PowerWithTheLimiterAndTheLowSpeedBoost)
{
    const InitialVehicleSetup setup = engineSetup();
    // Flat curve 2 x factor 0.5 x throttle 1 = 1, over the gear's ratio.
    const struct
    {
        int gear;
        float revs;
        float speed;
        float power;
    } cases[] = {
        {2, 5000.0f, 50.0f, 1.0f / 0.004f},
        {2, 7500.0f, 50.0f, 1.0f / 0.004f},           // the limiter starts above 7500
        {2, 8750.0f, 50.0f, 0.5f / 0.004f},           // half way to 10000: half the power
        {2, 10000.0f, 50.0f, 0.0f},
        {3, 12000.0f, 50.0f, 0.0f},
        {4, 8750.0f, 50.0f, 1.0f / 0.008f},           // no limiter in fourth
        {1, 3000.0f, 0.0f, 1.5f / 0.002f},            // standing: x1.5
        {1, 3000.0f, 20.0f, 1.25f / 0.002f},
        {1, 3000.0f, 40.0f, 1.0f / 0.002f},
        {-1, 3000.0f, 0.0f, 1.5f / 0.002f},           // reverse: the first ratio, the same boost
        {-1, 12000.0f, 50.0f, 1.0f / 0.002f},         // and no limiter
        {0, 5000.0f, 0.0f, 0.0f},
    };
    for(const auto& c : cases)
    {
        KWCarEngine engine(setup);
        engine.mGear = c.gear;
        engine.mRevs = c.revs;
        EXPECT_NEAR(c.power, engine.getPower(1.0f, c.speed), c.power * 1e-5f + 1e-4f)
            << "gear " << c.gear << " revs " << c.revs << " speed " << c.speed;
    }

    // A negative curve value drives backwards forward, but never in reverse.
    InitialVehicleSetup negative = setup;
    negative.mRevPower.init({-2.0f, -2.0f}, 0.001f, 1.0f);
    KWCarEngine forward(negative), reverse(negative);
    forward.mGear = 1;
    reverse.mGear = -1;
    EXPECT_LT(forward.getPower(1.0f, 50.0f), 0.0f);
    EXPECT_EQ(0.0f, reverse.getPower(1.0f, 50.0f));
}
