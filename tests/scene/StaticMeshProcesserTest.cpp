#include "scene/StaticMeshProcesser.h"

#include "support/CollisionModels.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using CollisionModels::Builder;
using CollisionModels::Triangle;
using Ogre::Vector3;

namespace
{
    std::shared_ptr<Ogre::Image> mapOf(uint32_t width, uint32_t height, const std::vector<uint8_t>& cells)
    {
        auto image = std::make_shared<Ogre::Image>(Ogre::PF_R8, width, height);
        for(uint32_t i = 0; i < width * height; ++i)
            image->getData()[i] = cells.empty() ? uint8_t(i % 16) : cells[i];
        return image;
    }

    DE2::DE2_File rampModel()
    {
        // A floor at y = 0 over file z 0..10, and a ramp rising to y = 5 at file z -10.
        Builder b;
        b.addPart({Triangle{Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(10, 0, 10)},
                   Triangle{Vector3(0, 0, 0), Vector3(10, 0, 10), Vector3(0, 0, 10)}});
        b.addPart({Triangle{Vector3(0, 5, -10), Vector3(10, 5, -10), Vector3(10, 0, 0)}}, 1);
        return b.finish();
    }
}

TEST(StaticMeshProcesserTest, TrackBoundsAreTheTopNodeOfTheViewHierarchy)
{
    StaticMeshProcesser track;
    const DE2::DE2_File file = rampModel();
    ASSERT_TRUE(track.initCollision(file));
    // Not the zero box of the wrapper around it.
    EXPECT_EQ(Vector3(0, 0, -10), track.getTrackBounds().mMin);
    EXPECT_EQ(Vector3(10, 5, 10), track.getTrackBounds().mMax);

    // A refused model leaves the bounds at zero.
    DE2::DE2_File broken = file;
    broken.mParts[0].mTriangles[0].vertex[0] = 500;
    LogCapture log;
    StaticMeshProcesser refused;
    EXPECT_FALSE(refused.initCollision(broken));
    EXPECT_EQ(Vector3::ZERO, refused.getTrackBounds().mMax);
}

TEST(StaticMeshProcesserTest, SphereQueryTakesSceneCoordinates)
{
    StaticMeshProcesser track;
    ASSERT_TRUE(track.initCollision(rampModel()));
    // Scene z = -5 is file z = 5: over the floor, away from the ramp.
    track.performCollisionDetection(Vector3(5, 0.5f, -5), Vector3(5, 3, -5), 1.0f);
    ASSERT_FALSE(track.getCollisionDetection().getCandidates().empty());
    for(const FoundCollision& c : track.getCollisionDetection().getCandidates())
        EXPECT_EQ(0, c.part);
    unsigned int index = 0;
    float value = 0.0f;
    // The exact test takes the file's frame.
    ASSERT_TRUE(track.collideSphere(Vector3(5, 0.5f, 5), 1.0f, 1.0f, Vector3(5, 0.5f, 5), 1.0f, index, value));
    EXPECT_NEAR(-0.5f, value, 1e-5f);
    EXPECT_EQ(Vector3(0, 1, 0), track.getCollision(index).normal);

    // Scene z = 5 is the ramp (file z = -5).
    track.performCollisionDetection(Vector3(5, 2.5f, 5), Vector3(5, 6, 5), 1.0f);
    ASSERT_EQ(1u, track.getCollisionDetection().getCandidates().size());
    EXPECT_EQ(1, track.getCollision(0).part);
    EXPECT_EQ("terrain1.tra", track.getTerrainName(track.getCollision(0)));
}

TEST(StaticMeshProcesserTest, TerrainTypeRoundsToTheNearestCellAndStaysInsideTheMapAndTable)
{
    StaticMeshProcesser track;
    track.setTerrainData(std::vector<TerrainData>(16));
    std::vector<uint8_t> cells(9 * 3, 0);
    for(uint32_t c = 0; c < 9; ++c)
        cells[c] = static_cast<uint8_t>(c);   // row 0: 0 .. 8
    cells[9 * 3 - 1] = 15;                     // the last cell
    cells[9 + 2] = 40;                         // beyond the 4 bits: clamped
    track.setTerrainMap("road.tra", mapOf(9, 3, cells));
    const Ogre::Image* map = track.getTerrainMap("road.tra");
    ASSERT_NE(nullptr, map);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float u, v;
        int type;
    } cases[] = {
        {0, 0, 0},          {1, 1, 15},        {0.5625f, 0, 4},   // x = 4.5 goes down
        {0.57f, 0, 5},      {0.24f, 0, 2},     {0.25f, 0.5f, 15}, // x = 2, y = 1: 40 clamped to 15
        {1.7f, 1, 15},      {-3, 0, 0},        {nan, 0, -1},      // tiled coordinates held at the edge
        {0, nan, -1},
    };
    for(const auto& k : cases)
        EXPECT_EQ(k.type, track.getTerrainType(map, Ogre::Vector2(k.u, k.v))) << k.u << ", " << k.v;

    EXPECT_EQ(nullptr, track.getTerrainMap(""));
    EXPECT_EQ(nullptr, track.getTerrainMap("sand.tra"));
    EXPECT_EQ(-1, track.getTerrainType(nullptr, Ogre::Vector2(0, 0)));

    // A table shorter than the surface: no surface, and a zero record for it.
    track.setTerrainData(std::vector<TerrainData>(4));
    EXPECT_EQ(-1, track.getTerrainType(map, Ogre::Vector2(1, 1)));
    EXPECT_EQ(3, track.getTerrainType(map, Ogre::Vector2(0.375f, 0)));
    track.setTerrainData({});
    EXPECT_EQ(-1, track.getTerrainType(map, Ogre::Vector2(0, 0)));
    EXPECT_EQ(0.0f, track.getTerrainData(7).mValues[0]);
}
