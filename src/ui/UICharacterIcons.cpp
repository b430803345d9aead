/*
 * Derives icon, texture and material names from a character's catalogue entry and creates them in
 * "tempRes". loadTextures walks the available characters, loads each distinct icon file once as a
 * chroma-keyed texture and points an existing icon material at it. createMaterial clones a
 * transparent base material for one icon. A material made before its texture is cloned without a
 * texture until loadTextures sets it.
 */
#include "ui/UICharacterIcons.h"

#include "app/MaterialTools.h"
#include "formats/TextureLoader.h"
#include "state/GameState.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

const char* const UICharacterIcons::DefaultIcon = "car0_0s.bmp";

std::string UICharacterIcons::iconOf(const STRKartwell& catalogue, const std::string& character)
{
    // Reads key "icon" in the section named after the character plus " parameters", with
    // DefaultIcon as the fallback.
    return catalogue.getValue(character + " parameters", "icon", DefaultIcon);
}

void UICharacterIcons::loadTextures(const GameState& gameState)
{
    const STRKartwell& catalogue = gameState.getSTRKartwell();
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    for(const std::string& character : catalogue.getArrayValue("", "available characters"))
    {
        const std::string icon = iconOf(catalogue, character);
        const std::string texture = textureOf(icon);
        // Characters may share an icon: the engine takes a name once.
        if(textures.resourceExists(texture, "tempRes"))
            continue;
        // Loaded from "data/gameshell" in the gameshell store, with black as the key colour.
        const Ogre::TexturePtr made =
            TextureLoader().loadChroma(gameState.getPFLoaderGameshell(), "data/gameshell", icon, texture, "tempRes",
                                       Ogre::ColourValue::Black, 0.003f, true, 64, false);
        // Looked up in any group; absent when createMaterial has not yet run for this icon.
        const Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(
            materialOf(icon), Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        // A failed load or an absent material leaves everything as it was.
        if(made && material)
            material->getTechnique(0)->getPass(0)->getTextureUnitState(0)->setTexture(made);
    }
}

void UICharacterIcons::createMaterial(const std::string& icon)
{
    const std::string name = materialOf(icon);
    // An existing material is kept unchanged, even if it lacks a texture that exists now.
    if(Ogre::MaterialManager::getSingleton().resourceExists(name, "tempRes"))
        return;
    std::vector<std::string> textures;
    // Without a loaded texture the clone gets none; loadTextures sets it later.
    if(Ogre::TextureManager::getSingleton().resourceExists(textureOf(icon), "tempRes"))
        textures.push_back(textureOf(icon));
    Ogre::MaterialPtr material = CloneMaterial(name, "Test/DiffuseTransparent", textures, 1.0f, "tempRes");
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    // Alpha blending lets the texture's alpha show what lies behind the icon.
    pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    pass->setDepthCheckEnabled(false);
    pass->setLightingEnabled(false);
    Ogre::TextureUnitState* unit = pass->getTextureUnitState(0);
    // Unlike screen materials, addressing wraps here.
    unit->setTextureAddressingMode(Ogre::TextureUnitState::TAM_WRAP);
    unit->setTextureFiltering(Ogre::FO_LINEAR, Ogre::FO_LINEAR, Ogre::FO_NONE);
}
