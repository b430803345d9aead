// Overlay elements without a window, for the tests of the 2D widgets: the game's
// overlay system on the tests' engine root, a caption font whose glyphs need no
// texture, textures that are never loaded, the widgets' base material and group,
// and element metrics computed from the elements' own pixel values (a glyph is
// GlyphWidth pixels wide).
// Header only: it is compiled into the tests that use it, which link the ui.
#pragma once

#include "app/CustomOverlaySystem.h"
#include "support/EngineRoot.h"
#include "support/NamedTextures.h"
#include "ui/UIBase.h"
#include "ui/UIElementMetrics.h"

#include <OgreFontManager.h>
#include <OgreMaterialManager.h>
#include <OgreOverlayContainer.h>
#include <OgreOverlayManager.h>
#include <OgrePanelOverlayElement.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreTechnique.h>
#include <OgreTextAreaOverlayElement.h>

#include <memory>
#include <string>

namespace OverlayFixture
{
    constexpr float GlyphWidth = 10.0f;

    // Every element in pixels, placed relative to its parent.
    class PixelMetrics : public UIElementMetrics
    {
    public:
        Ogre::Vector4 getPixelRect(Ogre::OverlayElement& element) const override
        {
            float left = 0.0f, top = 0.0f;
            for(Ogre::OverlayElement* e = &element; e; e = e->getParent())
            {
                left += e->getLeft();
                top += e->getTop();
            }
            return Ogre::Vector4(left, top, left + element.getWidth(), top + element.getHeight());
        }

        float layOutCaption(Ogre::TextAreaOverlayElement& text) const override
        {
            ++layOuts;
            const float width = GlyphWidth * float(text.getCaption().length_Characters());
            if(text.getWidth() < width)
                text.setWidth(width);
            return text.getWidth();
        }

        mutable unsigned int layOuts = 0;
    };

    class Glyphless : public Ogre::ManualResourceLoader
    {
    public:
        void loadResource(Ogre::Resource* resource) override
        {
            auto* font = static_cast<Ogre::Font*>(resource);
            Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
            const std::string name = "OverlayFixture/FontMaterial";
            Ogre::MaterialPtr material = materials.getByName(name, font->getGroup());
            font->_setMaterial(material ? material : materials.create(name, font->getGroup()));
        }
    };

    // Once per test process; kept to its end.
    inline void ensure()
    {
        EngineRoot::get();
        NamedTextureManager::ensure();
        Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
        if(!materials.resourceExists("BaseWhite", Ogre::RGN_INTERNAL))
            materials.initialise();
        static std::unique_ptr<CustomOverlaySystem> overlays;
        if(!overlays)
            overlays = std::make_unique<CustomOverlaySystem>();

        static Glyphless glyphless;
        Ogre::FontManager& fonts = Ogre::FontManager::getSingleton();
        if(!fonts.getByName(UIBase::CaptionFont, Ogre::RGN_DEFAULT))
            fonts.create(UIBase::CaptionFont, Ogre::RGN_DEFAULT, true, &glyphless);

        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        if(!groups.resourceGroupExists("tempRes"))
            groups.createResourceGroup("tempRes");
        if(!materials.resourceExists("Test/Diffuse", Ogre::RGN_DEFAULT))
            materials.create("Test/Diffuse", Ogre::RGN_DEFAULT)->getTechnique(0)->getPass(0)->createTextureUnitState();
    }

    // A full-screen parent container of the widgets, destroyed with the fixture.
    class Screen
    {
    public:
        explicit Screen(float width = 640.0f, float height = 480.0f)
        {
            ensure();
            static unsigned int count = 0;
            mParent = static_cast<Ogre::OverlayContainer*>(Ogre::OverlayManager::getSingleton().createOverlayElement(
                "Panel", "OverlayFixture/Screen" + std::to_string(++count)));
            mParent->setMetricsMode(Ogre::GMM_PIXELS);
            mParent->setDimensions(width, height);
            matrix = UIBase::screenMatrix(width, height);
        }
        ~Screen() { Ogre::OverlayManager::getSingleton().destroyOverlayElement(mParent); }
        Screen(const Screen&) = delete;
        Screen& operator=(const Screen&) = delete;

        Ogre::OverlayContainer* parent() const { return mParent; }

        Ogre::Matrix4 matrix;
        PixelMetrics metrics;

    private:
        Ogre::OverlayContainer* mParent;
    };

    // The band (or half) a panel shows: the top v of its UV rectangle.
    inline float topV(Ogre::PanelOverlayElement* panel)
    {
        Ogre::Real u1, v1, u2, v2;
        panel->getUV(u1, v1, u2, v2);
        return v1;
    }

    inline bool exists(const std::string& name)
    {
        return Ogre::OverlayManager::getSingleton().hasOverlayElement(name);
    }
}
