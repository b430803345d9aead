#include "app/CustomSceneManager.h"

#include "app/CustomSceneManagerFactory.h"

#include <OgreMaterialManager.h>
#include <OgreParticleSystem.h>
#include <OgreParticleSystemManager.h>

namespace
{
    const char* const TempGroup = "tempRes";
}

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
    // The engine's own call copies the template's group into the system, and the
    // system looks every material it is given up in its group only (a name it
    // does not find there becomes a blank, lit material: black particles). Made
    // in "tempRes" and given the template's settings instead, it finds the
    // race's own materials; the template's material gets a copy there first.
    Ogre::ParticleSystem* pattern = Ogre::ParticleSystemManager::getSingleton().getTemplate(templateName);
    if(!pattern)
        OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "Cannot find required template '" + templateName + "'",
                    "CustomSceneManager::createParticleSystem");
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    const Ogre::String& material = pattern->getMaterialName();
    if(!material.empty() && !materials.resourceExists(material, TempGroup))
    {
        if(Ogre::MaterialPtr base = materials.getByName(material, Ogre::RGN_AUTODETECT))
            base->clone(material, true, TempGroup);
    }
    Ogre::NameValuePairList params;
    params["quota"] = Ogre::StringConverter::toString(pattern->getParticleQuota());
    params["resourceGroup"] = TempGroup;
    Ogre::MovableObject* object =
        createMovableObject(name, Ogre::ParticleSystemFactory::FACTORY_TYPE_NAME, &params);
    auto* system = static_cast<Ogre::ParticleSystem*>(object);
    *system = *pattern;
    return system;
}

Ogre::ParticleSystem* CustomSceneManager::createParticleSystem(Ogre::SceneManager* sceneManager,
                                                               const Ogre::String& name,
                                                               const Ogre::String& templateName)
{
    if(auto* custom = dynamic_cast<CustomSceneManager*>(sceneManager))
        return custom->createParticleSystem(name, templateName);
    return sceneManager->createParticleSystem(name, templateName);
}
