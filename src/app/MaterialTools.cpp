/*
 * Builds per-object materials and textures on top of the engine's managers, with no shared state
 * between the three functions. CloneMaterial copies a base material into a group and overlays
 * textures on its first pass. BuildTangents fills in tangents a mesh lacks. loadChromaKeyedTexture
 * opens a picture from one resource group, decodes it through TextureLoader, keys out a colour and
 * registers the result as a texture. Failures that the code checks end in a critical log line and
 * a fallback or null result.
 */
#include "app/MaterialTools.h"

#include "formats/TextureLoader.h"
#include "state/FileView.h"
#include "state/GameLog.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

Ogre::MaterialPtr CloneMaterial(const std::string& newName, const std::string& baseName,
                                std::vector<std::string> textureNames, float scale, const std::string& group)
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    // RGN_AUTODETECT finds the base in whatever group declared it; the true passed to clone moves
    // the copy into group.
    Ogre::MaterialPtr base = materials.getByName(baseName, Ogre::RGN_AUTODETECT);
    Ogre::MaterialPtr material;
    if(base)
        material = base->clone(newName, true, group);
    else
    {
        // A missing material script is an install fault; the object still shows
        // (untextured or with the given textures) so the fault is visible, not fatal.
        logCritical("CloneMaterial",
                    "base material [" + baseName + "] not found, [" + newName + "] made as a plain material");
        material = materials.create(newName, group);
    }

    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    for(size_t i = 0; i < textureNames.size(); ++i)
    {
        // Existing units are overwritten in order; past their count, createTextureUnitState
        // appends a unit, which then is unit i. Example: one base unit and three names rename unit
        // 0's texture and add units 1 and 2.
        Ogre::TextureUnitState* unit =
            i < pass->getNumTextureUnitStates() ? pass->getTextureUnitState(static_cast<unsigned short>(i))
                                                : pass->createTextureUnitState();
        unit->setTextureName(textureNames[i], Ogre::TEX_TYPE_2D);
        unit->setTextureScale(scale, scale);
    }
    return material;
}

void BuildTangents(Ogre::Entity* entity)
{
    if(!entity)
        return;
    const Ogre::MeshPtr& mesh = entity->getMesh();
    unsigned short sourceSet = 0;
    unsigned short index = 0;
    if(mesh->suggestTangentVectorBuildParams(Ogre::VES_TANGENT, sourceSet, index))
        return;
    // The models keep their one UV set first; whatever set the engine proposes,
    // the tangents follow set 0.
    mesh->buildTangentVectors(Ogre::VES_TANGENT, 0, index, false, false, false);
}

Ogre::TexturePtr loadChromaKeyedTexture(const std::string& fileName, const Ogre::ColourValue& key,
                                        const std::string& group, const std::string& namePrefix, int mipmaps,
                                        float tolerance, bool resize, unsigned int size)
{
    // Checked before any file is opened; the ushort casts below depend on size staying within the
    // loader's limit.
    if(resize && (size == 0 || size > TextureLoader::MaxSize))
    {
        logCritical("loadChromaKeyedTexture", fileName + ": a size of " + std::to_string(size) + " is refused");
        return Ogre::TexturePtr();
    }
    const size_t dot = fileName.find_last_of('.');
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    Ogre::DataStreamPtr stream;
    // An unknown group takes the same logged null path as a missing file, and the final false
    // keeps the search to this group. A name without a dot counts as not found, since the
    // extension picks the decoder.
    if(dot != std::string::npos && groups.resourceGroupExists(group))
        stream = groups.openResource(fileName, group, nullptr, false);
    if(!stream)
    {
        logCritical("loadChromaKeyedTexture", fileName + " not found in the resource group " + group);
        return Ogre::TexturePtr();
    }

    // The picture's own size is checked before it is decoded.
    const TextureLoader pictures;
    Ogre::Image picture;
    // The text after the last dot, png for a.b.png, is the extension the loader decodes by.
    if(!pictures.loadPicture(FileView(stream, fileName), fileName.substr(dot + 1), picture))
        return Ogre::TexturePtr();
    Ogre::Image keyed;
    TextureLoader::chromaKey(picture, key, tolerance, false, keyed);
    if(resize)
        keyed.resize(static_cast<Ogre::ushort>(size), static_cast<Ogre::ushort>(size), Ogre::Image::FILTER_BILINEAR);
    return Ogre::TextureManager::getSingleton().loadImage(namePrefix + fileName, group, keyed, Ogre::TEX_TYPE_2D,
                                                          mipmaps);
}
