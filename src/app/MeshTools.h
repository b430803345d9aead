// Edits of the shared vertex data of meshes made from the older game's models:
// smoothed normals (once at load) and the car body's suspension (vertices found
// once per model, moved after every physics step). Positions and normals: 3 floats.
#pragma once

#include <OgreVector.h>

#include <vector>

namespace Ogre
{
    class Entity;
    class Mesh;
}

// Corners at exactly the same position whose normals are less than the angle of
// `threshold` (a cosine) apart are averaged in place (not renormalised). A mesh
// without shared vertex data is left as it is.
void AddjustNormals(Ogre::Entity* entity, float threshold);

// Gives the shared positions a buffer with a system-memory shadow copy and records,
// for each of the (at most four) wheels, the vertices within 0.001 of one of its
// points (once per point matched) with their unmoved positions. Both lists are
// reset to four wheels first, also when the mesh cannot be used (logged).
void AdjustBufferToUseShadow(Ogre::Entity* entity, const std::vector<std::vector<Ogre::Vector3>>& wheelPoints,
                             std::vector<std::vector<unsigned int>>& vertexIndices,
                             std::vector<std::vector<Ogre::Vector3>>& basePositions);

// Sets the height of each recorded vertex to its unmoved height plus its wheel's
// offset; x and z are kept. Indices outside the mesh are skipped.
void AdjustSuspension(Ogre::Mesh* mesh, const std::vector<std::vector<unsigned int>>& vertexIndices,
                      const std::vector<std::vector<Ogre::Vector3>>& basePositions, float offset0, float offset1,
                      float offset2, float offset3);

// Moves every vertex of the mesh (shared data once) and makes the mesh's bounds
// the box of the moved positions, without margin.
void TranslateMesh(const Ogre::Entity* entity, const Ogre::Vector3& offset);

// The average vertex position over the sub-meshes (shared data once per sub-mesh
// that uses it); zero for a mesh without vertices.
Ogre::Vector3 FindCentroid(const Ogre::Entity* entity);

// Gives every vertex of the shared data an opaque white diffuse colour, packed
// after the old content of the buffer that holds texture coordinates 0; the
// widened buffer (same count, usage and shadow copy) replaces that one. A mesh
// without those coordinates (logged) or with colours already is left alone.
void AddColorAttrib(Ogre::Entity* entity);
