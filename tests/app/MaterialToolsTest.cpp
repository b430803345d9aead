/*
 * Tests the material, tangent and chroma-key helpers against a live engine scene. The fixture
 * creates two resource groups and builds a base material in code in BaseGroup. The base has two
 * texture units on its first pass, a second pass and a second technique. Clones go to Group, and
 * the destructor removes both groups. Clones are checked unit by unit on the first pass and
 * compared with the base elsewhere. Tangents are checked on a one-triangle mesh, and the chroma
 * key on pictures written to a temporary directory, through the image the texture manager last
 * received.
 */
#include "app/MaterialTools.h"

#include "support/DebugScene.h"
#include "support/EngineRoot.h"
#include "support/LogCapture.h"
#include "support/MeshFixture.h"
#include "support/NamedTextures.h"
#include "support/TempDir.h"
#include "writers/PictureWriter.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreRoot.h>
#include <OgreResourceGroupManager.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

#include <gtest/gtest.h>

namespace
{
    const char* const Group = "tempRes";
    const char* const BaseGroup = "MaterialToolsTest";

    class MaterialToolsTest : public ::testing::Test
    {
    protected:
        MaterialToolsTest()
        {
            // The texture manager is the support NamedTextureManager, whose record of the last
            // image and mipmap count the chroma-key test reads.
            NamedTextureManager::ensure();
            Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
            // Clones go into Group and the base into BaseGroup, so destroying Group can be seen to
            // drop the clones while the base remains.
            groups.createResourceGroup(Group);
            groups.createResourceGroup(BaseGroup);

            // A base as the resource scripts give them: two units on the first
            // pass, more passes and techniques, and settings of its own.
            Ogre::MaterialPtr base = Ogre::MaterialManager::getSingleton().create("Test/ToolsBase", BaseGroup);
            Ogre::Pass* pass = base->getTechnique(0)->getPass(0);
            pass->createTextureUnitState("base0.png");
            pass->createTextureUnitState("base1.png");
            pass->setLightingEnabled(false);
            pass->setDiffuse(Ogre::ColourValue(0.25f, 0.5f, 0.75f));
            base->getTechnique(0)->createPass()->createTextureUnitState("pass1.png");
            base->createTechnique()->createPass()->createTextureUnitState("tech1.png");
            // Loading the base makes its techniques and passes ready before any clone copies them.
            base->load();
        }

        ~MaterialToolsTest() override
        {
            Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
            groups.destroyResourceGroup(Group);
            groups.destroyResourceGroup(BaseGroup);
            Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
            // Only the tangent test creates this mesh, so the other tests skip its removal.
            if(meshes.resourceExists("MaterialToolsTest/Triangle", Ogre::RGN_DEFAULT))
                meshes.remove("MaterialToolsTest/Triangle", Ogre::RGN_DEFAULT);
        }

        // Collects the name and U scale of each unit on the first pass, in order, after checking
        // that the unit is scaled equally in U and V.
        static std::vector<std::pair<std::string, float>> firstPassUnits(const Ogre::MaterialPtr& material)
        {
            std::vector<std::pair<std::string, float>> units;
            for(const Ogre::TextureUnitState* unit : material->getTechnique(0)->getPass(0)->getTextureUnitStates())
            {
                EXPECT_EQ(unit->getTextureUScale(), unit->getTextureVScale());
                units.emplace_back(unit->getTextureName(), unit->getTextureUScale());
            }
            return units;
        }

        static std::string unitName(const Ogre::MaterialPtr& material, unsigned short technique, unsigned short pass)
        {
            return material->getTechnique(technique)->getPass(pass)->getTextureUnitState(0)->getTextureName();
        }

        DebugScene mScene;
        LogCapture mLog;
    };
}

TEST_F(MaterialToolsTest, CloneTakesTexturesInOrderOnTheFirstPassOnly)
{
    using Units = std::vector<std::pair<std::string, float>>;
    // An empty list keeps every base unit, and one name replaces only the first unit. The scale
    // reaches each unit of the first pass, e.g. 2.0 on both a.png and b.png.
    const struct
    {
        std::vector<std::string> textures;
        float scale;
        Units expected;
    } cases[] = {
        {{}, 1.0f, {{"base0.png", 1.0f}, {"base1.png", 1.0f}}},
        {{"a.png"}, 1.0f, {{"a.png", 1.0f}, {"base1.png", 1.0f}}},
        {{"a.png", "b.png"}, 2.0f, {{"a.png", 2.0f}, {"b.png", 2.0f}}},
        // More names than units: the missing unit is added rather than lost.
        {{"a.png", "b.png", "c.png"}, 1.0f, {{"a.png", 1.0f}, {"b.png", 1.0f}, {"c.png", 1.0f}}},
    };
    Ogre::MaterialPtr base = Ogre::MaterialManager::getSingleton().getByName("Test/ToolsBase", BaseGroup);
    int n = 0;
    for(const auto& c : cases)
    {
        const std::string name = "Test/ToolsClone" + std::to_string(n++);
        // Each clone needs a new name, since a name already in use throws, as the next test shows.
        Ogre::MaterialPtr clone = CloneMaterial(name, "Test/ToolsBase", c.textures, c.scale, Group);
        ASSERT_TRUE(clone) << name;
        EXPECT_NE(clone, base);
        EXPECT_EQ(clone->getName(), name);
        EXPECT_EQ(clone->getGroup(), Group);
        EXPECT_EQ(Ogre::MaterialManager::getSingleton().getByName(name, Group), clone);
        EXPECT_EQ(firstPassUnits(clone), c.expected) << name;
        // Everything else is the base's.
        ASSERT_EQ(clone->getNumTechniques(), 2u);
        EXPECT_EQ(unitName(clone, 0, 1), "pass1.png");
        EXPECT_EQ(unitName(clone, 1, 0), "tech1.png");
        EXPECT_FALSE(clone->getTechnique(0)->getPass(0)->getLightingEnabled());
        EXPECT_EQ(clone->getTechnique(0)->getPass(0)->getDiffuse(), Ogre::ColourValue(0.25f, 0.5f, 0.75f));
    }
    // The base keeps its own units, scales and group after all four clones.
    EXPECT_EQ(firstPassUnits(base), (Units{{"base0.png", 1.0f}, {"base1.png", 1.0f}}));
    EXPECT_EQ(base->getGroup(), BaseGroup);
    EXPECT_EQ(mLog.criticalCount(), 0u);

    // Destroying the group drops the clones with it.
    Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(Group);
    EXPECT_FALSE(Ogre::MaterialManager::getSingleton().getByName("Test/ToolsClone0", Ogre::RGN_AUTODETECT));
    // The group is created again so that the destructor has one to destroy.
    Ogre::ResourceGroupManager::getSingleton().createResourceGroup(Group);
}

TEST_F(MaterialToolsTest, TakenNameRaisesAndUnknownBaseGivesPlainMaterial)
{
    CloneMaterial("Test/Taken", "Test/ToolsBase", {}, 1.0f, Group);
    // A second clone under a taken name raises rather than returning or replacing the first.
    EXPECT_THROW(CloneMaterial("Test/Taken", "Test/ToolsBase", {"a.png"}, 1.0f, Group), Ogre::ItemIdentityException);

    // An unknown base is not fatal: a plain material gets one unit per name, and the miss is
    // logged as critical.
    Ogre::MaterialPtr plain = CloneMaterial("Test/Orphan", "Test/NoSuchBase", {"a.png"}, 1.0f, Group);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->getGroup(), Group);
    EXPECT_EQ(firstPassUnits(plain), (std::vector<std::pair<std::string, float>>{{"a.png", 1.0f}}));
    EXPECT_TRUE(mLog.contains("[CRITICAL]: [CloneMaterial]: base material [Test/NoSuchBase] not found"));
}

TEST_F(MaterialToolsTest, TangentsBuiltOnceFromTheFirstTextureCoordinates)
{
    MeshFixture::Options options;
    options.textureCoordinates = true;
    const Ogre::Vector3 up = Ogre::Vector3::UNIT_Z;
    // The corners span x and y with u = x and v = y, so the tangent, the direction in which u
    // grows, is +x at each corner.
    Ogre::Entity* entity = MeshFixture::makeEntity(
        mScene.get(), "MaterialToolsTest/Triangle",
        {{{0, 0, 0}, up, {0, 0}}, {{1, 0, 0}, up, {1, 0}}, {{0, 1, 0}, up, {0, 1}}}, options);
    // Counts the tangent elements in the shared declaration, so a second BuildTangents that added
    // another would show as 2.
    const auto tangentElements = [&] {
        size_t n = 0;
        for(const Ogre::VertexElement& e : entity->getMesh()->sharedVertexData->vertexDeclaration->getElements())
            n += e.getSemantic() == Ogre::VES_TANGENT;
        return n;
    };
    ASSERT_EQ(tangentElements(), 0u);

    BuildTangents(entity);
    ASSERT_EQ(tangentElements(), 1u);
    const std::vector<Ogre::Vector3> tangents = MeshFixture::read(entity, Ogre::VES_TANGENT);
    ASSERT_EQ(tangents.size(), 3u);
    for(const Ogre::Vector3& t : tangents)
    {
        EXPECT_NEAR(t.x, 1.0f, 1e-5f);
        EXPECT_NEAR(t.y, 0.0f, 1e-5f);
        EXPECT_NEAR(t.z, 0.0f, 1e-5f);
    }
    // The normals come through the rebuild unchanged.
    EXPECT_EQ(MeshFixture::read(entity, Ogre::VES_NORMAL), std::vector<Ogre::Vector3>(3, up));

    BuildTangents(entity);
    EXPECT_EQ(tangentElements(), 1u);
    // A null entity must be tolerated.
    BuildTangents(nullptr);
}

TEST_F(MaterialToolsTest, ChromaKeyedTextureFromTheGamesOwnPictures)
{
    EngineRoot::ensureImageCodec();
    const char* const pictures = "MaterialToolsTest/Pictures";
    TempDir dir;
    // Left half within 0.1 of black (16/255), right half just outside it in red (26/255).
    dir.write("key.bmp", PictureWriter::bmp24(4, 2, [](uint32_t x, uint32_t) {
        return x < 2 ? 0xFF101010u : 0xFF1A0000u;
    }));
    // Only a header marker with nothing after it, which must be refused as a whole picture.
    dir.write("broken.bmp", "BM and nothing more");
    EngineRoot::addLocation(dir.path(), pictures);
    auto& textures = static_cast<NamedTextureManager&>(Ogre::TextureManager::getSingleton());
    const Ogre::ColourValue black(0, 0, 0);

    // With the seventh argument false, the picture keeps its 4 by 2 size even though 64 is passed;
    // with true, as below, it becomes a square of the given size. The texture name is the prefix
    // followed by the file name.
    Ogre::TexturePtr texture = loadChromaKeyedTexture("key.bmp", black, pictures, "Keyed/", 3, 0.1f, false, 64);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getName(), "Keyed/key.bmp");
    EXPECT_EQ(texture->getGroup(), pictures);
    EXPECT_EQ(textures.mLastMipmaps, 3);
    const Ogre::Image& keyed = textures.mLastImage;
    ASSERT_EQ(keyed.getWidth(), 4u);
    ASSERT_EQ(keyed.getHeight(), 2u);
    for(uint32_t y = 0; y < 2; ++y)
        for(uint32_t x = 0; x < 4; ++x)
        {
            const Ogre::ColourValue c = keyed.getColourAt(x, y, 0);
            const bool inKey = x < 2;
            // Pixels within the tolerance of the key become fully transparent, and all others
            // fully opaque.
            EXPECT_EQ(c.a, inKey ? 0.0f : 1.0f) << x << "," << y;
            // Keyed pixels keep their colour.
            EXPECT_NEAR(c.r, inKey ? 16 / 255.0f : 26 / 255.0f, 1e-3f) << x << "," << y;
        }
    EXPECT_EQ(mLog.criticalCount(), 0u);

    ASSERT_TRUE(loadChromaKeyedTexture("key.bmp", black, pictures, "Square/", 0, 0.1f, true, 8));
    EXPECT_EQ(textures.mLastImage.getWidth(), 8u);
    EXPECT_EQ(textures.mLastImage.getHeight(), 8u);

    // Each refusal returns a null texture and logs a line naming the cause: a missing file, an
    // unknown group, a file cut short, or a size of 0 or 8193.
    const struct
    {
        const char* file;
        const char* group;
        unsigned int size;
        const char* logged;
    } refusals[] = {
        {"missing.bmp", pictures, 64, "missing.bmp not found in the resource group"},
        {"key.bmp", "NoSuchGroup", 64, "key.bmp not found in the resource group NoSuchGroup"},
        {"broken.bmp", pictures, 64, "broken.bmp is not a whole bmp picture"},
        {"key.bmp", pictures, 0, "a size of 0 is refused"},
        {"key.bmp", pictures, 8193, "a size of 8193 is refused"},
    };
    for(const auto& r : refusals)
    {
        mLog.clear();
        EXPECT_FALSE(loadChromaKeyedTexture(r.file, black, r.group, "Refused/", 0, 0.1f, true, r.size)) << r.logged;
        EXPECT_TRUE(mLog.contains(r.logged)) << r.logged;
    }
    // Removes the group of temporary pictures so that later tests do not find it.
    EngineRoot::dropGroup(pictures);
}
