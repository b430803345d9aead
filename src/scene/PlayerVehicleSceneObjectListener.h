// The light listener of each entity of the player's car when the track's
// exclusion boxes darken it: rebuilds the car's light list on every light query
// and writes a grey into every vertex colour of the entity's mesh (the mesh
// copy is the car's own). Costs one pass over the mesh's vertices per query.
#pragma once

#include "scene/ExclusionBoxesObjectListener.h"

#include <OgreCommon.h>

namespace Ogre
{
    class SceneManager;
    class SceneNode;
}

class PlayerVehicleSceneObjectListener : public ExclusionBoxesObjectListener
{
public:
    // The object's parent node is taken now: attach the entity first.
    PlayerVehicleSceneObjectListener(const Ogre::MovableObject* object, Ogre::SceneManager* sceneManager,
                                     const std::vector<LightEclusion>& exclusions);
    ~PlayerVehicleSceneObjectListener() override;

    // Null for any object but its own (the engine then chooses).
    const Ogre::LightList* objectQueryLights(const Ogre::MovableObject* object) override;

    // Writes the grey of each vertex's world position into its diffuse colour.
    // An entity without shared positions and colours in one buffer is left alone.
    void doCPUVertexColor();

private:
    Ogre::LightList mLightList;
    const Ogre::MovableObject* mMovableObject;
    Ogre::SceneManager* mSceneManager;
    Ogre::SceneNode* mParentNode;
};
