#include "app/CustomSceneManagerFactory.h"

#include "app/CustomSceneManager.h"

const std::string CustomSceneManagerFactory::FACTORY_TYPE_NAME = "CustomSceneManager";
const std::string CustomSceneManagerFactory::DESCRIPTION = "Custom scene manager";

CustomSceneManagerFactory::~CustomSceneManagerFactory() = default;

void CustomSceneManagerFactory::initMetaData() const
{
    // The engine's record has no description or scene type mask any more: a
    // manager is chosen by its type name alone.
    mMetaData.typeName = FACTORY_TYPE_NAME;
    mMetaData.worldGeometrySupported = false;
}

Ogre::SceneManager* CustomSceneManagerFactory::createInstance(const Ogre::String& instanceName)
{
    return OGRE_NEW CustomSceneManager(instanceName);
}

void CustomSceneManagerFactory::destroyInstance(Ogre::SceneManager* instance)
{
    OGRE_DELETE instance;
}
