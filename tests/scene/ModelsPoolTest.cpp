// The car and arrow model pool on the sample data without a window: one read
// per model file, five entities over mesh copies of their own per car, names
// that cannot meet in the engine, the vertex layout of a part's mesh, and cars
// whose model cannot race.
#include "scene/ModelsPool.h"

#include "formats/DE2Loader.h"
#include "formats/MSHData.h"
#include "state/PFLoader.h"
#include "support/CarScene.h"
#include "support/ModelFixtures.h"
#include "writers/PFWriter.h"

#include <OgreEntity.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgrePass.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>
#include <OgreTechnique.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <set>

namespace
{
    using Model = ModelsPool::vehicleModel;

    // The first position of the mesh's shared vertices.
    Ogre::Vector3 firstPosition(const Ogre::Entity* entity)
    {
        // Reads the first three floats of buffer 0 of the shared vertex data. They are a position
        // only because the layout puts VES_POSITION at offset 0 of source 0, as APartsMesh checks.
        const Ogre::VertexData* data = entity->getMesh()->sharedVertexData;
        Ogre::HardwareVertexBufferSharedPtr buffer = data->vertexBufferBinding->getBuffer(0);
        Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
        float p[3];
        std::memcpy(p, lock.pData, sizeof(p));
        return Ogre::Vector3(p[0], p[1], p[2]);
    }

    // Overwrites byte offset 4 of the first vertex, which is its position's y (the second float).
    // It locks with HBL_NORMAL so the write reaches the buffer, and the guard unlocks when the
    // function returns.
    void moveFirstPosition(Ogre::Entity* entity, float y)
    {
        const Ogre::VertexData* data = entity->getMesh()->sharedVertexData;
        Ogre::HardwareVertexBufferSharedPtr buffer = data->vertexBufferBinding->getBuffer(0);
        Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_NORMAL);
        std::memcpy(static_cast<char*>(lock.pData) + 4, &y, sizeof(y));
    }

    // Loads the feral car's file straight through DE2Loader, apart from the pool, so its parts can
    // be compared with the pool's copies. EXPECT_TRUE is used because ASSERT cannot return a
    // vector; the caller's size check catches a failed load.
    std::vector<MSHData> sampleCarParts(const GameState& state)
    {
        DE2Loader loader;
        std::vector<MSHData> parts;
        EXPECT_TRUE(loader.load(parts, state.getPFLoaderData(), "data/cars/feral", "car.de2", false));
        return parts;
    }
}

// Three cars of five entities each.
TEST(ModelsPoolTest, OneReadPerModelAndEveryCarItsOwnCopies)
{
    CarScene race;
    ModelsPool& pool = race.pool;
    // initModels must run before getCopyOfVehicle, since it gives the pool its scene manager and
    // state.
    ASSERT_TRUE(pool.initModels(&race.scene(), race.state));

    // A grid of the same car twice and another car. Both models are called
    // "car.de2", in folders of their own.
    Ogre::Entity* cars[3][5] = {};
    // The repeated "feral max" must not cause a second read of its file.
    const char* ids[3] = {"feral max", "feral max", "mustang"};
    for(int c = 0; c < 3; ++c)
        ASSERT_TRUE(pool.getCopyOfVehicle(race.state, ids[c], cars[c])) << ids[c];
    // Two reads for two distinct folders, although both files are named "car.de2", so reads are
    // not keyed on the file name alone.
    EXPECT_EQ(2u, pool.getModelReads());
    EXPECT_EQ(0u, race.log.criticalCount());

    std::set<const Ogre::Entity*> entities;
    std::set<const Ogre::Mesh*> meshes;
    std::set<const Ogre::Mesh*> sources;
    // Collects the mesh of every entity the pool keeps per model, so a handed-out copy can be told
    // apart from its source.
    for(const auto& [car, model] : pool.mVehicleModels)
        for(const Ogre::Entity* source : model)
            sources.insert(source->getMesh().get());
    for(auto& car : cars)
        for(Ogre::Entity* entity : car)
        {
            entities.insert(entity);
            meshes.insert(entity->getMesh().get());
            EXPECT_EQ(0u, sources.count(entity->getMesh().get())) << "a source handed out";
            // Each copy's entity and mesh share one name, start with the pool's prefix (rfind at 0
            // is a starts-with test) and live in the "tempRes" group.
            EXPECT_EQ(entity->getName(), entity->getMesh()->getName());
            EXPECT_EQ(0u, entity->getName().rfind("Scene/MeshesVehicles/Name", 0)) << entity->getName();
            EXPECT_EQ("tempRes", entity->getMesh()->getGroup());
        }
    // 3 cars times 5 parts gives 15, so even the two grids of the same car share no entity and no
    // mesh.
    EXPECT_EQ(15u, entities.size());
    EXPECT_EQ(15u, meshes.size());

    // Entry k copies the file's part 4 - k: the body first.
    const std::vector<MSHData> parts = sampleCarParts(race.state);
    ASSERT_EQ(5u, parts.size());
    // Each triangle has three indices. For example, k = 0 is the body, part 4, and its index count
    // is three times that part's triangle count.
    for(unsigned int k = 0; k < 5; ++k)
        EXPECT_EQ(3 * parts[4 - k].mTriangleCount,
                  cars[0][k]->getMesh()->getSubMesh(0)->indexData->indexCount) << k;

    // One car's bent body leaves the other's alone.
    const Ogre::Vector3 before = firstPosition(cars[1][0]);
    // Raising the y of one copy's first vertex must not show in the other copy of the same car, so
    // the copies do not share a vertex buffer.
    moveFirstPosition(cars[0][0], before.y + 1.0f);
    EXPECT_EQ(before, firstPosition(cars[1][0]));
    EXPECT_EQ(before.y + 1.0f, firstPosition(cars[0][0]).y);
}

TEST(ModelsPoolTest, CarsThatShareAModelFileShareItsRead)
{
    // The catalogue's file name for it is the default, "car.de2".
    CarScene race("[twin car parameters]\r\nbase directory = data\\cars\\feral\r\n");
    ASSERT_TRUE(race.pool.initModels(&race.scene(), race.state));
    Ogre::Entity* first[5] = {};
    Ogre::Entity* second[5] = {};
    ASSERT_TRUE(race.pool.getCopyOfVehicle(race.state, "feral max", first));
    ASSERT_TRUE(race.pool.getCopyOfVehicle(race.state, "twin car", second));
    // Both cars resolve to data/cars/feral/car.de2, so the file is read once.
    EXPECT_EQ(1u, race.pool.getModelReads());
    EXPECT_EQ(first[0]->getMesh()->getNumSubMeshes(), second[0]->getMesh()->getNumSubMeshes());
}

TEST(ModelsPoolTest, ACarWithoutItsFiveParts)
{
    struct Case
    {
        const char* name;
        // With nullopt the model file is left out of the archive.
        std::optional<std::string> bytes;   // none: no file
        const char* logged;
    } cases[] = {
        {"missing", std::nullopt, "no car model data/cars/test/car.de2"},
        {"four parts", DE2Writer::build(ModelFixtures::partsModel(4)), "has 4 parts"},
        {"six parts", DE2Writer::build(ModelFixtures::partsModel(6)), "has 6 parts"},
        {"not a model", std::string(64, 'x'), "car.de2"},
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CarScene race;
        // loadVehicle is called directly, so only the scene manager is set and initModels is
        // skipped.
        race.pool.mSceneManager = &race.scene();
        PFWriter archive;
        archive.addFile("", "readme.txt", "cars");
        if(c.bytes)
            archive.addFile("data/cars/test", "car.de2", *c.bytes);
        PFLoader store;
        ASSERT_TRUE(race.dir.open(store, "cars.pf", archive));
        // Clears the log so the count covers loadVehicle alone.
        race.log.clear();
        Model model{};
        EXPECT_FALSE(race.pool.loadVehicle(store, model, "data/cars/test", "car.de2"));
        // On failure the model stays value-initialized, with no partial entries left behind.
        EXPECT_EQ(Model{}, model);
        EXPECT_EQ(1u, race.log.criticalCount());
        EXPECT_TRUE(race.log.contains(c.logged));
        // No entity built before the failure is left in the scene.
        EXPECT_EQ(0u, race.scene().getMovableObjects("Entity").size());
    }

    // A car whose folder holds no model: refused, the caller's array untouched.
    CarScene race("[ghost car parameters]\r\nbase directory = data\\cars\\nowhere\r\n");
    ASSERT_TRUE(race.pool.initModels(&race.scene(), race.state));
    race.log.clear();
    Ogre::Entity* out[5] = {};
    EXPECT_FALSE(race.pool.getCopyOfVehicle(race.state, "ghost car", out));
    // A refused car leaves the caller's array as it was, null here.
    EXPECT_EQ(nullptr, out[0]);
    EXPECT_EQ(1u, race.log.criticalCount());
    EXPECT_TRUE(race.log.contains("no car model data/cars/nowhere/car.de2"));
}

TEST(ModelsPoolTest, APartsMesh)
{
    CarScene race;
    race.pool.mSceneManager = &race.scene();
    DE2Loader loader;
    std::vector<MSHData> parts;
    const std::string bytes = DE2Writer::build(ModelFixtures::partsModel(3));
    // The parts are read from memory, not through an archive.
    ASSERT_TRUE(loader.load(parts, Ogre::DataStreamPtr(new Ogre::MemoryDataStream(const_cast<char*>(bytes.data()),
                                                                                     bytes.size())),
                            false));
    // Part 2 of the three-part fixture.
    MSHData& part = parts[2];   // three triangles from x = 20 to 23, up to y = 1 and z = -2
    Ogre::Entity* entity = race.pool.createEntityFromMSH(part, "Test/Diffuse", "APart");
    const Ogre::Mesh& mesh = *entity->getMesh();

    const Ogre::VertexData* data = mesh.sharedVertexData;
    ASSERT_TRUE(data);
    // Nine vertices for three triangles, one vertex per corner with none shared.
    EXPECT_EQ(9u, data->vertexCount);
    const Ogre::VertexDeclaration::VertexElementList& elements = data->vertexDeclaration->getElements();
    ASSERT_EQ(4u, elements.size());
    const Ogre::VertexElementSemantic semantics[4] = {Ogre::VES_POSITION, Ogre::VES_NORMAL,
                                                      Ogre::VES_TEXTURE_COORDINATES, Ogre::VES_DIFFUSE};
    size_t i = 0;
    for(const Ogre::VertexElement& e : elements)
    {
        EXPECT_EQ(semantics[i], e.getSemantic()) << i;
        // Offsets 0, 12, 24, 36 with a single buffer. Position, normal and texture coordinates
        // take 12 bytes each and the colour 4, which makes the 40-byte vertex checked below.
        EXPECT_EQ(12 * i, e.getOffset()) << i;
        EXPECT_EQ(0, e.getSource());
        ++i;
    }
    EXPECT_EQ(40u, data->vertexBufferBinding->getBuffer(0)->getVertexSize());
    EXPECT_EQ(Ogre::HardwareBuffer::HBU_STATIC, data->vertexBufferBinding->getBuffer(0)->getUsage());

    ASSERT_EQ(1u, mesh.getNumSubMeshes());
    const Ogre::SubMesh* sub = mesh.getSubMesh(0);
    EXPECT_TRUE(sub->useSharedVertices);
    EXPECT_EQ("Test/Diffuse", sub->getMaterialName());
    // The index type is 16-bit, and the indices are 0 to 8 in order, matching the unshared
    // vertices.
    ASSERT_EQ(Ogre::HardwareIndexBuffer::IT_16BIT, sub->indexData->indexBuffer->getType());
    EXPECT_EQ(9u, sub->indexData->indexCount);
    {
        Ogre::HardwareBufferLockGuard lock(sub->indexData->indexBuffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
        for(uint16_t c = 0; c < 9; ++c)
            EXPECT_EQ(c, static_cast<const uint16_t*>(lock.pData)[c]);
    }

    // The box of the part's positions (the file's z turned), no margin.
    const Ogre::AxisAlignedBox& box = mesh.getBounds();
    // The extent is (3, 1, 2), so the radius is half the diagonal: sqrt(9 + 1 + 4) / 2, about
    // 1.87.
    EXPECT_EQ(Ogre::Vector3(20, 0, -2), box.getMinimum());
    EXPECT_EQ(Ogre::Vector3(23, 1, 0), box.getMaximum());
    EXPECT_FLOAT_EQ(Ogre::Vector3(3, 1, 2).length() / 2.0f, mesh.getBoundingSphereRadius());
    EXPECT_EQ(entity->getName(), mesh.getName());
}

TEST(ModelsPoolTest, TheArrow)
{
    CarScene race;
    race.pool.mSceneManager = &race.scene();
    PFWriter archive;
    archive.addFile("", "readme.txt", "arrow");
    // The arrow is read from "data/arrow.de2", here a two-part fixture.
    archive.addFile("data", "arrow.de2", DE2Writer::build(ModelFixtures::partsModel(2)));
    PFLoader store;
    ASSERT_TRUE(race.dir.open(store, "arrow.pf", archive));
    ASSERT_TRUE(race.pool.loadArrow(store));
    Ogre::Entity* arrow = race.pool.mArrow;
    ASSERT_TRUE(arrow);
    // The arrow's entity has a fixed name, unlike the prefixed names of car copies.
    EXPECT_EQ("ArrowBasicModel", arrow->getName());
    // Only the first part, of one triangle.
    EXPECT_EQ(3u, arrow->getMesh()->getSubMesh(0)->indexData->indexCount);
    EXPECT_FALSE(arrow->getCastShadows());
    const Ogre::MaterialPtr& material = arrow->getSubEntity(0)->getMaterial();
    // The arrow takes the test material, whose first texture unit holds "OriginalArrow".
    EXPECT_EQ("Test/ArrowMaterial", material->getName());
    EXPECT_EQ("OriginalArrow", material->getTechnique(0)->getPass(0)->getTextureUnitState(0)->getTextureName());

    // Without "arrow.de2" the pool says so and keeps what it had.
    PFWriter empty;
    empty.addFile("", "readme.txt", "nothing");
    PFLoader nothing;
    ASSERT_TRUE(race.dir.open(nothing, "empty.pf", empty));
    race.log.clear();
    EXPECT_FALSE(race.pool.loadArrow(nothing));
    // A failed load leaves the earlier arrow pointer in place.
    EXPECT_EQ(arrow, race.pool.mArrow);
    // Exactly one critical message reports the missing file.
    EXPECT_EQ(1u, race.log.criticalCount());
}
