/*
 * Tests the mesh helpers on small meshes built by MeshFixture, each named after its order within
 * the test and removed when the fixture ends. Normal averaging is checked for exact position
 * equality and an angle limit, with normals both in the positions' buffer and in a buffer of their
 * own. The suspension tests first search for the vertices near each wheel's points, which records
 * their indices and base positions and moves the data into a new buffer. They then move only the
 * height of those vertices by per-wheel offsets; AdjustSuspension works from the lists that the
 * search filled. Translation, centroid and the added colour attribute are checked through the
 * vertex buffers and the declaration.
 */
#include "app/MeshTools.h"

#include "support/DebugScene.h"
#include "support/LogCapture.h"
#include "support/MeshFixture.h"

#include <OgreEntity.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMath.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using MeshFixture::Corner;

namespace
{
    // The merge threshold used throughout: normals 60 degrees apart are averaged and normals 85
    // degrees apart are not.
    const float Cos80 = std::cos(Ogre::Math::DegreesToRadians(80.0f));

    // A unit vector in the xy plane at the given angle from +x.
    Ogre::Vector3 unitAt(float degrees)
    {
        const float r = Ogre::Math::DegreesToRadians(degrees);
        return Ogre::Vector3(std::cos(r), std::sin(r), 0.0f);
    }

    void expectNear(const Ogre::Vector3& actual, const Ogre::Vector3& expected, const std::string& what)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
        EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
    }

    class MeshToolsTest : public ::testing::Test
    {
    protected:
        // Removes each mesh that make created, by name, from the default group.
        ~MeshToolsTest() override
        {
            for(const std::string& name : mMeshes)
                Ogre::MeshManager::getSingleton().remove(name, Ogre::RGN_DEFAULT);
        }

        Ogre::Entity* make(const std::vector<Corner>& corners,
                           const MeshFixture::Options& options = MeshFixture::Options())
        {
            // Names count up from 0, so a test's first mesh is MeshToolsTest/0 and its second
            // MeshToolsTest/1, as the logged lines below expect.
            mMeshes.push_back("MeshToolsTest/" + std::to_string(mMeshes.size()));
            return MeshFixture::makeEntity(mScene.get(), mMeshes.back(), corners, options);
        }

        DebugScene mScene;
        LogCapture mLog;
        std::vector<std::string> mMeshes;
    };
}

TEST_F(MeshToolsTest, NormalsAveragedOnlyAcrossEqualPositionsWithinTheAngle)
{
    const Ogre::Vector3 p(1, 2, 3);
    // One float step above p in x; positions must be exactly equal to merge, so this one does not.
    const Ogre::Vector3 nextToP(std::nextafter(1.0f, 2.0f), 2, 3);
    const Ogre::Vector3 minusZero(-0.0f, 0, 0);
    // The average of two unit vectors 60 degrees apart, with length cos 30 ≈ 0.866, as checked
    // after the loop.
    const Ogre::Vector3 average60 = (unitAt(0) + unitAt(60)) * 0.5f;
    const float s = std::sqrt(0.5f);
    // The last case's values come from taking each corner in turn and averaging it, in place, with
    // every other corner in index order that lies within the angle. Corners 0 and 1 start 90
    // degrees apart and do not merge directly. Once corner 0 has merged with corner 2, 45 degrees
    // away, it pulls corner 1, and further merges give the listed values.
    const struct
    {
        const char* name;
        std::vector<Ogre::Vector3> positions;
        std::vector<Ogre::Vector3> normals;
        std::vector<Ogre::Vector3> expected;
    } cases[] = {
        // Two unit normals 60 degrees apart end as their average, not renormalised.
        {"60 degrees", {p, p}, {unitAt(0), unitAt(60)}, {average60, average60}},
        {"85 degrees keep their edge", {p, p}, {unitAt(0), unitAt(85)}, {unitAt(0), unitAt(85)}},
        {"identical normals", {p, p, p}, {unitAt(10), unitAt(10), unitAt(10)}, {unitAt(10), unitAt(10), unitAt(10)}},
        {"last bit apart", {p, nextToP}, {unitAt(0), unitAt(60)}, {unitAt(0), unitAt(60)}},
        {"minus zero equals zero", {Ogre::Vector3::ZERO, minusZero}, {unitAt(0), unitAt(60)}, {average60, average60}},
        {"other corners untouched",
         {p, Ogre::Vector3(7, 7, 7), p},
         {unitAt(0), unitAt(30), unitAt(60)},
         {average60, unitAt(30), average60}},
        // Merged in place: later comparisons see the values already averaged.
        {"three normals in order",
         {p, p, p},
         {unitAt(0), unitAt(90), Ogre::Vector3(s, s, 0)},
         {Ogre::Vector3(0.5334709f, 0.5959709f, 0),
          Ogre::Vector3(0.5868180f, 0.5555680f, 0),
          Ogre::Vector3(0.5868180f, 0.5555680f, 0)}},
    };
    // Each case runs with the normals in the positions' buffer and again in a buffer of their own,
    // so both layouts are read and written.
    for(bool separate : {false, true})
        for(const auto& c : cases)
        {
            std::vector<Corner> corners;
            for(size_t i = 0; i < c.positions.size(); ++i)
                corners.push_back({c.positions[i], c.normals[i]});
            MeshFixture::Options options;
            options.separateNormals = separate;
            Ogre::Entity* entity = make(corners, options);
            AddjustNormals(entity, Cos80);
            const std::vector<Ogre::Vector3> normals = MeshFixture::read(entity, Ogre::VES_NORMAL);
            const std::vector<Ogre::Vector3> positions = MeshFixture::read(entity, Ogre::VES_POSITION);
            ASSERT_EQ(normals.size(), c.expected.size()) << c.name;
            for(size_t i = 0; i < normals.size(); ++i)
            {
                const std::string what = std::string(c.name) + (separate ? " (own buffer)" : "") + ", corner " +
                                         std::to_string(i);
                expectNear(normals[i], c.expected[i], what);
                // Positions are compared exactly, because averaging must touch normals only.
                EXPECT_EQ(positions[i], c.positions[i]) << what;
            }
        }
    EXPECT_NEAR(average60.length(), std::cos(Ogre::Math::DegreesToRadians(30.0f)), 1e-6f);
    EXPECT_EQ(mLog.criticalCount(), 0u);
}

TEST_F(MeshToolsTest, NormalsOfMeshesWithoutSharedDataAreLeftAlone)
{
    MeshFixture::Options options;
    // Without shared vertex data the normals are not adjusted, even though these three lie within
    // 80 degrees of each other at one position.
    options.sharedData = false;
    const Ogre::Vector3 p(1, 1, 1);
    Ogre::Entity* entity = make({{p, unitAt(0)}, {p, unitAt(60)}, {p, unitAt(30)}}, options);
    AddjustNormals(entity, Cos80);
    // A null entity must be tolerated.
    AddjustNormals(nullptr, Cos80);
    const std::vector<Ogre::Vector3> normals = MeshFixture::read(entity, Ogre::VES_NORMAL);
    expectNear(normals[0], unitAt(0), "first");
    expectNear(normals[1], unitAt(60), "second");
}

TEST_F(MeshToolsTest, SuspensionFindsWheelVerticesAndMovesOnlyTheirHeight)
{
    // Vertex 1 is 0.0004 from vertex 0 in x, vertex 5 is 0.002 above (-1, 0, -1), and vertex 3 is
    // named only by the fifth list.
    const std::vector<Ogre::Vector3> positions = {
        {1, 0, 1}, {1.0004f, 0, 1}, {-1, 0, 1}, {5, 5, 5}, {1, 0, -1}, {-1, 0.002f, -1},
    };
    std::vector<Corner> corners;
    for(const Ogre::Vector3& p : positions)
        corners.push_back({p, Ogre::Vector3::UNIT_Y, Ogre::Vector2(p.x, p.z)});
    MeshFixture::Options options;
    options.textureCoordinates = true;
    Ogre::Entity* entity = make(corners, options);
    Ogre::Mesh* mesh = entity->getMesh().get();
    Ogre::VertexBufferBinding* binding = mesh->sharedVertexData->vertexBufferBinding;
    // The buffer before the search, compared below to show that it was replaced.
    const Ogre::HardwareVertexBuffer* old = binding->getBuffer(0).get();
    const std::vector<Ogre::Vector3> uvBefore = MeshFixture::read(entity, Ogre::VES_TEXTURE_COORDINATES);

    // Stale lists from an earlier model are dropped.
    std::vector<std::vector<unsigned int>> indices = {{9, 9}, {9}, {}, {}, {9}};
    std::vector<std::vector<Ogre::Vector3>> bases(6);
    const std::vector<std::vector<Ogre::Vector3>> wheels = {
        // Vertices 0 and 1 each lie within 0.001 of both points: recorded twice.
        {{1, 0, 1}, {1.0008f, 0, 1}},
        {{-1, 0, 1}},
        {{-1, 0, -1}},   // vertex 5 is 0.002 above: not on this wheel
        {{1, 0, -1}, {1, 0, 1}},
        {{5, 5, 5}},     // a fifth list is not a wheel
    };
    AdjustBufferToUseShadow(entity, wheels, indices, bases);

    // Vertices 0 and 1 are each within 0.001 of both points of wheel 0, so both appear twice.
    // Wheel 3 gets vertex 4 from its first point and 0 and 1 from its second, listed in vertex
    // order. The fifth list adds no fifth entry.
    const std::vector<std::vector<unsigned int>> expectedIndices = {{0, 0, 1, 1}, {2}, {}, {0, 1, 4}};
    EXPECT_EQ(indices, expectedIndices);
    ASSERT_EQ(bases.size(), 4u);
    // Each base is the original position of the vertex at the same place in the index list, so a
    // repeated index repeats its base.
    for(size_t wheel = 0; wheel < 4; ++wheel)
    {
        ASSERT_EQ(bases[wheel].size(), indices[wheel].size());
        for(size_t k = 0; k < indices[wheel].size(); ++k)
            EXPECT_EQ(bases[wheel][k], positions[indices[wheel][k]]);
    }
    EXPECT_TRUE(mLog.contains("5 wheels, only the first four are used"));
    // A buffer of its own, with every vertex copied whole.
    EXPECT_NE(binding->getBuffer(0).get(), old);
    EXPECT_EQ(MeshFixture::read(entity, Ogre::VES_POSITION), positions);
    EXPECT_EQ(MeshFixture::read(entity, Ogre::VES_TEXTURE_COORDINATES), uvBefore);

    // A listed vertex's new height is its base height plus its wheel's offset. Every listed vertex
    // starts at y = 0, so wheel 1 puts vertex 2 at -0.25. Wheel 2 lists nothing, so the 9.0 goes
    // unused.
    AdjustSuspension(mesh, indices, bases, 0.5f, -0.25f, 9.0f, 2.0f);
    std::vector<Ogre::Vector3> moved = positions;
    moved[0].y = 2.0f;   // on wheels 0 and 3: wheel 3 is applied last
    moved[1].y = 2.0f;
    moved[2].y = -0.25f;
    moved[4].y = 2.0f;
    EXPECT_EQ(MeshFixture::read(entity, Ogre::VES_POSITION), moved);
    // Only heights move; the normals stay as they were.
    EXPECT_EQ(MeshFixture::read(entity, Ogre::VES_NORMAL), std::vector<Ogre::Vector3>(6, Ogre::Vector3::UNIT_Y));

    // Heights are absolute: offsets of 0 put everything back.
    AdjustSuspension(mesh, indices, bases, 0, 0, 0, 0);
    EXPECT_EQ(MeshFixture::read(entity, Ogre::VES_POSITION), positions);

    // Lists that do not fit the mesh are not followed out of it.
    std::vector<std::vector<unsigned int>> foreign = {{1, 600}, {2}};
    std::vector<std::vector<Ogre::Vector3>> foreignBases = {{{0, 3, 0}, {0, 3, 0}}};
    // Index 600 is past the six vertices and is skipped, and vertex 1 goes to its base height 3
    // plus 1. The second list has no bases, so vertex 2 keeps y = 0.
    AdjustSuspension(mesh, foreign, foreignBases, 1, 1, 1, 1);
    EXPECT_EQ(MeshFixture::read(entity, Ogre::VES_POSITION)[1].y, 4.0f);
    EXPECT_EQ(MeshFixture::read(entity, Ogre::VES_POSITION)[2].y, 0.0f);
    // A null mesh must be tolerated.
    AdjustSuspension(nullptr, indices, bases, 1, 1, 1, 1);

    // A second search replaces the first one's result.
    AdjustBufferToUseShadow(entity, {{}, {}, {{5, 5, 5}}}, indices, bases);
    EXPECT_EQ(indices, (std::vector<std::vector<unsigned int>>{{}, {}, {3}, {}}));
    EXPECT_EQ(bases, (std::vector<std::vector<Ogre::Vector3>>{{}, {}, {{5, 5, 5}}, {}}));
}

TEST_F(MeshToolsTest, SuspensionOnUnusableMeshGivesFourEmptyWheels)
{
    MeshFixture::Options options;
    options.sharedData = false;
    // Without shared data there are no shared positions to search, so the stale lists are replaced
    // by four empty ones and the mesh name is logged.
    Ogre::Entity* entity = make({{Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_Y}}, options);
    std::vector<std::vector<unsigned int>> indices = {{1}};
    std::vector<std::vector<Ogre::Vector3>> bases = {{Ogre::Vector3::ZERO}};
    AdjustBufferToUseShadow(entity, {{Ogre::Vector3::ZERO}}, indices, bases);
    EXPECT_EQ(indices, std::vector<std::vector<unsigned int>>(4));
    EXPECT_EQ(bases, std::vector<std::vector<Ogre::Vector3>>(4));
    EXPECT_TRUE(mLog.contains("[CRITICAL]: [AdjustBufferToUseShadow]: MeshToolsTest/0: no shared positions"));
    // With a null entity the lists still number four.
    AdjustBufferToUseShadow(nullptr, {}, indices, bases);
    EXPECT_EQ(indices.size(), 4u);
}

TEST_F(MeshToolsTest, TranslateMeshMovesVerticesAndBoundsAndCentroidFollows)
{
    const Ogre::Vector3 up = Ogre::Vector3::UNIT_Y;
    // The centroid is the mean of the corners: (0 + 2 + 1, 0 + 0 + 3, 0 + 0 - 6) / 3 = (1, 1, -2).
    Ogre::Entity* entity = make({{{0, 0, 0}, up}, {{2, 0, 0}, up}, {{1, 3, -6}, up}});
    expectNear(FindCentroid(entity), Ogre::Vector3(1, 1, -2), "centroid before");
    TranslateMesh(entity, Ogre::Vector3(10, 0, 1));
    EXPECT_EQ(MeshFixture::read(entity, Ogre::VES_POSITION),
              (std::vector<Ogre::Vector3>{{10, 0, 1}, {12, 0, 1}, {11, 3, -5}}));
    // The mesh bounds must be recomputed from the moved vertices, not kept from before.
    const Ogre::AxisAlignedBox& bounds = entity->getMesh()->getBounds();
    EXPECT_EQ(bounds.getMinimum(), Ogre::Vector3(10, 0, -5));
    EXPECT_EQ(bounds.getMaximum(), Ogre::Vector3(12, 3, 1));
    expectNear(FindCentroid(entity), Ogre::Vector3(11, 1, -1), "centroid after");
    // A null entity gives the zero vector.
    EXPECT_EQ(FindCentroid(nullptr), Ogre::Vector3::ZERO);
}

TEST_F(MeshToolsTest, ColourAttributeWidensTheTextureCoordinateBuffer)
{
    const Ogre::Vector3 up = Ogre::Vector3::UNIT_Y;
    const std::vector<Corner> corners = {
        {{0, 0, 0}, up, {0.25f, 0.5f}}, {{2, 0, 0}, up, {1, 0}}, {{1, 3, -6}, up, {0, 1}}};
    MeshFixture::Options options;
    options.textureCoordinates = true;
    options.separateNormals = true;   // the coordinates' buffer is source 0, the normals' stays as it was
    Ogre::Entity* entity = make(corners, options);
    Ogre::VertexData* data = entity->getMesh()->sharedVertexData;
    const Ogre::HardwareVertexBuffer* normals = data->vertexBufferBinding->getBuffer(1).get();
    // The usage of source 0 before widening, which the new buffer must keep.
    const Ogre::HardwareBuffer::Usage usage = data->vertexBufferBinding->getBuffer(0)->getUsage();
    const std::vector<Ogre::Vector3> positions = MeshFixture::read(entity, Ogre::VES_POSITION);
    const std::vector<Ogre::Vector3> uvs = MeshFixture::read(entity, Ogre::VES_TEXTURE_COORDINATES);

    AddColorAttrib(entity);
    const Ogre::VertexElement* colour = data->vertexDeclaration->findElementBySemantic(Ogre::VES_DIFFUSE);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->getSource(), 0u);
    EXPECT_EQ(colour->getOffset(), 20u);   // after position and coordinates
    Ogre::HardwareVertexBufferSharedPtr widened = data->vertexBufferBinding->getBuffer(0);
    // Positions take 12 bytes and coordinates 8, so the 4-byte colour ends the record at 24.
    EXPECT_EQ(widened->getVertexSize(), 24u);
    EXPECT_EQ(widened->getNumVertices(), 3u);
    EXPECT_EQ(widened->getUsage(), usage);
    EXPECT_EQ(data->vertexBufferBinding->getBuffer(1).get(), normals);
    EXPECT_EQ(MeshFixture::read(entity, Ogre::VES_POSITION), positions);
    EXPECT_EQ(MeshFixture::read(entity, Ogre::VES_TEXTURE_COORDINATES), uvs);
    std::vector<Ogre::uint32> packed(3);
    for(size_t v = 0; v < packed.size(); ++v)
        widened->readData(v * 24 + 20, 4, &packed[v]);
    EXPECT_EQ(packed, std::vector<Ogre::uint32>(3, 0xFFFFFFFFu));

    // Colours are added once; a mesh without coordinates keeps its buffers.
    AddColorAttrib(entity);
    EXPECT_EQ(data->vertexBufferBinding->getBuffer(0), widened);
    // Position, normal, coordinates and colour make four, so a second call adds no fifth element.
    EXPECT_EQ(data->vertexDeclaration->getElementCount(), 4u);
    Ogre::Entity* plain = make(corners);
    Ogre::VertexBufferBinding* plainBinding = plain->getMesh()->sharedVertexData->vertexBufferBinding;
    const Ogre::HardwareVertexBuffer* plainBuffer = plainBinding->getBuffer(0).get();
    AddColorAttrib(plain);
    AddColorAttrib(nullptr);
    // A mesh without texture coordinates keeps its buffer, and the miss is logged under its name.
    EXPECT_EQ(plainBinding->getBuffer(0).get(), plainBuffer);
    EXPECT_TRUE(mLog.contains("[CRITICAL]: [AddColorAttrib]: MeshToolsTest/1: no shared texture coordinates"));
}
