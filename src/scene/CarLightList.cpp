/*
 * Builds one car entity's light list from the scene's frustum lights. Lights whose mask misses the
 * object's mask are dropped, directional lights are kept, and spot lights are skipped. Point
 * lights are kept when their range plus the object's scaled radius reaches its centre. Global
 * lights are swapped to the front, the rest are ordered by lightLess unless shadows are texture
 * based, and every kept light is told its final index.
 */
#include "scene/CarLightList.h"

#include <OgreLight.h>
#include <OgreMovableObject.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <utility>

namespace CarLightList
{
    void build(const Ogre::MovableObject& object, const Ogre::SceneNode& node, Ogre::SceneManager& sceneManager,
               Ogre::LightList& lights, std::vector<Ogre::Light*>* inReach)
    {
        const Ogre::Vector3& scale = node._getDerivedScale();
        // The largest axis scale is used, so the sphere covers the whole scaled object: radius 2
        // at scale (1, 3, 1) gives 6.
        const float radius = object.getBoundingRadius() * std::max({scale.x, scale.y, scale.z});
        const Ogre::Vector3& position = node._getDerivedPosition();
        const Ogre::uint32 mask = object.getLightMask();

        const Ogre::LightList& candidates = sceneManager._getLightsAffectingFrustum();
        lights.clear();
        lights.reserve(candidates.size());
        if(inReach)
        {
            inReach->clear();
            inReach->reserve(candidates.size());
        }
        size_t front = 0;
        for(Ogre::Light* light : candidates)
        {
            if((light->getLightMask() & mask) == 0)
                continue;
            // The distance is stored before any type check, so lightLess can read it for every
            // kept light, directional ones included.
            light->_calcTempSquareDist(position);
            if(light->getType() == Ogre::Light::LT_DIRECTIONAL)
            {
                lights.push_back(light);
                continue;
            }
            if(light->getType() == Ogre::Light::LT_SPOTLIGHT)
                continue;
            const float range = light->getAttenuationRange();
            const float reach = range + radius;
            // Squared values avoid a square root: range 10 and radius 2 accept squared distances
            // up to 144.
            if(reach * reach < light->tempSquareDist)
                continue;
            if(inReach)
                inReach->push_back(light);
            lights.push_back(light);
            // Global lights gather at the front in the order met.
            if(range == GlobalLightRange)
            {
                // The light that sat at `front` moves to the end, and `front` counts the global
                // lights placed so far.
                std::swap(lights[front], lights[lights.size() - 1]);
                ++front;
            }
        }
        // Texture shadows take the lights in the order built.
        if(!sceneManager.isShadowTechniqueTextureBased())
            std::stable_sort(lights.begin() + static_cast<std::ptrdiff_t>(front), lights.end(),
                             Ogre::SceneManager::lightLess());
        for(size_t i = 0; i < lights.size(); ++i)
            lights[i]->_notifyIndexInFrame(i);
    }
}
