#include "app/MaterialTools.h"

#include <OgreEntity.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

Ogre::MaterialPtr CloneMaterial(const std::string& newName, const std::string& baseName,
                                std::vector<std::string> textureNames, float scale, const std::string& group)
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    Ogre::MaterialPtr base = materials.getByName(baseName, Ogre::RGN_AUTODETECT);
    Ogre::MaterialPtr material;
    if(base)
        material = base->clone(newName, true, group);
    else
    {
        // A missing material script is an install fault; the object still shows
        // (untextured or with the given textures) so the fault is visible, not fatal.
        Ogre::LogManager::getSingleton().logMessage(
            "[CRITICAL]: [CloneMaterial]: base material [" + baseName + "] not found, [" + newName +
                "] made as a plain material",
            Ogre::LML_CRITICAL);
        material = materials.create(newName, group);
    }

    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    for(size_t i = 0; i < textureNames.size(); ++i)
    {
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
