#include "support/WeaponScene.h"

#include "app/CustomSceneManagerFactory.h"
#include "support/EngineRoot.h"
#include "support/NamedTextures.h"

#include <OgreControllerManager.h>
#include <OgreDataStream.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreParticleSystemManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace
{
    const char* const MediaGroup = "WeaponSceneMedia";

    std::string mediaFile(const std::string& name)
    {
        const char* source = std::getenv("KW_SOURCE_DIR");
        return std::string(source ? source : ".") + "/media/" + name;
    }

    Ogre::DataStreamPtr open(const std::string& name)
    {
        auto file = std::make_unique<std::ifstream>(mediaFile(name), std::ios::binary);
        if(!*file)
            throw std::runtime_error("media file missing: " + mediaFile(name));
        return Ogre::DataStreamPtr(new Ogre::FileStreamDataStream(name, file.release(), true));
    }

    // Once per test process: the scripts' names stay taken until it ends.
    void loadMedia()
    {
        Ogre::ParticleSystemManager& particles = Ogre::ParticleSystemManager::getSingleton();
        if(particles.getTemplate("Particle/Bomb"))
            return;
        // A render system's start would register the billboard renderer.
        particles._initialise();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        if(!groups.resourceGroupExists(MediaGroup))
            groups.createResourceGroup(MediaGroup);
        Ogre::DataStreamPtr materials = open("Weapons.material");
        Ogre::MaterialManager::getSingleton().parseScript(materials, MediaGroup);
        Ogre::DataStreamPtr templates = open("Weapons.particle");
        particles.parseScript(templates, MediaGroup);
    }

    // Scenes alive: "tempRes" goes with the last one.
    int gScenes = 0;

    CustomSceneManagerFactory& factory()
    {
        static CustomSceneManagerFactory* made = [] {
            auto* f = new CustomSceneManagerFactory;
            EngineRoot::get().addSceneManagerFactory(f);
            return f;
        }();
        return *made;
    }
}

WeaponScene::WeaponScene()
{
    Ogre::Root& root = EngineRoot::get();
    // What a render system's start would make: buffers, and the controllers
    // that run particle systems by the frame time.
    if(!Ogre::HardwareBufferManager::getSingletonPtr())
        static Ogre::DefaultHardwareBufferManager buffers;
    if(!Ogre::ControllerManager::getSingletonPtr())
        static Ogre::ControllerManager controllers;
    NamedTextureManager::ensure();
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    if(!materials.resourceExists("BaseWhite", Ogre::RGN_INTERNAL))
        materials.initialise();
    EngineRoot::ensureParticleEffects();
    loadMedia();
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    if(!groups.resourceGroupExists("tempRes"))
        groups.createResourceGroup("tempRes");
    factory();
    ++gScenes;
    mScene = root.createSceneManager(CustomSceneManagerFactory::FACTORY_TYPE_NAME);
}

WeaponScene::~WeaponScene()
{
    Ogre::Root::getSingleton().destroySceneManager(mScene);
    // The shots' materials, as a race's end drops them.
    if(--gScenes == 0)
        Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup("tempRes");
}
