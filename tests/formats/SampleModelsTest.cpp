// The sample data's models, read the way the track scene, the model pool and
// the car models will look them up: catalogue keys, folders and file names, and
// geometry that faces the right way once z is turned into the scene's.
#include "SampleModels.h"
#include "SampleWorld.h"

#include "formats/DE2Loader.h"
#include "formats/SUSLoader.h"
#include "formats/TEXLoader.h"
#include "formats/TRALoader.h"
#include "state/FileView.h"
#include "state/PFLoader.h"
#include "state/STRKartwell.h"
#include "state/STRLoader.h"
#include "support/PhysicsCars.h"
#include "support/SampleData.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
    class SampleModelsTest : public ::testing::Test
    {
    protected:
        SampleModelsTest()
        {
            EXPECT_TRUE(data.init("data.pf", sampleDataDir().path()));
            EXPECT_TRUE(store.init("store.pf", sampleDataDir().path()));
            catalogue.parse(store);
        }

        std::string carFolder(const std::string& car) const
        {
            const std::string base = catalogue.getValue(car + " parameters", "base directory", "feral max");
            return base.substr(base.find_last_of('\\') + 1);
        }

        bool textureReads(const std::string& folder, const std::string& file, Ogre::PixelFormat* format = nullptr)
        {
            FileView view(data, folder, file);
            Ogre::Image image;
            if(!view.isOpen() || !TEXLoader().decode(view, image))
                return false;
            if(format)
                *format = image.getFormat();
            return true;
        }

        // The triangle's normal in the scene, as the model pool computes it.
        static Ogre::Vector3 normal(const MSHData& part, size_t triangle)
        {
            return part.mCornerNormals[3 * triangle];
        }
        static Ogre::Vector3 centre(const MSHData& part, size_t triangle)
        {
            return (part.mCornerPositions[3 * triangle] + part.mCornerPositions[3 * triangle + 1] +
                    part.mCornerPositions[3 * triangle + 2]) / 3.0f;
        }

        LogCapture log;
        PFLoader data, store;
        STRKartwell catalogue;
    };

    void leavesOf(const DE2::DE2_CollisionInfo& node, std::vector<const DE2::DE2_CollisionInfo*>& out)
    {
        if(node.mChildren.empty())
            out.push_back(&node);
        for(const DE2::DE2_CollisionInfo& child : node.mChildren)
            leavesOf(child, out);
    }

    // Every triangle is one leaf of its part's tree, inside the leaf's box.
    void expectTreeCovers(const DE2::DE2_File& file, size_t p)
    {
        std::vector<const DE2::DE2_CollisionInfo*> leaves;
        for(const DE2::DE2_CollisionInfo& child : file.mCollisionTrees[p].mChildren)
            leavesOf(child, leaves);
        std::set<int> seen;
        for(const DE2::DE2_CollisionInfo* node : leaves)
        {
            const DE2::DE2_CollisionInfo& leaf = *node;
            ASSERT_GE(leaf.mLeaf, 0);
            seen.insert(leaf.mLeaf);
            for(uint16_t v : file.mParts[p].mTriangles[leaf.mLeaf].vertex)
            {
                const DE2::DE2_Vertex& x = file.mVertices[v];
                const Ogre::Vector3 point(x.x, x.y, x.z);
                EXPECT_TRUE(point.x >= leaf.mBox.mMin.x && point.y >= leaf.mBox.mMin.y && point.z >= leaf.mBox.mMin.z &&
                            point.x <= leaf.mBox.mMax.x && point.y <= leaf.mBox.mMax.y && point.z <= leaf.mBox.mMax.z)
                    << "part " << p << " triangle " << leaf.mLeaf;
            }
        }
        EXPECT_EQ(file.mParts[p].mTriangles.size(), seen.size()) << "part " << p;
    }
}

TEST_F(SampleModelsTest, DesertTrackLoadsWithTexturesAndTerrainMaps)
{
    const std::string folder = catalogue.getBaseDir("desert track");
    const std::string model = catalogue.getValue("desert track parameters", "de2 filename", "");
    ASSERT_EQ("desert", folder);
    DE2Loader loader;
    std::vector<MSHData> parts;
    ASSERT_TRUE(loader.load(parts, data, "data/tracks/" + folder, model, false));
    const DE2::DE2_File& file = loader.getDE2File();
    ASSERT_EQ(5u, parts.size());

    // Each texture name has its "_m_1.tex" file; each terrain name its map.
    std::set<std::string> textures;
    for(const MSHData& part : parts)
        textures.insert(part.mTextureNames.begin(), part.mTextureNames.end());
    EXPECT_EQ((std::set<std::string>{"concrete.tex", "road.tex", "sand.tex", "wall.tex"}), textures);
    for(const std::string& name : textures)
        EXPECT_TRUE(textureReads("data/tracks/desert/textures", name.substr(0, name.size() - 4) + "_m_1.tex")) << name;
    for(const std::string& name : file.mTerrainNames)
    {
        std::shared_ptr<Ogre::Image> map;
        EXPECT_TRUE(TRALoader().load(data, "data/tracks/desert/terrains", name, map)) << name;
    }

    // One global light (range 20,000) and the lamps.
    ASSERT_EQ(SampleModels::TrackLightCount, file.mLights.size());
    EXPECT_EQ(1, std::count_if(file.mLights.begin(), file.mLights.end(),
                               [](const DE2::DE2_Light& l) { return l.mRange == 20000.0f; }));

    for(size_t p = 0; p < file.mParts.size(); ++p)
        expectTreeCovers(file, p);
    const DE2::AABB& bounds = file.mViewHierarchy[0].mChildren[0].mBox;
    EXPECT_EQ(Ogre::Vector3(-200, 0, -200), bounds.mMin);
    EXPECT_EQ(Ogre::Vector3(200, SampleModels::MesaHeight, 200), bounds.mMax);

    // On the ring the ground faces up, and each wall block's faces point out of
    // it: its top up, its sides towards the road or away from it.
    for(size_t p = 0; p < 4; ++p)
        for(size_t t = 0; t < parts[p].mTriangleCount; ++t)
        {
            const MSHData& part = parts[p];
            const Ogre::Vector3 n = normal(part, t), c = centre(part, t);
            const float radius = Ogre::Vector3(c.x, 0, c.z).length();
            if(part.mTextureNames[part.mTriangleTextures[t]] != "wall.tex" || n.y > 0.99f)
            {
                EXPECT_GT(n.y, 0.99f) << t;
                continue;
            }
            const bool innerWall = radius < SampleModels::RoadRadius;
            const float blockMiddle = SampleModels::RoadRadius +
                                      (innerWall ? -1.0f : 1.0f) *
                                          (SampleModels::RoadHalfWidth + 0.5f * SampleModels::WallThickness);
            // The pillar behind the grid stands on the inner sand, well away from the blocks.
            if(std::abs(radius - blockMiddle) > 1.0f)
                continue;
            const Ogre::Vector3 outOfBlock =
                Ogre::Vector3(c.x, 0, c.z).normalisedCopy() * (radius > blockMiddle ? 1.0f : -1.0f);
            EXPECT_GT(n.dotProduct(outOfBlock), 0.99f) << t;
        }

    // The centre line runs along the middle of the road.
    for(const SampleModels::Point& p : SampleModels::desertCentreLine())
    {
        EXPECT_NEAR(SampleModels::RoadRadius, std::hypot(p.x, p.z), 1e-3f);
        EXPECT_NEAR(SampleModels::roadHeight(std::atan2(p.z, p.x)), p.y, 1e-4f);   // file z is the scene's -z
    }
    EXPECT_EQ(0u, log.criticalCount());
}

TEST_F(SampleModelsTest, EveryCharacterHasACarWithSkinAndSuspension)
{
    for(const SampleWorld::Character& character : SampleWorld::characters())
    {
        SCOPED_TRACE(character.id);
        const std::string car = catalogue.getValue(character.id + " parameters", "car", "feral max");
        const std::string section = car + " parameters";
        const std::string folder = "data/cars/" + carFolder(car);
        const std::string model = catalogue.getValue(section, "de2 filename", "car.de2");

        DE2Loader loader;
        std::vector<MSHData> parts;
        ASSERT_TRUE(loader.load(parts, data, folder, model, false));
        ASSERT_EQ(5u, parts.size()) << "the model pool expects five parts";

        Ogre::PixelFormat format;
        EXPECT_TRUE(textureReads(folder + "/textures/default/" + character.id,
                                 catalogue.getValue(section, "texture name", "feral max texture") + "_m_1.tex", &format));
        EXPECT_EQ(Ogre::PF_R5G6B5, format);

        std::vector<std::vector<Ogre::Vector3>> wheels;
        SUSLoader().load(data, carFolder(car), model.substr(0, model.size() - 3) + "sus", wheels);
        ASSERT_EQ(4u, wheels.size());
        // Suspension points are body vertices (the body is the file's last part)
        // above the wheel whose travel bends them: list k follows wheel 3 - k,
        // where the game's reader of the car's files puts it.
        const InitialVehicleSetup setup = PhysicsCars::sampleSetup(car);
        const MSHData& body = parts[4];
        for(size_t list = 0; list < 4; ++list)
        {
            ASSERT_EQ(2u, wheels[list].size());
            const Ogre::Vector3& wheel = setup.mWheelPosition[3 - list];
            for(const Ogre::Vector3& p : wheels[list])
            {
                EXPECT_NE(body.mPositions.end(), std::find(body.mPositions.begin(), body.mPositions.end(), p)) << p;
                EXPECT_GT(p.x * wheel.x, 0.0f) << "list " << list << " on its wheel's side";
                EXPECT_GT(p.z * wheel.z, 0.0f) << "list " << list << " at its wheel's end";
            }
        }
        // Part 3 - w is wheel w, round its centre with the radius of the car's files.
        for(unsigned int w = 0; w < 4; ++w)
        {
            float radius = 0.0f;
            for(const Ogre::Vector3& p : parts[3 - w].mPositions)
                radius = std::max(radius, Ogre::Vector2(p.y, p.z).length());
            EXPECT_NEAR(setup.mWheelRadius[w], radius, 1e-5f) << "wheel " << w;
        }
        // Every face of the convex pieces faces out of its piece.
        for(size_t p = 0; p < 4; ++p)
            for(size_t t = 0; t < parts[p].mTriangleCount; ++t)
                EXPECT_GE(normal(parts[p], t).dotProduct(centre(parts[p], t)), 0.0f) << "wheel part " << p;
    }
    EXPECT_EQ(0u, log.criticalCount());
}

TEST_F(SampleModelsTest, ArrowAndItsSkin)
{
    DE2Loader loader;
    std::vector<MSHData> parts;
    ASSERT_TRUE(loader.load(parts, data, "data", "arrow.de2", false));
    ASSERT_FALSE(parts.empty());
    EXPECT_GT(parts[0].mTriangleCount, 0u);
    // It points forward: its tip is the point furthest along the scene's -z.
    float tip = 0.0f;
    for(const Ogre::Vector3& p : parts[0].mPositions)
        tip = std::min(tip, p.z);
    EXPECT_LT(tip, -0.5f);
    Ogre::PixelFormat format;
    EXPECT_TRUE(textureReads("data/misc", "arrow_m_3.tex", &format));
    EXPECT_EQ(Ogre::PF_A8R8G8B8, format);
}
