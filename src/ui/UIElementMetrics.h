// The two questions about overlay elements that only the engine's running overlay
// system can answer: where an element lies on the screen, and how wide a text
// area becomes when it lays out its caption (both need a rendered viewport and a
// loaded font). The widgets ask them through this interface; the game uses
// engine(), tests of the widgets an answer computed without a window.
#pragma once

#include <OgreVector.h>

namespace Ogre
{
    class OverlayElement;
    class TextAreaOverlayElement;
}

class UIElementMetrics
{
public:
    // (left, top, right, bottom) of the element in viewport pixels.
    virtual Ogre::Vector4 getPixelRect(Ogre::OverlayElement& element) const = 0;
    // Lays the text area's caption out and returns the width in pixels the text
    // area then has (the engine widens a text area to its caption).
    virtual float layOutCaption(Ogre::TextAreaOverlayElement& text) const = 0;

    // The engine's answers: the derived position scaled by the overlay viewport,
    // the width after the element's own update.
    static const UIElementMetrics& engine();

protected:
    ~UIElementMetrics() = default;
};
