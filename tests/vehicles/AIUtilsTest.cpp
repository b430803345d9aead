// The computer driver on small hand-made networks and lines: slot evaluation
// with its activation table and traces, the output shaping, the closed line's
// Catmull-Rom look-ups, the nearest-point walk and the full search after a
// reset, the segment fraction, the sixteen features, the guidance impulses, when
// the outputs reach the car, and path data the driver refuses.
#include "vehicles/AIUtils.h"

#include "formats/AIWhole.h"
#include "rules/MinStdRandom.h"
#include "rules/Randomizer.h"
#include "state/CatmullRom.h"
#include "state/GameState.h"
#include "vehicles/KWCarFactory.h"
#include "vehicles/KWPlayerCar.h"
#include "support/LogCapture.h"
#include "support/PhysicsCars.h"
#include "vehicles/KWAICar.h"
#include "vehicles/Physics.h"
#include "vehicles/PhysicsVehicleAI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    const float Pi = Ogre::Math::PI;

    // A line point in scene coordinates, as the path reader delivers it.
    AIData point(const Ogre::Vector3& position, const Ogre::Vector3& direction, float weightNear = 1.0f,
                 float weightFar = 1.0f, float speedRef = 0.0f)
    {
        AIData p;
        p.mPosition = position;
        p.mDirection = direction;
        p.mWeights = Ogre::Vector3(weightNear, weightFar, -speedRef);  // the reader's sign
        return p;
    }

    // n points 10 apart along the scene's -z, the way an unturned car faces.
    std::vector<AIData> straightLine(unsigned int n, float weightNear = 1.0f, float weightFar = 1.0f)
    {
        std::vector<AIData> line;
        for(unsigned int i = 0; i < n; ++i)
            line.push_back(point(Ogre::Vector3(0, 0, -10.0f * static_cast<float>(i)), Ogre::Vector3(0, 0, -1),
                                 weightNear, weightFar));
        return line;
    }

    // n slots, all linked to the bias, five tables passing their input through.
    AIWhole network(unsigned int slots, std::vector<AIData> line)
    {
        AIWhole d;
        d.mSlots.assign(slots, std::vector<float>(AIWhole::SlotSize, 0.0f));
        d.mTables.assign(AIWhole::TableCount, std::vector<float>(AIWhole::TableSize, 0.0f));
        for(std::vector<float>& table : d.mTables)
        {
            table[0] = 1.0f;
            for(int j = 0; j <= 20; ++j)
                table[9 + j] = static_cast<float>(j);
        }
        d.mLinks.assign(slots, std::vector<uint32_t>{11, 11, 11, 11, 11, 0});
        d.mPoints = std::move(line);
        d.mDriverMode = 3;
        d.mDriverParameters = {1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f};
        return d;
    }

    // A race of the game state's player car and computer cars, each with its
    // simulated car in a world without a track; computer car 0 is the one driven.
    struct Race
    {
        explicit Race(unsigned int computerCars = 1)
        {
            state.setAICountInRace(computerCars);
            player = state.getPlayerCar().initPhysicalModel(&world, nullptr, nullptr, PhysicsCars::plainSetup(),
                                                            InputType_Keyboard);
            for(unsigned int i = 0; i < computerCars; ++i)
                state.getAICar(i).initPhysicalModel(&world, nullptr, nullptr, PhysicsCars::plainSetup(),
                                                    InputType_Keyboard);
            vehicle = static_cast<PhysicsVehicleAI*>(car().getPhysicsVehicle());
            // Everyone far behind, out of the driver's sight.
            place(player, Ogre::Vector3(0, 0, 1000));
            for(unsigned int i = 1; i < computerCars; ++i)
                place(state.getAICar(i).getPhysicsVehicle(), Ogre::Vector3(0, 0, 1000));
        }

        KWAICar& car() { return state.getAICar(0); }
        AIUtils& driver() { return car().getAIUtils(); }
        InitialVehicleSetup& setup() { return *vehicle->getVehicleSetup(); }

        static void place(PhysicsVehicle* v, const Ogre::Vector3& position,
                          const Ogre::Quaternion& orientation = Ogre::Quaternion::IDENTITY)
        {
            v->getVehicleSetup()->mPosition = position;
            v->getVehicleSetup()->mOrientation = orientation;
        }
        void step(int startedSteps = 0) { car().performAICorrection(state, vehicle, setup(), startedSteps); }

        LogCapture log;
        GameState state{KWCarFactory()};
        Physics world{nullptr};
        PhysicsVehicle* player = nullptr;
        PhysicsVehicleAI* vehicle = nullptr;
    };
}

TEST(AIUtilsTest, SlotEvaluationFollowsTheActivationTable)
{
    // Slot 20 takes feature 0 times weight 1 through table 1, whose samples
    // are 10 + j, and 0.9 from 20 on.
    struct Case
    {
        float input, gain, output;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 10.0f + 0.0001f},   // net 0 counts as 0.0001: one ten-thousandth towards sample 1
        {2.5f, 1.0f, 12.5f},
        {-2.5f, 1.0f, -12.5f},           // odd
        {1.25f, 2.0f, 12.5f},            // entry 0 scales the net input
        {19.5f, 1.0f, 10.0f + 19.0f + 0.5f * (0.9f - 29.0f)},
        {25.0f, 1.0f, 0.9f},             // flat beyond 20
        {-25.0f, 1.0f, -0.9f},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, -0.9f},  // not a number: beyond, never an index
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.input);
        AIWhole d = network(21, straightLine(4));
        d.mLinks[20] = {0, 0, 0, 0, 0, 1};
        d.mSlots[20][2] = 1.0f;
        d.mTables[1][0] = c.gain;
        for(int j = 0; j <= 20; ++j)
            d.mTables[1][9 + j] = 10.0f + static_cast<float>(j);
        d.mTables[1][29] = 0.9f;
        AIUtils driver;
        driver.setAIData(d, nullptr, false);
        ASSERT_TRUE(driver.isUsable());
        driver.getSlots()[0][0] = c.input;
        // Only the input of slot 0 counts: the four other links have weight 0.
        driver.mulSlotMatrix(20, 20);
        EXPECT_NEAR(driver.getOutput(20), c.output, 1e-4f);
    }
}

TEST(AIUtilsTest, TracesLearnAndSlotsSeeTheirPredecessorsOfThePass)
{
    AIWhole d = network(23, straightLine(4));
    // Slot 20: bias with weight 0.5, rate 0.1, decay 0.5, trace 0.2.
    d.mLinks[20] = {11, 11, 11, 11, 11, 0};
    d.mSlots[20][2] = 0.5f;
    d.mSlots[20][3] = 0.1f;
    d.mSlots[20][4] = 0.5f;
    d.mSlots[20][5] = 0.2f;
    // Slot 21 reads slot 20 (earlier in the pass) and slot 22 (later); slot 22 feeds itself.
    d.mLinks[21] = {20, 22, 11, 11, 11, 0};
    d.mSlots[21][2] = 1.0f;
    d.mSlots[21][8] = 1.0f;
    d.mLinks[22] = {22, 11, 11, 11, 11, 0};
    d.mSlots[22][0] = 3.0f;   // its starting output
    d.mSlots[22][2] = 0.5f;   // half of its own output
    d.mSlots[22][3] = 1.0f;   // rate 1, decay 1: the trace gains out * in
    d.mSlots[22][4] = 1.0f;

    AIUtils driver;
    driver.setAIData(d, nullptr, false);
    driver.getSlots()[11][0] = 1.0f;
    driver.mulSlotMatrix(20, 22);
    EXPECT_NEAR(driver.getOutput(20), 0.7f, 1e-6f);                         // (0.5 + 0.2) * 1
    EXPECT_NEAR(driver.getSlots()[20][5], (0.2f + 0.7f * 0.1f) * 0.5f, 1e-6f);
    EXPECT_NEAR(driver.getOutput(21), 0.7f + 3.0f, 1e-6f);                  // slot 22 still holds its last output
    EXPECT_NEAR(driver.getOutput(22), 1.5f, 1e-6f);
    EXPECT_NEAR(driver.getSlots()[22][5], 1.5f * 1.5f, 1e-6f);              // its input read after its new output

    // The next pass carries the traces on.
    driver.mulSlotMatrix(20, 22);
    EXPECT_NEAR(driver.getOutput(20), 0.5f + 0.135f, 1e-6f);
    EXPECT_NEAR(driver.getOutput(22), (0.5f + 2.25f) * 1.5f, 1e-5f);

    // New path data starts the driver afresh.
    driver.setAIData(d, nullptr, false);
    EXPECT_FLOAT_EQ(driver.getSlots()[20][5], 0.2f);
    EXPECT_FLOAT_EQ(driver.getOutput(22), 3.0f);

    // A range the wrong way round does nothing.
    driver.mulSlotMatrix(22, 20);
    EXPECT_FLOAT_EQ(driver.getOutput(22), 3.0f);
}

TEST(AIUtilsTest, OutputShaping)
{
    struct Case
    {
        const char* name;
        float throttleIn, cap;
        int version;
        bool mineshaft;
        int splineIndex;
        float throttle, brake;
    };
    const Case cases[] = {
        {"over one", 1.7f, 1.2f, 3, false, 0, 1.0f, 0.0f},
        {"capped", 0.4f, 0.3f, 3, false, 0, 0.3f, 0.0f},
        {"light lift", -0.3f, 1.0f, 3, false, 0, 0.0f, 0.0f},
        {"brakes", -0.8f, 1.0f, 3, false, 0, 0.0f, 0.3f},
        {"half", -1.0f, 1.0f, 3, false, 0, 0.0f, 0.5f},
        {"full", -2.0f, 1.0f, 3, false, 0, 0.0f, 1.0f},
        {"old format never brakes", -0.8f, 1.0f, 2, false, 0, 0.0f, 0.0f},
        {"the cap can make a brake", 0.5f, -1.3f, 3, false, 0, 0.0f, 0.8f},
        {"mineshaft drop", -2.0f, 1.0f, 3, true, 49, 1.0f, 0.0f},
        {"mineshaft drop starts", -2.0f, 1.0f, 3, true, 47, 1.0f, 0.0f},
        {"after the drop", -2.0f, 1.0f, 3, true, 51, 0.0f, 1.0f},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 1.0f, 3, false, 0, 0.0f, 0.0f},
    };
    GameState state{KWCarFactory()};
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AIUtils driver;
        driver.mMaxThrottle = c.cap;
        driver.mNetVersion = c.version;
        driver.mSplineIndex = c.splineIndex;
        state.mIsMineshaftTrack = c.mineshaft;
        float steering = 0.0f, throttle = c.throttleIn, brake = -1.0f;
        driver.adjustInferenceResults(steering, throttle, brake, state, 100);
        EXPECT_FLOAT_EQ(throttle, c.throttle);
        EXPECT_NEAR(brake, c.brake, 1e-6f);
    }
}

TEST(AIUtilsTest, SteeringLimits)
{
    struct Case
    {
        bool speedway;
        int startedSteps;
        float in, out;
    };
    const Case cases[] = {
        {false, 0, 1.3f, 0.95f},   {false, 0, -2.0f, -0.95f}, {false, 0, 0.5f, 0.5f},
        {true, 0, 0.5f, 0.0f},     {true, 10, 0.5f, 0.15865f}, {true, 10, -0.5f, -0.15865f},
        {true, 59, 1.0f, 0.936035f}, {true, 60, 0.5f, 0.5f},   {true, 60, 1.3f, 0.95f},
    };
    GameState state{KWCarFactory()};
    AIUtils driver;
    driver.mMaxThrottle = 1.0f;
    for(const Case& c : cases)
    {
        state.mIsSpeedwayTrack = c.speedway;
        float steering = c.in, throttle = 0.0f, brake = 0.0f;
        driver.adjustInferenceResults(steering, throttle, brake, state, c.startedSteps);
        EXPECT_NEAR(steering, c.out, 1e-5f) << c.speedway << " " << c.startedSteps << " " << c.in;
    }
}

TEST(AIUtilsTest, TheClosedLineWrapsBothWays)
{
    // Four points of a square, in scene coordinates; the driver has z negated.
    const Ogre::Vector3 corners[4] = {{0, 0, 0}, {10, 0, 0}, {10, 0, -10}, {0, 0, -10}};
    std::vector<AIData> line;
    for(const Ogre::Vector3& c : corners)
        line.push_back(point(c, Ogre::Vector3(1, 0, 0)));
    AIUtils driver;
    driver.setAIData(network(20, line), nullptr, false);
    const auto physics = [&](int i) {
        const Ogre::Vector3& c = corners[(i % 4 + 4) % 4];
        return Ogre::Vector3(c.x, c.y, -c.z);
    };
    const auto catmullRom = [&](int i, float t) {
        const std::array<float, 4> w = CatmullRom::weights(t);
        return physics(i - 1) * w[0] + physics(i) * w[1] + physics(i + 1) * w[2] + physics(i + 2) * w[3];
    };

    struct Case
    {
        unsigned int segment;
        float offset;
        int i;
        float t;
    };
    const Case cases[] = {
        {0, 0.0f, 0, 0.0f},
        {0, -0.03f, 0, -0.03f},   // a little before point 0: the last point takes part
        {3, 1.5f, 0, 0.5f},       // past the end, round to the start
        {1, 2.25f, 3, 0.25f},
        {0, -1.5f, -1, -0.5f},    // truncated toward zero
        {2, 9.0f, 3, 0.0f},
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.segment) + " " + std::to_string(c.offset));
        const Ogre::Vector3 expected = catmullRom(c.i, c.t);
        EXPECT_LT(driver.linePosition(c.segment, c.offset).distance(expected), 1e-4f);
    }
    EXPECT_LT(driver.linePosition(2, 0.0f).distance(physics(2)), 1e-6f);
    // A look-ahead that is not a number stays at the segment's start.
    EXPECT_LT(driver.linePosition(1, std::numeric_limits<float>::quiet_NaN()).distance(physics(1)), 1e-6f);
}

TEST(AIUtilsTest, NearestPointWalk)
{
    // Eight points round a ring of radius 10 (physics frame after the driver's z turn).
    std::vector<AIData> ring;
    for(int i = 0; i < 8; ++i)
    {
        const float a = static_cast<float>(i) * Pi / 4;
        ring.push_back(point(Ogre::Vector3(10 * std::cos(a), 0, -10 * std::sin(a)), Ogre::Vector3(0, 0, -1)));
    }
    const auto at = [](float a) { return Ogre::Vector3(10 * std::cos(a), 0, 10 * std::sin(a)); };
    // Five points 10 apart on the x axis, for ties.
    std::vector<AIData> straight;
    for(int i = 0; i < 5; ++i)
        straight.push_back(point(Ogre::Vector3(10.0f * static_cast<float>(i), 0, 0), Ogre::Vector3(1, 0, 0)));
    struct Case
    {
        bool onRing;
        int from;
        Ogre::Vector3 car;
        int nearest;
    };
    const Case cases[] = {
        {true, 0, at(0.1f), 0},
        {true, 0, at(3 * Pi / 4 + 0.1f), 3},    // forward, several points
        {true, 6, at(3 * Pi / 4 + 0.1f), 3},    // backward
        {true, 7, at(0.3f), 0},                 // forward across the end
        {true, 1, at(-0.5f), 7},                // backward across the start
        {false, 1, {15, 0, 0}, 2},              // as near as the next point: moves on
        {false, 2, {15, 0, 0}, 2},              // as near as the previous one: stays
    };
    AIUtils onRing, onStraight;
    onRing.setAIData(network(20, ring), nullptr, false);
    onStraight.setAIData(network(20, straight), nullptr, false);
    for(const Case& c : cases)
    {
        AIUtils& driver = c.onRing ? onRing : onStraight;
        driver.mSplineIndex = c.from;
        EXPECT_EQ(driver.getRelativeClosestSplinePoint(c.car), c.nearest) << c.from << " " << c.nearest;
        EXPECT_EQ(driver.mSplineIndex, c.nearest);
    }
}

TEST(AIUtilsTest, TheFirstStepAfterNewDataSearchesTheWholeLine)
{
    // A hairpin: out along the scene's x axis and back 2 units beside it. A car
    // by the way back is nearest to a point the walk from point 0 never reaches.
    std::vector<AIData> hairpin;
    for(int i = 0; i <= 10; ++i)
        hairpin.push_back(point(Ogre::Vector3(static_cast<float>(i), 0, 0), Ogre::Vector3(1, 0, 0)));
    for(int i = 10; i >= 0; --i)
        hairpin.push_back(point(Ogre::Vector3(static_cast<float>(i), 0, -2), Ogre::Vector3(-1, 0, 0)));
    const Ogre::Vector3 byTheWayBack(1.0f, 0.0f, -2.1f);   // scene
    const int wayBack = 20;                                // the point (1, 0, -2)

    Race race;
    race.driver().setAIData(network(20, hairpin), nullptr, false);
    race.driver().mSplineIndex = 0;
    EXPECT_EQ(race.driver().getRelativeClosestSplinePoint(Ogre::Vector3(1.0f, 0.0f, 2.1f)), 1);  // stuck on the way out

    Race::place(race.vehicle, byTheWayBack);
    race.driver().setAIData(network(20, hairpin), nullptr, false);
    race.step();
    EXPECT_EQ(race.driver().mSplineIndex, wayBack);
    EXPECT_TRUE(race.driver().mSplineIndexFound);

    // Moved next to the way out, the next step walks from where it was and stays on the way back...
    Race::place(race.vehicle, Ogre::Vector3(1.0f, 0.0f, -0.9f));
    race.step();
    EXPECT_EQ(race.driver().mSplineIndex, wayBack);
    // ...until new data makes it search again; the first of two equally near points wins.
    race.driver().setAIData(network(20, hairpin), nullptr, false);
    Race::place(race.vehicle, Ogre::Vector3(0.0f, 0.0f, -1.0f));
    race.step();
    EXPECT_EQ(race.driver().mSplineIndex, 0);
}

TEST(AIUtilsTest, SegmentFraction)
{
    // Points 10 apart along the physics x axis, directed along it.
    std::vector<AIData> line;
    for(int i = 0; i < 6; ++i)
        line.push_back(point(Ogre::Vector3(10.0f * static_cast<float>(i), 0, 0), Ogre::Vector3(1, 0, 0)));
    line[3].mPosition = line[2].mPosition;   // two points on one plane
    AIUtils driver;
    driver.setAIData(network(20, line), nullptr, false);
    struct Case
    {
        unsigned int index;
        float x;
        unsigned int segment;
        float fraction;
    };
    const Case cases[] = {
        {1, 15.0f, 1, 0.5f},    // past point 1, before point 2
        {2, 15.0f, 1, 0.5f},    // before point 2: the segment before it
        {1, 12.5f, 1, 0.25f},
        {1, 25.0f, 2, 0.0f},    // past the next plane too
        {1, 5.0f, 0, 0.5f},
        {4, 5.0f, 3, 0.0f},     // before point 4 and point 3
        {3, 20.0f, 2, 0.0f},    // on both planes of points 2 and 3: 0 / 0 counts as 0
        {1, 10.0f, 0, 1.0f},
    };
    for(const Case& c : cases)
    {
        float fraction = -1.0f;
        EXPECT_EQ(driver.getFracIndex(c.index, Ogre::Vector3(c.x, 0, 0), fraction), c.segment) << c.index << " " << c.x;
        EXPECT_FLOAT_EQ(fraction, c.fraction) << c.index << " " << c.x;
    }
}

TEST(AIUtilsTest, FeaturesOfACarOnAStraightLine)
{
    Race race;
    AIWhole d = network(20, straightLine(12, 3.0f, 5.0f));
    d.mLinks[18] = {11, 11, 11, 11, 11, 0};
    d.mSlots[18][2] = 1.75f;   // near look-ahead 2 points
    d.mSlots[19][2] = 3.0f;    // far 4
    race.driver().setAIData(d, nullptr, false);
    Race::place(race.vehicle, Ogre::Vector3(0, 0, -30));
    race.vehicle->setLinearImpulse(Ogre::Vector3(0, 0, 100));   // forward, in the physics frame
    Randomizer::GetInstance().seed(7);
    race.step();
    race.step();

    const AIUtils& driver = race.driver();
    EXPECT_EQ(driver.getOutput(0), 0.0f);   // straight ahead, whatever the weights
    EXPECT_EQ(driver.getOutput(1), 0.0f);
    EXPECT_NEAR(driver.getOutput(2), -0.333f * 2.0f, 1e-5f);   // speed 100 / mass 50, reference 0
    EXPECT_NEAR(driver.getOutput(4), 0.0f, 1e-6f);
    EXPECT_NEAR(driver.getOutput(5), 0.0f, 1e-6f);
    EXPECT_NEAR(driver.getOutput(6), 1.0f, 1e-6f);
    EXPECT_NEAR(driver.getOutput(7), 0.0f, 1e-6f);              // no turn since the last step
    EXPECT_NEAR(driver.getOutput(8), 0.0f, 1e-6f);              // moving the way it faces
    EXPECT_NEAR(driver.getOutput(9), 0.0f, 1e-6f);
    EXPECT_EQ(driver.getOutput(11), 1.0f);
    MinStdRandom expected(7);
    expected.next();
    EXPECT_EQ(driver.getOutput(12), 2.0f * expected.uniform() - 1.0f);
    EXPECT_EQ(driver.mSplineIndex, 3);

    // Sliding sideways to the right: the drift angle is a quarter turn.
    race.vehicle->setLinearImpulse(Ogre::Vector3(100, 0, 0));
    race.step();
    EXPECT_NEAR(std::fabs(driver.getOutput(8)), Pi / 2, 1e-5f);

    // The first format reads speeds along the car's axes instead.
    d.mDriverMode = 1;
    race.driver().setAIData(d, nullptr, false);
    race.step();
    EXPECT_NEAR(driver.getOutput(8), 2.0f, 1e-5f);
    EXPECT_NEAR(driver.getOutput(10), 0.0f, 1e-5f);
}

TEST(AIUtilsTest, BearingsTellLeftFromRight)
{
    // The line runs 3 units to the car's right (scene +x): the bearings are positive.
    Race race;
    std::vector<AIData> line = straightLine(12);
    for(AIData& p : line)
        p.mPosition.x = 3.0f;
    race.driver().setAIData(network(20, line), nullptr, false);
    Race::place(race.vehicle, Ogre::Vector3(0, 0, -30));
    race.step();
    EXPECT_GT(race.driver().getOutput(0), 0.0f);
    EXPECT_GT(race.driver().getOutput(1), 0.0f);
    // Turned a little to the left since the last step, the car sees its turn.
    Race::place(race.vehicle, Ogre::Vector3(0, 0, -30), Ogre::Quaternion(Ogre::Radian(0.1f), Ogre::Vector3::UNIT_Y));
    race.step();
    EXPECT_NEAR(race.driver().getOutput(7), -15.0f * std::sin(0.1f), 1e-4f);
}

TEST(AIUtilsTest, TheNearestCarAhead)
{
    struct Case
    {
        const char* name;
        std::vector<Ogre::Vector3> others;   // scene positions of the player's car, then computer cars 1, 2, ...
        float exponent;
        float slot13, slot14, slot15;
    };
    const float b = 0.1f;
    const Ogre::Vector3 aheadRight(25 * std::sin(b), 0, -25 * std::cos(b));
    const Case cases[] = {
        {"nobody ahead", {{0, 0, 10}, {5, 0, 0}}, 2.0f, 0, 0, 0},
        {"straight ahead at 25", {{0, 0, -25}}, 2.0f, 0.0f, 1.0f, Pi / 2},
        {"at 50", {{0, 0, -50}}, 2.0f, 0.0f, 0.5f, Pi / 2 * 0.25f},
        {"the nearer of two", {{0, 0, -50}, {0, 0, -25}}, 2.0f, 0.0f, 1.0f, Pi / 2},
        {"a little to the right", {aheadRight}, 1.0f, b, 1.0f, (b - Pi) / 2},
        {"a computer car not in the race", {{0, 0, 100}, {0, 0, 100}, {0, 0, -25}}, 2.0f, 0, 0, 0},
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const unsigned int inRace = std::string(c.name) == "a computer car not in the race" ? 2 : 3;
        Race race(3);
        AIWhole d = network(20, straightLine(12));
        d.mValues.x = c.exponent;
        race.driver().setAIData(d, nullptr, false);
        Race::place(race.vehicle, Ogre::Vector3::ZERO);
        for(size_t i = 0; i < c.others.size(); ++i)
            Race::place(i == 0 ? race.player : race.state.getAICar(static_cast<unsigned int>(i)).getPhysicsVehicle(),
                        c.others[i]);
        race.state.setAICountInRace(inRace);
        race.step();
        EXPECT_NEAR(race.driver().getOutput(13), c.slot13, 1e-5f);
        EXPECT_NEAR(race.driver().getOutput(14), c.slot14, 1e-5f);
        EXPECT_NEAR(race.driver().getOutput(15), c.slot15, 1e-5f);
    }
}

TEST(AIUtilsTest, GuidanceImpulses)
{
    // The line runs 3 units to the right of a car moving at speed 2 along it.
    const auto drive = [](float pull, float align, const Ogre::Vector3& momentum, float speed) {
        Race race;
        std::vector<AIData> line = straightLine(12);
        for(AIData& p : line)
            p.mPosition.x = 3.0f;
        AIWhole d = network(20, line);
        d.mDriverParameters[4] = pull;
        d.mDriverParameters[5] = align;
        d.mDriverParameters[6] = 0.5f;
        race.driver().setAIData(d, nullptr, false);
        Race::place(race.vehicle, Ogre::Vector3(0, 0, -30));
        race.vehicle->setLinearImpulse(momentum);
        race.vehicle->setLinearVelocity(speed);
        race.vehicle->setLinearImpulseInc(Ogre::Vector3(1, 2, 3));
        race.step();
        return std::make_pair(race.vehicle->getLinearImpulseInc(), race.vehicle->getLinearVelocity());
    };
    const Ogre::Vector3 along(0, 0, 100);   // mass 50: speed 2

    // Neither: the vehicle is not touched.
    auto [untouched, speed] = drive(0.0f, 0.0f, along, 2.0f);
    EXPECT_EQ(untouched, Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(speed, 2.0f);

    // Pull: toward the line, aimed half a unit (0.05 of the 10-unit segment)
    // behind the car, by offset * mass * speed * pull * 45.
    const float k = 50.0f * 2.0f * 0.01f * 45.0f;
    auto [pulled, pullSpeed] = drive(0.01f, 0.0f, along, 2.0f);
    EXPECT_NEAR(pulled.x, 1.0f + 3.0f * k, 1e-2f);
    EXPECT_FLOAT_EQ(pulled.y, 2.0f);
    EXPECT_NEAR(pulled.z, 3.0f - 0.5f * k, 1e-2f);
    EXPECT_EQ(pullSpeed, 2.0f);

    // Alignment: a car already moving along the line gets nothing; one moving
    // across it is turned along it, damped when the turn leads away from the line.
    auto [aligned, alignSpeed] = drive(0.0f, 0.1f, along, 2.0f);
    EXPECT_LT(aligned.distance(Ogre::Vector3(1, 2, 3)), 1e-3f);
    auto [towards, towardsSpeed] = drive(0.0f, 0.1f, Ogre::Vector3(-100, 0, 0), 2.0f);
    auto [away, awaySpeed] = drive(0.0f, 0.1f, Ogre::Vector3(100, 0, 0), 2.0f);
    // (1, 0) off the line's (0, 1): o = (-1, 1) moving right, which pulls away from the line.
    EXPECT_NEAR(away.x, 1.0f - 2.0f * 50.0f * 0.1f / (1.0f + 0.5f * (9.0f + 0.25f)), 1e-3f);
    EXPECT_NEAR(towards.x, 1.0f + 2.0f * 50.0f * 0.1f, 1e-3f);
    EXPECT_NEAR(towards.z, 3.0f + 2.0f * 50.0f * 0.1f, 1e-3f);

    // A car at rest gets the smallest speed, not a division by zero.
    auto [still, stillSpeed] = drive(0.0f, 0.1f, Ogre::Vector3::ZERO, 0.0f);
    EXPECT_EQ(stillSpeed, 0.00001f);
    EXPECT_TRUE(std::isfinite(still.x) && std::isfinite(still.z));
}

TEST(AIUtilsTest, OutputsReachTheCarOnlyAfterTheStart)
{
    Race race;
    AIWhole d = network(20, straightLine(12));
    d.mSlots[16][2] = 0.6f;   // throttle from the bias
    d.mLinks[17] = {11, 11, 11, 11, 11, 0};
    d.mSlots[17][2] = 2.0f;   // steering beyond the lock
    race.driver().setAIData(d, nullptr, false);
    Race::place(race.vehicle, Ogre::Vector3(0, 0, -30));

    race.step();
    EXPECT_EQ(race.vehicle->getAcceleration(), 0.0f);
    EXPECT_EQ(race.vehicle->getSteering(), 0.0f);
    EXPECT_FALSE(race.car().mIsAcc);
    // The network ran all the same.
    EXPECT_NEAR(race.driver().getOutput(16), 0.6f, 1e-6f);

    race.state.mRaceStarted = true;
    race.step(1);
    EXPECT_NEAR(race.vehicle->getAcceleration(), 0.6f, 1e-6f);
    EXPECT_NEAR(race.vehicle->getSteering(), 0.95f, 1e-6f);
    EXPECT_EQ(race.vehicle->getBreaks(), 0.0f);
    EXPECT_TRUE(race.car().mIsAcc);
}

TEST(AIUtilsTest, PathDataTheDriverCannotRunLeavesTheCarStanding)
{
    struct Case
    {
        const char* name;
        void (*spoil)(AIWhole&);
        const char* why;
    };
    const Case cases[] = {
        {"no path data at all", [](AIWhole& d) { d = AIWhole(); }, "has no driving line"},
        {"no driving line", [](AIWhole& d) { d.mPoints.clear(); }, "has no driving line"},
        {"no slots", [](AIWhole& d) { d.mSlots.clear(); d.mLinks.clear(); }, "has 0 network slots"},
        {"19 slots", [](AIWhole& d) { d.mSlots.resize(19); d.mLinks.resize(19); }, "has 19 network slots"},
        {"a link past the slots", [](AIWhole& d) { d.mLinks[17][2] = 20; }, "links slot 17 to slot 20 of 20"},
        {"a table past the tables", [](AIWhole& d) { d.mLinks[19][5] = 5; }, "the activation table 5 of 5"},
        {"no tables", [](AIWhole& d) { d.mTables.clear(); }, "has no activation table"},
        {"links missing", [](AIWhole& d) { d.mLinks.pop_back(); }, "links 19 of its 20 slots"},
        {"a point not a number", [](AIWhole& d) { d.mPoints[3].mPosition.y = std::numeric_limits<float>::quiet_NaN(); },
         "not a number"},
        {"a parameter not a number",
         [](AIWhole& d) { d.mDriverParameters[5] = std::numeric_limits<float>::infinity(); }, "not a number"},
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Race race;
        race.state.mRaceStarted = true;
        AIWhole d = network(20, straightLine(12));
        d.mSlots[16][2] = 1.0f;
        race.driver().setAIData(d, nullptr, false);
        race.step();
        ASSERT_EQ(race.vehicle->getAcceleration(), 1.0f);

        // Spoilt data replaces what the car had: it stops being driven.
        race.vehicle->setAcceleration(0.0f);
        c.spoil(d);
        race.log.clear();
        race.driver().setAIData(d, nullptr, false);
        EXPECT_FALSE(race.driver().isUsable());
        EXPECT_EQ(race.log.criticalCount(), 1u);
        EXPECT_TRUE(race.log.contains(c.why));
        for(int step = 0; step < 3; ++step)
            race.step(step);
        EXPECT_EQ(race.vehicle->getAcceleration(), 0.0f);
        EXPECT_FALSE(race.driver().getSlots().size() > 0 && race.driver().getOutput(16) != 0.0f);
        // Nothing more is logged while the car stands.
        EXPECT_EQ(race.log.criticalCount(), 1u);
    }

    // Links of the feature slots are never followed: any value will do.
    AIWhole d = network(20, straightLine(12));
    d.mLinks[3] = {999, 999, 999, 999, 999, 999};
    AIUtils driver;
    driver.setAIData(d, nullptr, false);
    EXPECT_TRUE(driver.isUsable());
}
