// Makes the engine hand out CustomSceneManager. The application registers one with
// the engine root; every mode then creates its scene manager by the type name
// FACTORY_TYPE_NAME (a request by scene type mask would get the engine's default).
#pragma once

#include <OgreSceneManager.h>

#include <string>

class CustomSceneManagerFactory : public Ogre::SceneManagerFactory
{
public:
    static const std::string FACTORY_TYPE_NAME;   // "CustomSceneManager"
    static const std::string DESCRIPTION;         // "Custom scene manager"

    ~CustomSceneManagerFactory() override;

    Ogre::SceneManager* createInstance(const Ogre::String& instanceName) override;
    void destroyInstance(Ogre::SceneManager* instance) override;

protected:
    void initMetaData() const override;
};
