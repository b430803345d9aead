// A scene manager without a window whose lights can be found as a frame would
// find them, for the tests and benchmarks of the car light lists: lights are
// made and moved, then findLights() fills the list of lights affecting the
// frustum of a camera that sees everything. Destroyed with the test.
#pragma once

#include <OgreSceneManager.h>
#include <OgreSceneManagerEnumerator.h>

class LightScene : public Ogre::DefaultSceneManager
{
public:
    LightScene();
    ~LightScene() override;

    // What the engine does before it renders a frame: the lights affecting the
    // frustum (the lights-changed counter grows when that list changes).
    void findLights();

    // A point light named `name` at `position` with `range` and light mask `mask`.
    Ogre::Light* addPointLight(const std::string& name, const Ogre::Vector3& position, float range,
                               Ogre::uint32 mask = 0xFFFFFFFF);

private:
    Ogre::Camera* mCamera;
};
