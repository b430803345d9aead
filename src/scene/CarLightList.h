// The light list of one car entity, shared by both car light listeners: the
// track's global lights first, then directional lights and the point lights in
// reach (nearest first unless the scene uses texture shadows); spot lights never.
// Called from the engine's light queries while it renders; allocates only when
// the scene holds more lights than ever before.
#pragma once

#include <OgreCommon.h>

#include <vector>

namespace Ogre
{
    class MovableObject;
    class SceneManager;
    class SceneNode;
}

namespace CarLightList
{
    // A lamp of exactly this range is a global light of the track.
    constexpr float GlobalLightRange = 20000.0f;

    // Rebuilds `lights` from the scene's lights affecting the frustum for
    // `object`, hanging on `node`. `inReach`, when given, receives the point
    // lights in reach in the order met.
    void build(const Ogre::MovableObject& object, const Ogre::SceneNode& node, Ogre::SceneManager& sceneManager,
               Ogre::LightList& lights, std::vector<Ogre::Light*>* inReach);
}
