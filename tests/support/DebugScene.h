// A scene manager without a window, for the tests of debug drawing: made on the
// tests' engine root, with vertex buffers kept in memory. Destroyed with the test.
#pragma once

#include <string>

namespace Ogre
{
    class SceneManager;
}

class DebugScene
{
public:
    DebugScene();
    ~DebugScene();
    DebugScene(const DebugScene&) = delete;
    DebugScene& operator=(const DebugScene&) = delete;

    Ogre::SceneManager* get() const { return mScene; }

    // What a scene needs of the engine without a window: in-memory buffers, the
    // engine's own materials and meshes. Done once; DebugScene does it itself.
    static void prepareEngine();

    size_t countManualObjects() const;
    size_t countEntities() const;
    bool hasNode(const std::string& name) const;

private:
    Ogre::SceneManager* mScene;
};
