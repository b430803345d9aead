#include "support/CarScene.h"

#include "support/NamedTextures.h"
#include "support/SampleData.h"

#include "SampleWorld.h"
#include "formats/MSHData.h"
#include "state/STRLoader.h"
#include "writers/PFWriter.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreEntity.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

#include <gtest/gtest.h>

extern "C"
{
#include <lauxlib.h>
#include <lualib.h>
}

void CarScene::makeBaseMaterials()
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    for(const char* name : {"Test/Diffuse", "Test/Car", "Test/CarExclude", "Test/CarNoAtt", "Test/CarAI", "Test/CarAIFog"})
        if(!materials.resourceExists(name, Ogre::RGN_DEFAULT))
        {
            Ogre::Pass* pass = materials.create(name, Ogre::RGN_DEFAULT)->getTechnique(0)->getPass(0);
            pass->createTextureUnitState();
            // Clones keep the pass's name: the base material of a clone shows.
            pass->setName(name);
        }
}

CarScene::CarScene(const std::string& extraCatalogue, const std::string& lua)
{
    NamedTextureManager::ensure();
    mScene = std::make_unique<LightScene>();
    makeBaseMaterials();
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    if(!groups.resourceGroupExists("tempRes"))
        groups.createResourceGroup("tempRes");

    const ArchiveDir& sample = sampleDataDir();
    dir.write("data.pf", sample.read("data.pf"));
    dir.write("gameshell.pf", sample.read("gameshell.pf"));
    PFWriter store;
    // The extra catalogue text follows a CRLF, so it starts on a line of its own.
    SampleWorld::addStore(store, STRLoader::getKey(), SampleWorld::kartwellText() + "\r\n" + extraCatalogue);
    dir.write("store.pf", store);
    state.mUserDir = dir.path();
    state.initOriginalData();

    mLua = luaL_newstate();
    luaL_openlibs(mLua);
    // On failure the error message is on top of the Lua stack, and lua_tostring shows it in the
    // test output.
    EXPECT_EQ(0, luaL_dofile(mLua, KW_CONFIG_DIR "/Main.lua")) << lua_tostring(mLua, -1);
    EXPECT_EQ(0, luaL_dostring(mLua, lua.c_str())) << lua_tostring(mLua, -1);
    // The sample data has no player's files: their absence is not the test's.
    log.clear();
}

CarScene::~CarScene()
{
    mScene.reset();
    Ogre::ResourceGroupManager::getSingleton().clearResourceGroup("tempRes");
    lua_close(mLua);
}

Ogre::SceneNode* CarScene::root()
{
    return mScene->getRootSceneNode();
}

Ogre::Entity* CarScene::addPart(const std::string& name, const std::vector<Ogre::Vector3>& corners,
                                const Ogre::Vector3& position)
{
    MSHData part;
    // Every three corners make one triangle; the same list serves as positions and corner
    // positions, with one normal, texture coordinate and colour per corner.
    part.mTriangleCount = static_cast<uint32_t>(corners.size() / 3);
    part.mPositions = corners;
    part.mCornerPositions = corners;
    part.mCornerNormals.assign(corners.size(), Ogre::Vector3::UNIT_Y);
    part.mCornerTexCoords.assign(corners.size(), Ogre::Vector3::ZERO);
    part.mCornerColours.assign(corners.size(), Ogre::ColourValue::White);
    // Set on each call so the pool creates the entity in this scene.
    pool.mSceneManager = mScene.get();
    Ogre::Entity* entity = pool.createEntityFromMSH(part, "Test/Diffuse", name);
    root()->createChildSceneNode(position)->attachObject(entity);
    return entity;
}
