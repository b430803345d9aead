// Small hand-made meshes for the tests of the mesh and material helpers: shared
// vertex data (position, normal, optional texture coordinates) in software
// buffers, one sub-mesh drawing the corners as triangles. Needs a DebugScene.
#pragma once

#include <OgreVector.h>

#include <string>
#include <vector>

namespace Ogre
{
    class Entity;
    class SceneManager;
}

namespace MeshFixture
{
    struct Corner
    {
        Ogre::Vector3 position;
        Ogre::Vector3 normal;
        Ogre::Vector2 uv = Ogre::Vector2::ZERO;
    };

    struct Options
    {
        bool separateNormals = false;   // normals in a buffer of their own (source 1)
        bool textureCoordinates = false;
        bool sharedData = true;         // false: the sub-mesh has vertex data of its own
    };

    // A mesh named `name` in the default group and an entity of it.
    Ogre::Entity* makeEntity(Ogre::SceneManager* scene, const std::string& name, const std::vector<Corner>& corners,
                             const Options& options = Options());

    // Reads back an element (index 0) of every vertex of the shared data, or of
    // the first sub-mesh's own data.
    std::vector<Ogre::Vector3> read(const Ogre::Entity* entity, int semantic);
}
