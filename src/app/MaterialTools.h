// The material steps every screen and scene shares: named copies of base materials
// with their own group and textures, tangents for normal-mapped materials and keyed
// textures of the game's own pictures. Main thread; the cost of one engine call.
#pragma once

#include <OgreColourValue.h>
#include <OgreMaterial.h>
#include <OgreTexture.h>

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

// The picture `fileName` of the resource group `group` (the game's own files, not
// the packed archives) as a 2D texture `namePrefix` + `fileName` in `group`:
// alpha 0 where red, green and blue all lie strictly within `tolerance` of `key`,
// full elsewhere, colours kept; made `size` x `size` (bilinear) when `resize`.
// Null, with a critical log line, for a missing, undecodable or oversized picture
// (above 8192 x 8192, also as the resize size).
Ogre::TexturePtr loadChromaKeyedTexture(const std::string& fileName, const Ogre::ColourValue& key,
                                        const std::string& group, const std::string& namePrefix, int mipmaps,
                                        float tolerance, bool resize, unsigned int size);
