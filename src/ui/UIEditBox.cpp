/*
 * Implements a one-line text entry box: a panel with a text area inside it, holding the full text
 * in mText and the tail that fits in mCaption. Typing arrives through keyUp, filtered by key code
 * and by character according to mKeyFilter. Each change recomputes the shown tail. frameStarted
 * blinks a caret after the caption while the box has focus. A mouse release inside the box gives
 * it focus, and a release anywhere else takes focus away. init must run before text can be
 * measured.
 */
#include "ui/UIEditBox.h"

#include "state/PlayerNames.h"
#include "ui/UIElementMetrics.h"

#include <OgreOverlayContainer.h>
#include <OgrePanelOverlayElement.h>
#include <OgreTextAreaOverlayElement.h>

#include <algorithm>
#include <iterator>

Ogre::NameGenerator UIEditBox::nameGenMaterials("UIEditBox/Material");
Ogre::NameGenerator UIEditBox::nameGenPanel("UIEditBox/Panel");
Ogre::NameGenerator UIEditBox::nameGenText("UIEditBox/Text");

namespace
{
    // Keys that never type into a text: Escape, Tab, Return, the modifiers and
    // locks, F1 to F12, the keypad's Enter and the cursor block.
    const int RefusedTextKeys[] = {0,  1,  15, 28, 29, 42, 54, 56, 58, 59,  60,  61,  62,  63,  64,  65,  66,
                                   67, 68, 69, 70, 87, 88, 156, 157, 184, 199, 200, 201, 203, 205, 207, 208,
                                   209, 210, 211};

    // Rejects characters below space, 0x7F and the range 0x80 to 0x9F.
    bool isPrintable(wchar_t c)
    {
        return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c <= 0x9F);
    }

    // Code units of the first or last character: two for a surrogate pair.
    size_t firstCharacterUnits(const Ogre::UTFString& text)
    {
        // The text is counted in UTF-16 code units; a lead surrogate first means the character
        // takes two units.
        return text.size() >= 2 && Ogre::UTFString::_utf16_surrogate_lead(text[0]) ? 2 : 1;
    }

    size_t lastCharacterUnits(const Ogre::UTFString& text)
    {
        const size_t n = text.size();
        // Both halves are checked, so a lone trailing surrogate is removed as a single unit.
        const bool pair = n >= 2 && Ogre::UTFString::_utf16_surrogate_follow(text[n - 1]) &&
                          Ogre::UTFString::_utf16_surrogate_lead(text[n - 2]);
        return pair ? 2 : 1;
    }
}

UIEditBox::UIEditBox(unsigned int maxLength, const UIElementMetrics* metrics, MillisecondClock* clock)
    : UIBase(metrics), mMaterialName(nameGenMaterials.generate()), mPanelName(nameGenPanel.generate()),
      mTextName(nameGenText.generate()), mMaxLength(maxLength), mCaretTimer(clock)
{
}

void UIEditBox::loadBackground(const std::string& texture)
{
    createWidgetMaterial(mMaterialName, texture);
}

void UIEditBox::setBackgroundMaterial(const std::string& material)
{
    mMaterialName = material;
}

void UIEditBox::init(const Ogre::Matrix4& screen, Ogre::OverlayContainer* parent, const Ogre::Vector4& rect,
                     float textSize, bool focused)
{
    mFocused = focused;
    // Recovered from the matrix's y scale, e.g. an sy of 2 gives 960.
    const float height = viewportHeight(screen);

    const Ogre::Vector4 pixels = toPixels(screen, designRect(rect.x, rect.y, rect.z, rect.w));
    mPanel = static_cast<Ogre::PanelOverlayElement*>(createPanel(mPanelName, pixels, mMaterialName));
    // The whole texture, unlike a button's single band.
    mPanel->setUV(0.0f, 0.0f, 1.0f, 1.0f);
    parent->addChild(mPanel);

    // A point offset with z and w zero: the text starts 2 design units, scaled by sx, in from the
    // panel's left edge, at its top.
    const Ogre::Vector4 inset = toPixels(screen, Ogre::Vector4(2.0f, 0.0f, 0.0f, 0.0f));
    // Zero width and height; measure resets the width for every caption.
    mTextArea = static_cast<Ogre::TextAreaOverlayElement*>(createTextArea(mTextName, 0.0f, 0.0f, inset.x, inset.y));
    mTextArea->setCaption(mText);
    setUpText(mTextArea, charHeight(height, textSize));
    mPanel->addChild(mTextArea);

    // Half the character height serves as one character's width: at height 480 and text size 40,
    // characters are 18.75 high and 9.375 wide.
    mCharWidth = textSize * 0.5f * height / 1024.0f;
}

float UIEditBox::measure(const Ogre::UTFString& caption)
{
    // Measuring replaces the text area's caption; frameStarted puts the shown caption back on the
    // next frame.
    mTextArea->setWidth(0.0f);
    mTextArea->setCaption(caption);
    return mMetrics.layOutCaption(*mTextArea);
}

void UIEditBox::adjustCaptionLength()
{
    mCaption = mText;
    if(!mTextArea || !mPanel)
        return;
    // One character width stays free for the caret, and characters are dropped from the front
    // until the rest fits: a 200-pixel panel with 9.375-wide characters needs a caption under
    // 190.625.
    const float room = mPanel->getWidth() - mCharWidth;
    // An empty caption ends the loop, however narrow the box.
    while(!mCaption.empty() && measure(mCaption) >= room)
        mCaption.erase(0, firstCharacterUnits(mCaption));
    // An empty result is still measured, so the text area holds an empty caption rather than the
    // last one that did not fit.
    if(mCaption.empty())
        measure(mCaption);
}

void UIEditBox::frameStarted(const Ogre::FrameEvent&)
{
    // A hidden box neither blinks nor updates its caption.
    if(!mVisible)
        return;
    // The caret flips each time CaretPeriod milliseconds have passed, and the timer restarts from
    // the flip.
    if(float(mCaretTimer.getMilliseconds()) >= CaretPeriod)
    {
        mCaretOn = !mCaretOn;
        mCaretTimer.reset();
    }
    if(!mTextArea)
        return;
    // A copy, so the caret never enters mCaption or mText.
    Ogre::UTFString shown = mCaption;
    if(mCaretOn && mFocused)
        shown.push_back('|');
    mTextArea->setCaption(shown);
}

void UIEditBox::keyUp(MyGUI::KeyCode key, wchar_t character)
{
    if(!mFocused)
        return;
    // Works on key release; Backspace is handled before the filters and does nothing on empty
    // text.
    if(key == MyGUI::KeyCode::Backspace)
    {
        if(mText.empty())
            return;
        // Removes a whole surrogate pair at once.
        mText.erase(mText.size() - lastCharacterUnits(mText));
        adjustCaptionLength();
        return;
    }
    // The key code must pass the key filter and the character the character filter; mMaxLength
    // counts characters, not UTF-16 units.
    if(isLegalCharacter(key) && isLegalText(character) && mText.length_Characters() < mMaxLength)
    {
        mText.push_back(static_cast<Ogre::UTFString::unicode_char>(character));
        adjustCaptionLength();
    }
}

bool UIEditBox::isLegalCharacter(MyGUI::KeyCode key) const
{
    const int code = key.getValue();
    switch(mKeyFilter)
    {
    case FilterText:
    case FilterName:
        return std::find(std::begin(RefusedTextKeys), std::end(RefusedTextKeys), code) == std::end(RefusedTextKeys);
    case FilterDigits:
        // Only keys whose codes run from One to Zero, plus Period, are accepted.
        return (code >= MyGUI::KeyCode::One && code <= MyGUI::KeyCode::Zero) || code == MyGUI::KeyCode::Period;
    default:
        // An unknown filter refuses every key.
        return false;
    }
}

bool UIEditBox::isLegalText(wchar_t character) const
{
    switch(mKeyFilter)
    {
    case FilterText: return isPrintable(character);
    case FilterDigits: return (character >= L'0' && character <= L'9') || character == L'.';
    case FilterName:
        // Below 0x80 a character must be a player name character other than ';'; above that, any
        // printable character passes.
        if(character < 0x80)
            return isPlayerNameCharacter(static_cast<char>(character)) && character != L';';
        return isPrintable(character);
    default: return false;
    }
}

void UIEditBox::mouseReleased(const Ogre::Vector2& cursor)
{
    // A release inside a shown box focuses it and restarts the caret in its visible phase.
    if(mPanel && mVisible && isCursorOver(mPanel, cursor))
    {
        mCaretOn = true;
        mFocused = true;
        mCaretTimer.reset();
        return;
    }
    mFocused = false;
}

void UIEditBox::setText(const Ogre::UTFString& text)
{
    mText = text;
    // Recomputes the visible tail; before init only mCaption is set.
    adjustCaptionLength();
}

void UIEditBox::setColor(const Ogre::ColourValue& colour)
{
    if(mTextArea)
        mTextArea->setColour(colour);
}

void UIEditBox::show()
{
    if(mPanel)
        mPanel->show();
    if(mTextArea)
        mTextArea->show();
    mVisible = true;
    // Showing starts the caret visible with a fresh period.
    mCaretOn = true;
    mCaretTimer.reset();
}

void UIEditBox::hide()
{
    if(mPanel)
        mPanel->hide();
    if(mTextArea)
        mTextArea->hide();
    mVisible = false;
}
