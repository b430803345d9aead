// The scene manager of every scene (menus, race, loading screens): the default one,
// remembering its lights in creation order and making template particle systems for
// "tempRes". Made by type name (CustomSceneManagerFactory::FACTORY_TYPE_NAME).
#pragma once

#include <OgreSceneManagerEnumerator.h>

#include <list>

class CustomSceneManager : public Ogre::DefaultSceneManager
{
public:
    explicit CustomSceneManager(const Ogre::String& name);
    ~CustomSceneManager() override;

    const Ogre::String& getTypeName() const override;

    // Both the named and the unnamed form of the engine come through here.
    Ogre::Light* createLight(const Ogre::String& name) override;
    using Ogre::DefaultSceneManager::createLight;

    // Every light created through this manager, in creation order. Lights destroyed
    // while the manager lives stay listed: nothing in the game destroys one alone.
    Ogre::LightList _getFullOrderedLightList() const;

    // Not virtual in the engine: call it through this type, not through a
    // plain Ogre::SceneManager, to get the "tempRes" group. The system looks
    // its materials up in "tempRes". An unknown template raises the engine's
    // item-not-found exception.
    Ogre::ParticleSystem* createParticleSystem(const Ogre::String& name, const Ogre::String& templateName);
    // For code that holds a plain Ogre::SceneManager: through this type when the
    // manager is one (group "tempRes"), else the engine's own call.
    static Ogre::ParticleSystem* createParticleSystem(Ogre::SceneManager* sceneManager, const Ogre::String& name,
                                                      const Ogre::String& templateName);

private:
    std::list<Ogre::Light*> mCreatedLights;
};
