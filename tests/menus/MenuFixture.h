// Menu screens without a window, for the tests of the menu layers: the overlay
// fixture with the base materials the menus clone and the game's video material,
// a fresh "tempRes" per test, a game state on the whole sample data set (its
// gameshell pictures) or on the sample world alone (no pictures), and a main
// menu background layer that records clicks, videos and sounds.
// Header only: compiled into the menus tests.
#pragma once

#include "menus/UIMainMenuBackground.h"
#include "ui/UILabel.h"
#include "state/GameState.h"
#include "support/OverlayFixture.h"
#include "support/RaceState.h"
#include "support/SampleData.h"

#include <OgreMaterialManager.h>
#include <OgreTextAreaOverlayElement.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreTechnique.h>

#include <memory>
#include <string>
#include <vector>

namespace MenuFixture
{
    // Once per process: what the menus clone and find; then an empty "tempRes".
    inline void freshTempRes()
    {
        OverlayFixture::ensure();
        Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
        if(!materials.resourceExists("Test/DiffuseTransparent", Ogre::RGN_DEFAULT))
            materials.create("Test/DiffuseTransparent", Ogre::RGN_DEFAULT)
                ->getTechnique(0)->getPass(0)->createTextureUnitState();
        if(!materials.resourceExists("Test/VideoTexture", Ogre::RGN_DEFAULT))
            materials.create("Test/VideoTexture", Ogre::RGN_DEFAULT)
                ->getTechnique(0)->getPass(0)->createTextureUnitState()->setName("video");
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        if(groups.resourceGroupExists("tempRes"))
            groups.destroyResourceGroup("tempRes");
        groups.createResourceGroup("tempRes", true);
    }

    // The sample world's catalogue on the whole sample data set.
    struct SampleState
    {
        SampleState()
        {
            state.mUserDir = sampleDataDir().path();
            state.initOriginalData();
            log.clear();   // a first run's missing player file
        }
        ModeContext context() const
        {
            return ModeContext(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, const_cast<GameState&>(state),
                               nullptr, const_cast<SoundsProcesser&>(sounds), const_cast<MusicProcessor&>(music));
        }

        LogCapture log;
        GameState state{KWCarFactory()};
        SoundsProcesser sounds;
        MusicProcessor music;
    };

    class Background : public UIMainMenuBackground
    {
    public:
        Background(const ModeContext& context, const UIElementMetrics& metrics, GameMode mode = MenuSinglePlayer)
            : UIMainMenuBackground(context, mode, &metrics)
        {
        }

        void frameStarted(const Ogre::FrameEvent&) override {}
        void panelHit(Ogre::PanelOverlayElement* panel) override { hits.push_back(panel->getName()); }
        void playVideo(unsigned int bit) override { videos.push_back(bit); }

        // Textures, materials and panels as a main menu loads them.
        void build(const OverlayFixture::Screen& screen)
        {
            const PFLoader& store = mModeContext.getGameState().getPFLoaderGameshell();
            loadCommonTextures(store);
            createBackgroundTextures(store, nullptr);
            createCommonMaterials();
            createBackgroundMaterials();
            createBackgroundUI(screen.matrix, nullptr);
            screen.parent()->addChild(mMainBackground);
            createControls(screen.matrix, mMainBackground);
        }

        using UIMainMenuBackground::mBackgroundCharacter;
        using UIMainMenuBackground::mBackgroundCharacterPodium;
        using UIMainMenuBackground::mBackgroundCharacterSmall;
        using UIMainMenuBackground::mBackgroundPodium;
        using UIMainMenuBackground::mBackgroundTrack;
        using UIMainMenuBackground::mBackgroundTrophies;
        using UIMainMenuBackground::mBackgroundTrophyEnlarge;
        using UIMainMenuBackground::mMainBackground;

        std::vector<std::string> hits;
        std::vector<unsigned int> videos;
        unsigned int hoverSounds = 0;
        unsigned int clickSounds = 0;

    protected:
        void playHoverSound() override { ++hoverSounds; }
        void playClickSound() override { ++clickSounds; }
    };

    // The critical lines a log caught, for failure messages.
    inline std::string criticalLines(const LogCapture& log)
    {
        std::string text;
        for(const std::string& line : log.lines())
            if(line.find("CRITICAL") != std::string::npos || line.find("Error") != std::string::npos)
                text += line + "\n";
        return text;
    }

    // What a label reads.
    inline std::string captionOf(const UILabel* label)
    {
        return label->mTextArea->getCaption().asUTF8();
    }

    // A pixel rectangle (left, top, right, bottom) of an element, parents included.
    inline Ogre::Vector4 rectOf(const OverlayFixture::Screen& screen, Ogre::OverlayElement* element)
    {
        return screen.metrics.getPixelRect(*element);
    }
}
