// A one-line text input on an overlay panel (the player's name, the lobby's
// server, user and room, the chat lines): it takes the characters of key
// releases while it has the focus, up to a maximum length and through a filter,
// blinks a caret every 500 ms and, when the text is wider than the box, shows
// its end. It has no listener: the screen forwards clicks, key releases and
// frames, and reads mText and mFocused directly. A refit measures the caption
// once per character it drops.
#pragma once

#include "platform/KeyCode.h"
#include "state/PausedTimer.h"
#include "ui/UIBase.h"

#include <OgreColourValue.h>
#include <OgreFrameListener.h>
#include <OgreNameGenerator.h>

#include <string>

namespace Ogre
{
    class OverlayContainer;
    class PanelOverlayElement;
    class TextAreaOverlayElement;
}

class UIEditBox : public UIBase
{
public:
    static Ogre::NameGenerator nameGenMaterials;   // "UIEditBox/Material" + counter
    static Ogre::NameGenerator nameGenPanel;       // "UIEditBox/Panel" + counter
    static Ogre::NameGenerator nameGenText;        // "UIEditBox/Text" + counter

    // Values of mKeyFilter. Names become settings sections, list items and log
    // lines: their filter refuses the characters that would break those.
    static constexpr unsigned int FilterText = 0;      // every printable character
    static constexpr unsigned int FilterDigits = 1;    // the main block's digits and the period
    static constexpr unsigned int FilterName = 2;      // text without [ ] { } , = ;
    static constexpr float CaretPeriod = 500.0f;       // ms on, then as long off

    // clock: not owned, must outlive the box; null uses the engine's timer.
    explicit UIEditBox(unsigned int maxLength, const UIElementMetrics* metrics = nullptr,
                       MillisecondClock* clock = nullptr);

    // As a button's: the box's own material from a texture, or a ready-made one; before init.
    void loadBackground(const std::string& texture);
    void setBackgroundMaterial(const std::string& material);

    // rect: (left, top, width, height) in design units; textSize in 1/1024 of
    // the viewport height. Makes the panel, added to parent, and the text on it.
    void init(const Ogre::Matrix4& screen, Ogre::OverlayContainer* parent, const Ogre::Vector4& rect,
              float textSize, bool focused);

    // Once a frame: the caret's phase and the shown caption.
    void frameStarted(const Ogre::FrameEvent& event);
    // Every key release, with the character the key types (0 for none).
    void keyUp(MyGUI::KeyCode key, wchar_t character);
    // Whether the filter lets the key type at all (by its scan code).
    bool isLegalCharacter(MyGUI::KeyCode key) const;
    // Whether the filter takes this character.
    bool isLegalText(wchar_t character) const;
    // A click (viewport pixels): takes the focus when on the shown box, drops it elsewhere.
    void mouseReleased(const Ogre::Vector2& cursor);

    // Refits the caption, also for a text of the maximum length or longer.
    void setText(const Ogre::UTFString& text);
    void setColor(const Ogre::ColourValue& colour);
    void show();
    void hide();
    // mCaption becomes the longest end of mText that fits the box.
    void adjustCaptionLength();

    bool isVisible() const { return mVisible; }
    const Ogre::UTFString& getCaption() const { return mCaption; }
    // The box's material: other boxes of the same look take it ready-made.
    const std::string& getMaterialName() const { return mMaterialName; }
    Ogre::PanelOverlayElement* getPanel() const { return mPanel; }
    Ogre::TextAreaOverlayElement* getTextArea() const { return mTextArea; }

    Ogre::UTFString mText;
    bool mFocused = false;
    unsigned int mKeyFilter = FilterText;

private:
    // Width in pixels of the text area showing this caption.
    float measure(const Ogre::UTFString& caption);

    Ogre::UTFString mCaption;
    bool mVisible = true;
    bool mCaretOn = true;
    std::string mMaterialName;
    std::string mPanelName;
    std::string mTextName;
    unsigned int mMaxLength;
    Ogre::PanelOverlayElement* mPanel = nullptr;
    Ogre::TextAreaOverlayElement* mTextArea = nullptr;
    float mCharWidth = 9.0f;
    PausedTimer mCaretTimer;
};
