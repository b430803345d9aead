// The sample data's desert track as the game's readers see it: a closed lap line
// round the ring road driven counter-clockwise, a grid behind the start line
// facing the way round, shade boxes at the lamps, full surface tables and a
// driving line for every AI slot and strength, all in scene coordinates.
#include "SampleAI.h"
#include "SampleModels.h"
#include "SampleTrack.h"
#include "formats/AILoader.h"
#include "formats/ExclusionLoader.h"
#include "formats/LLTLoader.h"
#include "formats/PHYLoader.h"
#include "formats/ParticlesLoader.h"
#include "formats/TerrainLoader.h"
#include "rules/MinStdRandom.h"
#include "support/TrackFixture.h"
#include "vehicles/InitialVehicleSetup.h"
#include "vehicles/KWPlayerCar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    constexpr float Radius = SampleModels::RoadRadius;

    struct SampleTrackTest : public testing::Test
    {
        SampleTrackTest()
        {
            SampleTrack::add(track.archive());
            track.open();
        }
        TrackFixture track;
        GameState& state = track.state;
    };

    float radiusOf(const Ogre::Vector3& p)
    {
        return std::sqrt(p.x * p.x + p.z * p.z);
    }

    // Counter-clockwise seen from above: the turn from a to b about the origin points up.
    bool turnsCounterClockwise(const Ogre::Vector3& a, const Ogre::Vector3& b)
    {
        return Ogre::Vector3(a.x, 0, a.z).crossProduct(Ogre::Vector3(b.x, 0, b.z)).y > 0.0f;
    }

    // The way round at a point of the ring, in the scene.
    Ogre::Vector3 travelAt(const Ogre::Vector3& p)
    {
        return Ogre::Vector3(p.z, 0, -p.x).normalisedCopy();
    }

    bool inside(const Exclusion& box, const Ogre::Vector3& world)
    {
        const Ogre::Vector3 p = box.mInverseTransform * world;
        return p.x > box.mMin.x && p.x < box.mMax.x && p.y > box.mMin.y && p.y < box.mMax.y && p.z > box.mMin.z &&
               p.z < box.mMax.z;
    }
}

TEST_F(SampleTrackTest, LapLineIsAClosedLoopDrivenCounterClockwise)
{
    LapLineLists line;
    ASSERT_TRUE(LLTLoader().readLapLine(state, line));
    const size_t n = line.mPositions.size();
    ASSERT_EQ(n, SampleModels::RoadSegments);
    EXPECT_LT(line.mPositions[0].distance(Ogre::Vector3(Radius, 0, 0)), 1e-3f);
    EXPECT_FLOAT_EQ(line.mKeys[0], 1.0f);
    size_t checkpoints = 0;
    for(size_t i = 0; i < n; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(radiusOf(line.mPositions[i]), Radius, 1e-2f);
        EXPECT_TRUE(turnsCounterClockwise(line.mPositions[i], line.mPositions[(i + 1) % n]));
        if(i > 0)
        {
            EXPECT_NEAR(line.mKeys[i], static_cast<float>(i) / n, 1e-4f);
        }
        checkpoints += line.mCheckpoints[i];
    }
    EXPECT_TRUE(line.mCheckpoints[0]);
    EXPECT_EQ(checkpoints, n / SampleTrack::LapCheckpointEvery);

    LLTLoader().load(state, nullptr, false);
    EXPECT_EQ(state.getPlayerCar().getLapUtils().getSegmentCount(), n);
}

TEST_F(SampleTrackTest, GridStandsBehindTheStartLineFacingTheWayRound)
{
    PHYLoader().load(state);
    ASSERT_EQ(state.mInitialVehicleSetups.size(), 12u);
    float lastBehind = 0.0f;
    for(size_t slot = 0; slot < 12; ++slot)
    {
        SCOPED_TRACE(slot);
        const Ogre::Matrix4& m = state.mInitialVehicleSetups[slot].mStartTransform;
        const Ogre::Vector3 position = m.getTrans();
        // On the road, just above it, behind the line (angle below 0 is z above 0).
        EXPECT_NEAR(radiusOf(position), Radius + (slot % 2 ? 4.0f : -4.0f), 1e-2f);
        EXPECT_FLOAT_EQ(position.y, SampleTrack::CarHeight);
        EXPECT_GT(position.z, 0.0f);
        const float behind = std::atan2(position.z, position.x) * Radius;
        if(slot % 2 == 0)
        {
            EXPECT_GT(behind, lastBehind);
            lastBehind = behind;
        }
        // The record's rotation is in the file's frame: the car set-up mirrors its
        // axis into the scene's. The car then looks along its -z the way round,
        // its y staying up.
        Ogre::Radian angle;
        Ogre::Vector3 axis;
        Ogre::Quaternion(m.linear()).ToAngleAxis(angle, axis);
        const Ogre::Quaternion orientation(angle, Ogre::Vector3(-axis.x, -axis.y, axis.z));
        EXPECT_GT((orientation * Ogre::Vector3::NEGATIVE_UNIT_Z).dotProduct(travelAt(position)), 0.999f);
        EXPECT_NEAR(m[1][1], 1.0f, 1e-5f);
        // Wheels at the back (0, 1) and front (2, 3) of the car, touching the road.
        const InitialVehicleSetup& setup = state.mInitialVehicleSetups[slot];
        EXPECT_GT(setup.mWheelPosition[0].z, 0.0f);
        EXPECT_LT(setup.mWheelPosition[3].z, 0.0f);
        const float bottom = (m * setup.mWheelPosition[2]).y - SampleModels::CarWheelRadius;
        EXPECT_NEAR(bottom, 0.0f, 0.1f);
    }
}

TEST_F(SampleTrackTest, EachLampShadesItsStretchOfInnerLane)
{
    ExclusionLoader().load(state, nullptr, false);
    ASSERT_EQ(state.mLightExclusions.size(), SampleModels::TrackLightCount);
    EXPECT_TRUE(state.mLightExclusions[0].mExclusions.empty());  // the sun
    for(unsigned int k = 1; k < SampleModels::TrackLightCount; ++k)
    {
        SCOPED_TRACE(k);
        ASSERT_EQ(state.mLightExclusions[k].mExclusions.size(), 1u);
        const Exclusion& box = state.mLightExclusions[k].mExclusions[0];
        const float a = Ogre::Math::PI / 4 + (k - 1) * Ogre::Math::PI / 2;
        auto at = [a](float radius, float along) {
            const float b = a + along / radius;
            return Ogre::Vector3(radius * std::cos(b), 1.0f, -radius * std::sin(b));
        };
        EXPECT_TRUE(inside(box, at(Radius - 5.0f, 0.0f)));
        EXPECT_TRUE(inside(box, at(Radius - 5.0f, 10.0f)));
        EXPECT_FALSE(inside(box, at(Radius + 5.0f, 0.0f)));
        EXPECT_FALSE(inside(box, at(Radius - 5.0f, 20.0f)));
    }
}

TEST_F(SampleTrackTest, SurfaceTablesAreComplete)
{
    TerrainLoader terrain;
    terrain.load(state);
    ASSERT_EQ(terrain.getTerrainData().size(), 16u);
    EXPECT_EQ(terrain.getTerrainData()[1].mSurfaceSoundFlag, 1);  // sand sounds
    EXPECT_EQ(terrain.getTerrainData()[2].mSurfaceSound, 7);       // walls do not roll
    ParticlesLoader().load(state);
    ASSERT_EQ(state.mParticles.size(), 16u);
    for(size_t i = 0; i < 16; ++i)
        EXPECT_EQ(state.mParticles[i].mEmits, i == 1) << i;
    EXPECT_EQ(track.log.criticalCount(), track.log.count("no stream"));
}

TEST_F(SampleTrackTest, EverySlotAndStrengthHasADrivingLine)
{
    for(int strength = Novice; strength <= Insane; ++strength)
    {
        state.setRaceParameters("desert track", static_cast<AIStrength>(strength));
        MinStdRandom random(1);
        const std::vector<AIWhole> records = AILoader(random).readSlots(state, nullptr, false);
        ASSERT_EQ(records.size(), 12u);
        for(size_t s = 0; s < 12; ++s)
        {
            SCOPED_TRACE(std::to_string(strength) + " " + std::to_string(s));
            const AIWhole& r = records[s];
            ASSERT_EQ(r.mSlots.size(), SampleAI::SlotCount);
            ASSERT_EQ(r.mLinks.size(), SampleAI::SlotCount);
            ASSERT_EQ(r.mPoints.size(), SampleModels::RoadSegments * SampleAI::PointsPerLapSegment);
            EXPECT_EQ(r.mDriverMode, static_cast<uint32_t>(SampleAI::NetVersion));
            // The line starts on the start line.
            EXPECT_NEAR(r.mPoints[0].mPosition.z, 0.0f, 1e-3f);
            EXPECT_GT(r.mPoints[0].mPosition.x, 0.0f);
            for(size_t i = 0; i < r.mPoints.size(); ++i)
            {
                const AIData& p = r.mPoints[i];
                const AIData& next = r.mPoints[(i + 1) % r.mPoints.size()];
                ASSERT_TRUE(turnsCounterClockwise(p.mPosition, next.mPosition)) << i;
                // The road climbs and falls, so the line's direction is compared on the ground plane.
                Ogre::Vector3 flat(p.mDirection.x, 0.0f, p.mDirection.z);
                flat.normalise();
                ASSERT_GT(flat.dotProduct(travelAt(p.mPosition)), 0.999f) << i;
                ASSERT_NEAR(radiusOf(p.mPosition), Radius, SampleAI::LaneOffset + 0.05f) << i;
            }
            // Every link names a slot of the network and one of the five tables.
            for(const std::vector<uint32_t>& link : r.mLinks)
            {
                for(int k = 0; k < 5; ++k)
                    EXPECT_LT(link[k], 20u);
                EXPECT_LT(link[5], 5u);
            }
        }
    }
}
