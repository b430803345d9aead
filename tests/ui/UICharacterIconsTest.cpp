// The characters' icon textures: one per icon file, however many characters
// share it, and an icon material made earlier is pointed at its new texture.
#include "support/NamedTextures.h"
#include "support/OverlayFixture.h"
#include "support/RaceState.h"
#include "support/SampleData.h"
#include "ui/UICharacterIcons.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include <gtest/gtest.h>

TEST(UICharacterIconsTest, OneTexturePerIconAndExistingMaterialsFollow)
{
    OverlayFixture::ensure();
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.destroyResourceGroup("tempRes");
    groups.createResourceGroup("tempRes", true);

    // The sample world with its characters' icons; two more on the first icon.
    RaceState race("available characters", "{frantic,cyber,nobody,nobody2}");
    race.data.dir().write("gameshell.pf", sampleDataDir().read("gameshell.pf"));
    GameState& state = race.state;
    state.initOriginalData();
    EXPECT_EQ("car0_1s.bmp", UICharacterIcons::iconOf(state.getSTRKartwell(), "cyber"));
    EXPECT_EQ("car0_0s.bmp", UICharacterIcons::iconOf(state.getSTRKartwell(), "nobody"));

    Ogre::MaterialPtr made = Ogre::MaterialManager::getSingleton().create("Test/car0_1s.bmp", "tempRes");
    made->getTechnique(0)->getPass(0)->createTextureUnitState("something else");
    EXPECT_NO_THROW(UICharacterIcons::loadTextures(state));

    auto& textures = static_cast<NamedTextureManager&>(Ogre::TextureManager::getSingleton());
    for(const char* texture : {"chroma_car0_0s.bmp", "chroma_car0_1s.bmp"})
    {
        ASSERT_TRUE(textures.resourceExists(texture, "tempRes")) << texture;
        EXPECT_EQ(64u, textures.mImages.at(texture).getWidth()) << texture;
        EXPECT_EQ(0.0f, textures.mImages.at(texture).getColourAt(0, 0, 0).a) << "the black frame is keyed out";
    }
    EXPECT_EQ("chroma_car0_1s.bmp", made->getTechnique(0)->getPass(0)->getTextureUnitState(0)->getTextureName());
}
