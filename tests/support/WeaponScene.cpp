#include "support/WeaponScene.h"

#include "app/CustomSceneManagerFactory.h"
#include "support/EngineRoot.h"

#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

namespace
{
    // Scenes alive: "tempRes" goes with the last one.
    int gScenes = 0;

    // The game's scene manager factory, made after the root and so gone before it.
    struct RegisteredFactory
    {
        RegisteredFactory() { EngineRoot::get().addSceneManagerFactory(&factory); }
        ~RegisteredFactory() { EngineRoot::get().removeSceneManagerFactory(&factory); }
        CustomSceneManagerFactory factory;
    };

    void registerFactory()
    {
        static RegisteredFactory registered;
    }
}

WeaponScene::WeaponScene()
{
    EngineRoot::parseMediaScript("Weapons.material");
    EngineRoot::parseMediaScript("Weapons.particle");
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    if(!groups.resourceGroupExists("tempRes"))
        groups.createResourceGroup("tempRes");
    registerFactory();
    ++gScenes;
    mScene = EngineRoot::get().createSceneManager(CustomSceneManagerFactory::FACTORY_TYPE_NAME);
}

WeaponScene::~WeaponScene()
{
    Ogre::Root::getSingleton().destroySceneManager(mScene);
    // The shots' materials, as a race's end drops them.
    if(--gScenes == 0)
        Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup("tempRes");
}
