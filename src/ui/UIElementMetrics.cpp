#include "ui/UIElementMetrics.h"

#include <OgreOverlayManager.h>
#include <OgreTextAreaOverlayElement.h>

namespace
{
    class EngineMetrics : public UIElementMetrics
    {
    public:
        // As the tray framework's own cursor test: the derived position is a
        // fraction of the overlay viewport, the size is in pixels.
        Ogre::Vector4 getPixelRect(Ogre::OverlayElement& element) const override
        {
            const Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
            const float left = element._getDerivedLeft() * float(overlays.getViewportWidth());
            const float top = element._getDerivedTop() * float(overlays.getViewportHeight());
            return Ogre::Vector4(left, top, left + element.getWidth(), top + element.getHeight());
        }

        float layOutCaption(Ogre::TextAreaOverlayElement& text) const override
        {
            text._update();
            return text.getWidth();
        }
    };
}

const UIElementMetrics& UIElementMetrics::engine()
{
    static const EngineMetrics metrics;
    return metrics;
}
