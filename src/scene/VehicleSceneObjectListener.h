// The light listener of each entity of a car that the exclusion boxes do not
// darken: the car's light list, built once the scene has lights and again
// whenever they change (with `update`), or kept from its first build (without).
// Touches no vertices; a query that needs no rebuild costs a counter compare.
#pragma once

#include <OgreCommon.h>
#include <OgreMovableObject.h>

namespace Ogre
{
    class SceneManager;
    class SceneNode;
}

class VehicleSceneObjectListener : public Ogre::MovableObject::Listener
{
public:
    // The object's parent node is taken now: attach the entity first.
    VehicleSceneObjectListener(const Ogre::MovableObject* object, Ogre::SceneManager* sceneManager, bool update);
    ~VehicleSceneObjectListener() override;

    // Null for any object but its own (the engine then chooses).
    const Ogre::LightList* objectQueryLights(const Ogre::MovableObject* object) override;

    bool isBuilt() const { return mBuilt; }
    bool isUpdating() const { return mUpdate; }

private:
    Ogre::LightList mLightList;
    const Ogre::MovableObject* mMovableObject;
    Ogre::SceneManager* mSceneManager;
    Ogre::SceneNode* mParentNode;
    unsigned long mLastLightsCounter = 0;
    bool mBuilt = false;
    bool mUpdate;
};
