// A scene for the weapons' tests and benchmarks: the game's own scene manager
// (particle systems in "tempRes") without a window, with the particle plug-in
// and the weapons' particle templates and base materials read from media/.
// Destroyed with the test; "tempRes" goes with the last scene alive.
#pragma once

namespace Ogre
{
    class SceneManager;
}

class WeaponScene
{
public:
    WeaponScene();
    ~WeaponScene();
    WeaponScene(const WeaponScene&) = delete;
    WeaponScene& operator=(const WeaponScene&) = delete;

    Ogre::SceneManager* get() const { return mScene; }

private:
    Ogre::SceneManager* mScene;
};
