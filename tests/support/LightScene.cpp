/*
 * A scene manager with one camera far out on the z axis, looking over the origin, so light tests
 * can add point lights and ask which ones affect the camera's frustum.
 */
#include "support/LightScene.h"

#include "support/DebugScene.h"

#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreSceneNode.h>

namespace
{
    // Gives each instance a name of its own: LightScene1, LightScene2, and so on.
    std::string nextName()
    {
        static unsigned int count = 0;
        return "LightScene" + std::to_string(++count);
    }
}

// The comma expression runs prepareEngine before the base scene manager is constructed.
LightScene::LightScene() : Ogre::DefaultSceneManager((DebugScene::prepareEngine(), nextName()))
{
    // Far back, so that it sees every light of a test near the origin.
    mCamera = createCamera("LightSceneCamera");
    // A far clip distance of 0 is infinite in the engine.
    mCamera->setFarClipDistance(0.0f);
    mCamera->setFOVy(Ogre::Degree(90.0f));
    mCamera->setAspectRatio(1.0f);
    getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0.0f, 0.0f, 5000.0f))->attachObject(mCamera);
}

LightScene::~LightScene() = default;

void LightScene::findLights()
{
    findLightsAffectingFrustum(mCamera);
}

Ogre::Light* LightScene::addPointLight(const std::string& name, const Ogre::Vector3& position, float range,
                                       Ogre::uint32 mask)
{
    Ogre::Light* light = createLight(name);
    light->setType(Ogre::Light::LT_POINT);
    // A constant factor of 1 with no linear or quadratic falloff, so only the range limits the
    // light.
    light->setAttenuation(range, 1.0f, 0.0f, 0.0f);
    light->setLightMask(mask);
    getRootSceneNode()->createChildSceneNode(position)->attachObject(light);
    return light;
}
