// The lap tracker on made-up lap lines: which segment a car is on, its lap
// position, lap counting in checkpoint order, lap times and the direction arrow.
#include "rules/LapUtils.h"

#include "support/DebugScene.h"
#include "support/FakeClock.h"
#include "support/LapLines.h"
#include "support/LogCapture.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
    struct LapRecorder : LapUtils::Events
    {
        const LapUtils* mTracker = nullptr;
        std::vector<uint32_t> mLapCounts;  // as the listener saw them
        std::vector<float> mLastLapTimes;

        void onLapFinished() override
        {
            mLapCounts.push_back(mTracker->getCurrentLap());
            mLastLapTimes.push_back(mTracker->getLastLapTime());
        }
    };

    // One car on one line; every step moves the clock by mStepMilliseconds first.
    class Car
    {
    public:
        explicit Car(const LapLine& line) : mLine(line), mTracker(&mClock)
        {
            EXPECT_TRUE(mTracker.setData(line.mPositions, line.mDirections, line.mKeys, line.mCheckpoints,
                                         nullptr, line.mIsPointToPoint, false));
            mRecorder.mTracker = &mTracker;
            mTracker.mListener = &mRecorder;
        }

        void at(unsigned segment, float fraction = 0.5f, bool keepBestOff = false)
        {
            atPoint(mLine.onSegment(segment, fraction), keepBestOff);
        }

        void atPoint(const Ogre::Vector3& position, bool keepBestOff = false)
        {
            mClock.advance(mStepMilliseconds);
            mTracker.checkCheckPoints(position, keepBestOff);
        }

        // The middle of each segment in turn, from first to last inclusive.
        void forward(unsigned first, unsigned last)
        {
            for(unsigned s = first;; s = (s + 1) % mLine.size())
            {
                at(s);
                if(s == last)
                    break;
            }
        }

        void backward(unsigned first, unsigned last)
        {
            for(unsigned s = first;; s = (s + mLine.size() - 1) % mLine.size())
            {
                at(s);
                if(s == last)
                    break;
            }
        }

        LapLine mLine;
        FakeClock mClock;
        LapUtils mTracker;
        LapRecorder mRecorder;
        uint32_t mStepMilliseconds = 100;
    };

    LapLine squareWithOnlyStartCheckpoint()
    {
        LapLine line = LapLines::squareCircuit();
        line.mCheckpoints.assign(line.size(), false);
        line.mCheckpoints[0] = true;
        return line;
    }

    // A route is a list of legs, each driven through the segment middles.
    struct Leg
    {
        unsigned mFirst;
        unsigned mLast;
        bool mIsBackward = false;
    };

    struct RouteCase
    {
        std::string mName;
        LapLine mLine;
        std::vector<Leg> mRoute;
        uint32_t mLap;      // lap count at the end
        size_t mLapsFinished;  // listener calls
    };
}

TEST(LapUtilsTest, CountsLapsInCheckpointOrder)
{
    const LapLine square = LapLines::squareCircuit();  // 16 segments, checkpoints 0, 4, 8, 12
    const LapLine luge = LapLines::pointToPoint(140);  // checkpoint 133 only
    const std::vector<RouteCase> cases = {
        {"behind the line, lap 0 until the start segment", square, {{14, 15}}, 0, 0},
        {"reaching the start segment starts lap 1", square, {{14, 15}, {0, 1}}, 1, 0},
        {"in front of the line the first lap starts at the line", square, {{2, 15}, {0, 0}}, 1, 0},
        {"a full lap", square, {{15, 15}, {0, 15}, {0, 0}}, 2, 1},
        {"two laps", square, {{15, 15}, {0, 15}, {0, 15}, {0, 1}}, 3, 2},
        {"lingering on the line finishes one lap", square, {{15, 15}, {0, 15}, {0, 0}, {0, 0}, {0, 0}}, 2, 1},
        {"short cut over checkpoint 4", square, {{15, 15}, {0, 3}, {5, 15}, {0, 1}}, 1, 0},
        {"short cut, then back for checkpoint 4", square, {{15, 15}, {0, 3}, {5, 6}, {5, 4, true}, {5, 15}, {0, 0}},
         2, 1},
        {"a lap driven backwards", square, {{0, 1}, {0, 1, true}, {0, 0}}, 1, 0},
        {"over the line backwards and forwards again", square, {{15, 15}, {0, 1}, {0, 14, true}, {15, 15}, {0, 1}},
         1, 0},
        {"point to point: lap 1 begins in segment 1", luge, {{0, 0}}, 0, 0},
        {"point to point: finishes on reaching segment 133, once", luge, {{0, 133}, {133, 133}, {133, 135}}, 2, 1},
        {"point to point shorter than 134 points finishes at its last segment", LapLines::pointToPoint(20),
         {{0, 18}}, 2, 1},
        {"only the start is a checkpoint: reaching it is no lap", squareWithOnlyStartCheckpoint(),
         {{15, 15}, {0, 0}, {0, 0}, {0, 1}}, 1, 0},
        {"only the start is a checkpoint: a full lap counts once", squareWithOnlyStartCheckpoint(),
         {{15, 15}, {0, 15}, {0, 0}, {0, 0}}, 2, 1},
    };

    for(const RouteCase& row : cases)
    {
        SCOPED_TRACE(row.mName);
        Car car(row.mLine);
        for(const Leg& leg : row.mRoute)
        {
            if(leg.mIsBackward)
                car.backward(leg.mFirst, leg.mLast);
            else
                car.forward(leg.mFirst, leg.mLast);
        }
        EXPECT_EQ(row.mLap, car.mTracker.getCurrentLap());
        EXPECT_EQ(row.mLapsFinished, car.mRecorder.mLapCounts.size());
    }
}

TEST(LapUtilsTest, CompletedLapUpdatesTimesBeforeTellingTheListener)
{
    Car car(LapLines::squareCircuit());
    car.forward(15, 15);
    car.mTracker.getLapTimer().reset();  // the start signal
    car.mTracker.getAfterFinishLineTimer().reset();
    car.forward(0, 15);
    EXPECT_FLOAT_EQ(1.6f, car.mTracker.getCurrentLapTime());
    EXPECT_FLOAT_EQ(1.6f, car.mTracker.getAfterFinishLinePassTime());

    car.at(0);
    ASSERT_EQ(1u, car.mRecorder.mLapCounts.size());
    EXPECT_EQ(2u, car.mRecorder.mLapCounts[0]);
    EXPECT_FLOAT_EQ(1.7f, car.mRecorder.mLastLapTimes[0]);
    EXPECT_FLOAT_EQ(1.7f, car.mTracker.getTotalTime());
    EXPECT_FLOAT_EQ(1.7f, car.mTracker.getBestLapTime());
    EXPECT_FLOAT_EQ(0.0f, car.mTracker.getAfterFinishLinePassTime());

    // The next lap's time starts from the line.
    car.at(1);
    EXPECT_FLOAT_EQ(0.1f, car.mTracker.getCurrentLapTime());
}

TEST(LapUtilsTest, BestLapKeepsTheFastestCountedLap)
{
    struct LapTime
    {
        uint32_t mMilliseconds;
        bool mKeepBestOff;
        float mBest, mLast, mTotal;  // after the lap
    };
    const std::vector<LapTime> laps = {
        {50000, true, 0.0f, 50.0f, 50.0f},    // a cheat was used: no best lap yet
        {60000, false, 60.0f, 60.0f, 110.0f},
        {40000, true, 60.0f, 40.0f, 150.0f},  // faster, but not counted
        {55000, false, 55.0f, 55.0f, 205.0f},
        {58000, false, 55.0f, 58.0f, 263.0f}, // slower
        {55000, false, 55.0f, 55.0f, 318.0f}, // equal
    };

    Car car(LapLines::squareCircuit());
    car.mStepMilliseconds = 0;
    car.forward(15, 0);
    car.mTracker.getLapTimer().reset();
    for(size_t i = 0; i < laps.size(); ++i)
    {
        SCOPED_TRACE("lap " + std::to_string(i + 1));
        car.forward(1, 15);
        car.mClock.advance(laps[i].mMilliseconds);
        car.at(0, 0.5f, laps[i].mKeepBestOff);
        EXPECT_EQ(i + 2, car.mTracker.getCurrentLap());
        EXPECT_FLOAT_EQ(laps[i].mBest, car.mTracker.getBestLapTime());
        EXPECT_FLOAT_EQ(laps[i].mLast, car.mTracker.getLastLapTime());
        EXPECT_FLOAT_EQ(laps[i].mTotal, car.mTracker.getTotalTime());
    }
}

TEST(LapUtilsTest, PauseStopsTheLapTimeButNotTheTimeSinceTheLine)
{
    Car car(LapLines::squareCircuit());
    car.mStepMilliseconds = 0;
    car.forward(15, 0);
    car.mTracker.getLapTimer().reset();
    car.mTracker.getAfterFinishLineTimer().reset();
    car.mClock.advance(1000);
    car.mTracker.getLapTimer().pause();
    car.mClock.advance(5000);
    car.mTracker.getLapTimer().resume();
    car.mClock.advance(500);
    car.at(1);
    EXPECT_FLOAT_EQ(1.5f, car.mTracker.getCurrentLapTime());
    EXPECT_FLOAT_EQ(6.5f, car.mTracker.getAfterFinishLinePassTime());
}

TEST(LapUtilsTest, LapPositionFollowsTheKeysAndIgnoresWrongJumps)
{
    const LapLine line = LapLines::squareCircuit();
    Car car(line);

    // Along the lap the keys are interpolated, up to the key of point 0 (1) at the line.
    for(const auto& [segment, fraction] : std::vector<std::pair<unsigned, float>>{
            {14, 0.5f}, {15, 0.25f}, {15, 0.9f}})
    {
        car.at(segment, fraction);
        EXPECT_FLOAT_EQ(line.lapPositionAt(segment, fraction), car.mTracker.getLapPosition());
    }
    EXPECT_NEAR(0.99375f, car.mTracker.getLapPosition(), 1e-6f);

    // Over the line it restarts from 0 although that is a jump of almost a lap.
    car.at(0, 0.1f);
    EXPECT_NEAR(0.00625f, car.mTracker.getLapPosition(), 1e-6f);
    car.at(1, 0.5f);
    const float onSegment1 = car.mTracker.getLapPosition();
    EXPECT_FLOAT_EQ(line.lapPositionAt(1, 0.5f), onSegment1);

    // Found far ahead at once (after straying off the line) the position is kept:
    // 0.5 or more away and not near the start of the lap.
    car.atPoint(line.onSegment(1, 0.5f, Ogre::Vector3(0, 0, 300)));
    car.at(11, 0.5f);
    EXPECT_EQ(11u, car.mTracker.getCurrentSegment());
    EXPECT_FLOAT_EQ(onSegment1, car.mTracker.getLapPosition());
    // Closer than 0.5 to the kept position it is taken again.
    car.at(8, 0.5f);
    EXPECT_FLOAT_EQ(line.lapPositionAt(8, 0.5f), car.mTracker.getLapPosition());
}

TEST(LapUtilsTest, StrayingFarFromTheLineSearchesTheWholeLineNextStep)
{
    // The way back of the hairpin runs 150 beside the way out.
    const LapLine line = LapLines::hairpin();
    Car car(line);
    car.forward(0, 1);
    EXPECT_EQ(1u, car.mTracker.getCurrentSegment());

    // Within 200 of the segment it was on, the tracker only looks at its neighbours.
    const Ogre::Vector3 besideTheWayBack = line.onSegment(9, 0.5f);
    car.atPoint(besideTheWayBack);
    EXPECT_EQ(1u, car.mTracker.getCurrentSegment());

    // More than 200 away: this step keeps the segment, the next one searches everything.
    car.atPoint(line.onSegment(1, 0.5f, Ogre::Vector3(0, 0, 250)));
    EXPECT_EQ(1u, car.mTracker.getCurrentSegment());
    car.atPoint(besideTheWayBack);
    EXPECT_EQ(9u, car.mTracker.getCurrentSegment());
}

TEST(LapUtilsTest, ArrowAimsFourPointsAheadOnTheHorizontal)
{
    const LapLine line = LapLines::squareCircuit();
    // On straight stretches the spline through the points is the line itself.
    for(const auto& [segment, fraction] : std::vector<std::pair<unsigned, float>>{
            {1, 0.5f}, {13, 0.25f}, {14, 0.75f}})
    {
        SCOPED_TRACE("segment " + std::to_string(segment));
        Car car(line);
        car.at(segment, fraction);
        const Ogre::Vector3 expected = line.onSegment((segment + 4) % line.size(), fraction);
        EXPECT_LT(car.mTracker.getArrowTarget().distance(expected), 1e-3f);
    }

    Car car(line);
    const Ogre::Vector3 position = line.onSegment(1, 0.5f, Ogre::Vector3(0, 10, 20));
    car.atPoint(position);
    Ogre::Vector3 toTarget = car.mTracker.getArrowTarget() - position;
    toTarget.y = 0;
    toTarget.normalise();
    for(const Ogre::Vector3& forward : {Ogre::Vector3::NEGATIVE_UNIT_Z, Ogre::Vector3::UNIT_X,
                                        Ogre::Vector3::UNIT_Z, Ogre::Vector3(-1, 0.5f, -1)})
    {
        SCOPED_TRACE("forward " + std::to_string(forward.x) + " " + std::to_string(forward.z));
        Ogre::Vector3 flatForward(forward.x, 0, forward.z);
        flatForward.normalise();
        const Ogre::Vector3 arrow = car.mTracker.getArrowOrientation(position, forward) * flatForward;
        EXPECT_LT(arrow.distance(toTarget), 1e-4f);
    }
}

TEST(LapUtilsTest, RepeatedPointsGiveFiniteLapPositionsAndLapsStillCount)
{
    // Point 5 repeated, and the start point repeated at the end of the line.
    LapLine line = LapLines::squareCircuit();
    LapLine repeated = line;
    repeated.mPositions.insert(repeated.mPositions.begin() + 6, line.mPositions[5]);
    repeated.mDirections.insert(repeated.mDirections.begin() + 6, line.mDirections[5]);
    repeated.mKeys.insert(repeated.mKeys.begin() + 6, line.mKeys[5]);
    repeated.mCheckpoints.insert(repeated.mCheckpoints.begin() + 6, false);
    repeated.mPositions.push_back(line.mPositions[0]);
    repeated.mDirections.push_back(line.mDirections[0]);
    repeated.mKeys.push_back(1.0f);
    repeated.mCheckpoints.push_back(false);

    Car car(repeated);
    EXPECT_EQ(16u, car.mTracker.getSegmentCount());
    // At fraction 0 a car is as near the segment before; from the end of a
    // segment it stays on that one, so every point below names one segment.
    float previous = 0.0f;
    const std::vector<float> fractions = {0.25f, 0.5f, 1.0f};
    car.atPoint(line.onSegment(15, 0.5f));
    for(unsigned s = 0; s < 16; ++s)
    {
        for(float fraction : fractions)
        {
            car.atPoint(line.onSegment(s, fraction));
            const float position = car.mTracker.getLapPosition();
            ASSERT_TRUE(std::isfinite(position)) << "segment " << s << " at " << fraction;
            if(s > 0 || fraction > fractions.front())
            {
                EXPECT_GE(position, previous) << "segment " << s << " at " << fraction;
            }
            EXPECT_EQ(s, car.mTracker.getCurrentSegment()) << "segment " << s << " at " << fraction;
            previous = position;
        }
    }
    car.atPoint(line.onSegment(0, 0.5f));
    EXPECT_EQ(2u, car.mTracker.getCurrentLap());
    EXPECT_EQ(1u, car.mRecorder.mLapCounts.size());
}

TEST(LapUtilsTest, RefusesLinesItCannotTrack)
{
    const LapLine good = LapLines::squareCircuit();
    struct Bad
    {
        std::string mName;
        LapLine mLine;
    };
    std::vector<Bad> cases;
    cases.push_back({"no points", LapLines::fromPoints({}, false)});
    cases.push_back({"one point", LapLines::fromPoints({Ogre::Vector3(1, 2, 3)}, false)});
    Bad samePoint{"the same point twice", LapLines::fromPoints({Ogre::Vector3(1, 2, 3), Ogre::Vector3(1, 2, 3)}, false)};
    samePoint.mLine.mKeys = {1.0f, 0.5f};
    cases.push_back(samePoint);
    Bad fewKeys{"a key missing", good};
    fewKeys.mLine.mKeys.pop_back();
    cases.push_back(fewKeys);
    Bad fewFlags{"a checkpoint flag missing", good};
    fewFlags.mLine.mCheckpoints.pop_back();
    cases.push_back(fewFlags);
    Bad nanPoint{"a point that is not a number", good};
    nanPoint.mLine.mPositions[3].y = std::nanf("");
    cases.push_back(nanPoint);
    Bad infiniteKey{"an infinite key", good};
    infiniteKey.mLine.mKeys[7] = INFINITY;
    cases.push_back(infiniteKey);
    // Finite, but their distance is not: lap positions would come out as not a number.
    Bad farApart{"points too far apart to measure", good};
    farApart.mLine.mPositions[9] = Ogre::Vector3(3e38f, 0, -3e38f);
    cases.push_back(farApart);

    for(const Bad& row : cases)
    {
        SCOPED_TRACE(row.mName);
        LogCapture log;
        Car car(good);
        car.forward(15, 2);
        ASSERT_EQ(1u, car.mTracker.getCurrentLap());

        const LapLine& bad = row.mLine;
        EXPECT_FALSE(car.mTracker.setData(bad.mPositions, bad.mDirections, bad.mKeys, bad.mCheckpoints, nullptr,
                                          false, true));
        EXPECT_EQ(1u, log.criticalCount());
        EXPECT_TRUE(log.contains("[CRITICAL]: [LapUtils::setData]: lap line refused"));

        // The old line is gone and nothing is counted on the refused one.
        car.forward(0, 15);
        car.forward(0, 2);
        EXPECT_EQ(0u, car.mTracker.getCurrentLap());
        EXPECT_EQ(0.0f, car.mTracker.getLapPosition());
        EXPECT_EQ(0u, car.mTracker.getSegmentCount());
    }
}

TEST(LapUtilsTest, ShortLinesAndLostCarsStaySafe)
{
    // Two points: the arrow's look-ahead wraps round the line.
    Car twoPoints(LapLines::fromPoints({Ogre::Vector3(0, 0, 0), Ogre::Vector3(100, 0, 0)}, false));
    twoPoints.atPoint(Ogre::Vector3(50, 0, 10));
    twoPoints.atPoint(Ogre::Vector3(60, 0, -10));
    EXPECT_TRUE(std::isfinite(twoPoints.mTracker.getLapPosition()));
    EXPECT_TRUE(std::isfinite(twoPoints.mTracker.getArrowTarget().x));

    // A car position that is not a number changes nothing.
    Car car(LapLines::squareCircuit());
    car.at(2, 0.5f);
    const float position = car.mTracker.getLapPosition();
    car.atPoint(Ogre::Vector3(std::nanf(""), 0, 0));
    car.atPoint(Ogre::Vector3(0, INFINITY, 0));
    EXPECT_EQ(position, car.mTracker.getLapPosition());
    EXPECT_EQ(2u, car.mTracker.getCurrentSegment());

    // Never loaded: nothing to track.
    FakeClock clock;
    LapUtils empty(&clock);
    empty.checkCheckPoints(Ogre::Vector3(1, 2, 3), false);
    EXPECT_EQ(0u, empty.getCurrentLap());
}

TEST(LapUtilsTest, DebugMarkersFollowTheCarAndTheArrowTarget)
{
    const LapLine line = LapLines::squareCircuit();
    DebugScene scene;
    FakeClock clock;
    LapUtils tracker(&clock);
    ASSERT_TRUE(tracker.setData(line.mPositions, line.mDirections, line.mKeys, line.mCheckpoints, scene.get(), false,
                                true));

    // Two unlit white spheres without shadows, a fifth of their size, at the start point.
    Ogre::SceneNode* root = scene.get()->getRootSceneNode();
    ASSERT_EQ(2u, root->numChildren());
    Ogre::SceneNode* markers[2];
    for(unsigned i = 0; i < 2; ++i)
    {
        markers[i] = static_cast<Ogre::SceneNode*>(root->getChild(i));
        EXPECT_EQ(line.mPositions[0], markers[i]->getPosition());
        EXPECT_EQ(Ogre::Vector3(0.2f, 0.2f, 0.2f), markers[i]->getScale());
        ASSERT_EQ(1u, markers[i]->numAttachedObjects());
        const Ogre::Entity* sphere = static_cast<const Ogre::Entity*>(markers[i]->getAttachedObject(0));
        EXPECT_FALSE(sphere->getCastShadows());
        EXPECT_EQ("BaseWhiteNoLighting", sphere->getSubEntity(0)->getMaterialName());
    }

    // The first marks the car's projection on the line, the second the arrow target.
    tracker.checkCheckPoints(line.onSegment(2, 0.25f, Ogre::Vector3(0, 5, 0)), false);
    EXPECT_LT(markers[0]->getPosition().distance(line.onSegment(2, 0.25f)), 1e-3f);
    EXPECT_EQ(tracker.getArrowTarget(), markers[1]->getPosition());

    // Without the debug flag the line draws nothing.
    LapUtils quiet(&clock);
    ASSERT_TRUE(quiet.setData(line.mPositions, line.mDirections, line.mKeys, line.mCheckpoints, scene.get(), false,
                              false));
    EXPECT_EQ(2u, root->numChildren());
}
