#include "ui/UICharacterIcons.h"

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
        const Ogre::TexturePtr made =
            TextureLoader().loadChroma(gameState.getPFLoaderGameshell(), "data/gameshell", icon, texture, "tempRes",
                                       Ogre::ColourValue::Black, 0.003f, true, 64, false);
        const Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(
            materialOf(icon), Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        if(made && material)
            material->getTechnique(0)->getPass(0)->getTextureUnitState(0)->setTexture(made);
    }
}
