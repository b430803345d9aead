// The material steps every screen and scene shares: a named copy of a base
// material with its own group and textures, and the tangents that normal-mapped
// materials need. Main thread; the cost of one engine clone or tangent build.
#pragma once

#include <OgreMaterial.h>

#include <string>
#include <vector>

namespace Ogre
{
    class Entity;
}

// Clones `baseName` (looked up in every group) as `newName` in `group` and puts
// texture name i, as a 2D texture scaled by `scale`, on texture unit i of pass 0
// of technique 0; units beyond the list keep the base's textures, missing units
// are added. An unknown base is logged and replaced by a plain material. A taken
// `newName` raises the engine's duplicate-item exception.
Ogre::MaterialPtr CloneMaterial(const std::string& newName, const std::string& baseName,
                                std::vector<std::string> textureNames, float scale, const std::string& group);

// Builds tangent vectors from texture coordinate set 0 unless the mesh of the
// entity has them already. The engine's failures propagate.
void BuildTangents(Ogre::Entity* entity);
