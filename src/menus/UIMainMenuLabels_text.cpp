// Measuring and wrapping the layer's texts by the glyphs of their font, and the
// hover look of a plain text.
#include "menus/UIMainMenuLabels.h"

#include "ui/UIElementMetrics.h"

#include <OgreFont.h>
#include <OgreTextAreaOverlayElement.h>

namespace
{
    // Width over height of a character; 1 when the font has no glyph for it.
    // Bytes above 127 count as negative codes, which no glyph has.
    float aspectOf(const Ogre::Font* font, char c)
    {
        const signed char code = static_cast<signed char>(c);
        if(!font || code < 0)
            return 1.0f;
        return float(font->getGlyphAspectRatio(Ogre::Font::CodePoint(code)));
    }

    float spaceAdvance(const Ogre::Font* font, float spaceWidth, float charHeight)
    {
        return spaceWidth != 0.0f ? spaceWidth : charHeight * aspectOf(font, ' ');
    }
}

float UIMainMenuLabels::getTextWidth(const std::string& text, Ogre::TextAreaOverlayElement* area) const
{
    if(!area)
        return 0.0f;
    const Ogre::Font* font = area->getFont().get();
    const float charHeight = area->getCharHeight();
    float width = 0.0f;
    for(char c : text)
        width += c == ' ' ? spaceAdvance(font, area->getSpaceWidth(), charHeight) : charHeight * aspectOf(font, c);
    return width;
}

void UIMainMenuLabels::wrapText(std::string& text, float width, const Ogre::Font* font, float spaceWidth,
                                float charHeight)
{
    float lineWidth = 0.0f;
    size_t lineStart = 0;
    bool noSpaceYet = true;
    size_t lastSpace = 0;
    for(size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if(c == '\n')
        {
            lineWidth = 0.0f;
            lineStart = i + 1;
            noSpaceYet = true;
            continue;
        }
        if(c == ' ')
        {
            noSpaceYet = false;
            lastSpace = i;
            lineWidth += spaceAdvance(font, spaceWidth, charHeight);
            continue;
        }
        lineWidth += charHeight * aspectOf(font, c);
        // A character that begins its line stays there, however wide: every
        // break moves on by at least one character, so the pass ends.
        if(lineWidth <= width || i == lineStart)
            continue;
        if(noSpaceYet)
            text.insert(i, 1, '\n');
        else
        {
            text[lastSpace] = '\n';
            i = lastSpace;
        }
        lineWidth = 0.0f;
        lineStart = i + 1;
        noSpaceYet = true;
    }
}

bool UIMainMenuLabels::checkCursorOverLabel(const Ogre::Vector2& position, Ogre::TextAreaOverlayElement* area)
{
    if(!area)
        return false;
    const bool over = area->isVisible() && isInside(UIElementMetrics::engine().getPixelRect(*area), position);
    area->setColour(over ? Ogre::ColourValue::White : UILabel::mInactiveLabel);
    return over;
}
