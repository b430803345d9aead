#include "support/DebugScene.h"

#include "support/EngineRoot.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreEntity.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreMesh.h>

void DebugScene::prepareEngine()
{
    EngineRoot::get();
    // Without a render system nothing else keeps vertex buffers.
    if(!Ogre::HardwareBufferManager::getSingletonPtr())
        static Ogre::DefaultHardwareBufferManager buffers;
    // The engine's own materials ("BaseWhite" and others) come with a render window.
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    if(!materials.resourceExists("BaseWhite", Ogre::RGN_INTERNAL))
        materials.initialise();
    Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
    if(!meshes.resourceExists("Prefab_Sphere", Ogre::RGN_INTERNAL))
        meshes._initialise();
}

DebugScene::DebugScene()
{
    prepareEngine();
    mScene = EngineRoot::get().createSceneManager();
}

DebugScene::~DebugScene()
{
    Ogre::Root::getSingleton().destroySceneManager(mScene);
    // The sphere the debug drawing uses stays with the mesh manager: let its
    // buffers go while their manager still exists.
    Ogre::MeshManager::getSingleton().getByName("Prefab_Sphere", Ogre::RGN_INTERNAL)->unload();
}

size_t DebugScene::countManualObjects() const
{
    return mScene->getMovableObjects(Ogre::ManualObjectFactory::FACTORY_TYPE_NAME).size();
}

size_t DebugScene::countEntities() const
{
    return mScene->getMovableObjects(Ogre::EntityFactory::FACTORY_TYPE_NAME).size();
}

bool DebugScene::hasNode(const std::string& name) const
{
    return mScene->hasSceneNode(name);
}
