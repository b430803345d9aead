// One line of menu text that answers the mouse: grey normally, white under the
// cursor or when fixed as the current choice, dark grey when disabled; it reports
// presses, releases and hovering to its screen. The menu screens make many, set
// caption and size on mTextArea themselves (text from files and peers through
// UIBase::toCaption) and forward every mouse event to each.
#pragma once

#include "ui/UIBase.h"

#include <OgreColourValue.h>
#include <OgreNameGenerator.h>

#include <string>

namespace Ogre
{
    class TextAreaOverlayElement;
}
class UILabel;

// How a label reports to its screen; the screen implements what it needs and
// leaves the rest empty. Never deleted through this interface.
class UILabelOnAction
{
public:
    virtual void onLabelPressed(UILabel* label) = 0;
    virtual void onLabelReleased(UILabel* label) = 0;
    virtual void onLabelOver(UILabel* label) = 0;

protected:
    ~UILabelOnAction() = default;
};

class UILabel : public UIBase
{
public:
    static Ogre::NameGenerator nameGenTextArea;        // "UILabel/TextArea" + counter
    static const Ogre::ColourValue mInactiveLabel;     // normal: (0.5, 0.5, 0.5)
    static const Ogre::ColourValue mDisabledLabel;     // disabled: (0.25, 0.25, 0.25)

    explicit UILabel(const UIElementMetrics* metrics = nullptr);

    // Makes the text area (pixels; shown) in the caption font. Its width grows
    // to the caption when the engine lays the text out: that is the hit area.
    void init(float width, float height, float left, float top);

    // Cursor in viewport pixels. A release after a press on the label counts as
    // a click on it wherever the cursor is then.
    void mousePressed(const Ogre::Vector2& cursor);
    void mouseReleased(const Ogre::Vector2& cursor);
    void mouseMoved(const Ogre::Vector2& cursor);

    void setActive(bool active);
    void setFixed(bool fixed);
    void show();
    void hide();

    bool isVisible() const { return mVisible; }
    bool isActive() const { return mActive; }
    bool isFixed() const { return mFixed; }

    std::string mTextAreaName;
    Ogre::TextAreaOverlayElement* mTextArea = nullptr;
    UILabelOnAction* mListener = nullptr;

private:
    // The mouse reaches a label that exists, is shown, active and not fixed.
    bool hearsMouse() const;
    void setColour(const Ogre::ColourValue& colour);

    bool mVisible = true;
    bool mPressed = false;
    bool mOver = false;
    bool mActive = true;
    bool mFixed = false;
};
