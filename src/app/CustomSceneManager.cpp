#include "app/CustomSceneManager.h"

#include "app/CustomSceneManagerFactory.h"

#include <OgreParticleSystem.h>
#include <OgreParticleSystemManager.h>

CustomSceneManager::CustomSceneManager(const Ogre::String& name)
    : Ogre::DefaultSceneManager(name)
{
}

CustomSceneManager::~CustomSceneManager() = default;

const Ogre::String& CustomSceneManager::getTypeName() const
{
    return CustomSceneManagerFactory::FACTORY_TYPE_NAME;
}

Ogre::Light* CustomSceneManager::createLight(const Ogre::String& name)
{
    Ogre::Light* light = Ogre::DefaultSceneManager::createLight(name);
    mCreatedLights.push_back(light);
    return light;
}

Ogre::LightList CustomSceneManager::_getFullOrderedLightList() const
{
    Ogre::LightList lights;
    for(Ogre::Light* light : mCreatedLights)
        lights.push_back(light);
    return lights;
}

Ogre::ParticleSystem* CustomSceneManager::createParticleSystem(const Ogre::String& name,
                                                               const Ogre::String& templateName)
{
    Ogre::NameValuePairList params;
    params["templateName"] = templateName;
    params["resourceGroup"] = "tempRes";
    Ogre::MovableObject* object =
        createMovableObject(name, Ogre::ParticleSystemFactory::FACTORY_TYPE_NAME, &params);
    return static_cast<Ogre::ParticleSystem*>(object);
}

Ogre::ParticleSystem* CustomSceneManager::createParticleSystem(Ogre::SceneManager* sceneManager,
                                                               const Ogre::String& name,
                                                               const Ogre::String& templateName)
{
    if(auto* custom = dynamic_cast<CustomSceneManager*>(sceneManager))
        return custom->createParticleSystem(name, templateName);
    return sceneManager->createParticleSystem(name, templateName);
}
