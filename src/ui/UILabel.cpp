/*
 * Turns the mouse events a screen forwards into label colours and listener calls. hearsMouse gates
 * every handler, so a label with no text area, or one that is hidden, inactive or fixed, neither
 * changes colour under the cursor nor reports; setActive and setFixed still recolour it.
 */
#include "ui/UILabel.h"

#include <OgreTextAreaOverlayElement.h>

Ogre::NameGenerator UILabel::nameGenTextArea("UILabel/TextArea");
const Ogre::ColourValue UILabel::mInactiveLabel(0.5f, 0.5f, 0.5f, 1.0f);
const Ogre::ColourValue UILabel::mDisabledLabel(0.25f, 0.25f, 0.25f, 1.0f);

UILabel::UILabel(const UIElementMetrics* metrics) : UIBase(metrics), mTextAreaName(nameGenTextArea.generate())
{
}

void UILabel::init(float width, float height, float left, float top)
{
    mTextArea = static_cast<Ogre::TextAreaOverlayElement*>(createTextArea(mTextAreaName, width, height, left, top));
    mTextArea->setFontName(CaptionFont);
}

bool UILabel::hearsMouse() const
{
    return mTextArea && mVisible && mActive && !mFixed;
}

void UILabel::setColour(const Ogre::ColourValue& colour)
{
    // Before init there is no text area, so the colour is dropped, not kept for later.
    if(mTextArea)
        mTextArea->setColour(colour);
}

void UILabel::mousePressed(const Ogre::Vector2& cursor)
{
    if(!hearsMouse() || !isCursorOver(mTextArea, cursor))
        return;
    mPressed = true;
    if(mListener)
        mListener->onLabelPressed(this);
}

void UILabel::mouseReleased(const Ogre::Vector2&)
{
    // A release without an earlier press on this label is ignored.
    if(!hearsMouse() || !mPressed)
        return;
    mPressed = false;
    // Back to grey even when the cursor still lies over the label; the next mouseMoved turns it
    // white again.
    setColour(mInactiveLabel);
    if(mListener)
        mListener->onLabelReleased(this);
}

void UILabel::mouseMoved(const Ogre::Vector2& cursor)
{
    if(!hearsMouse())
        return;
    if(!isCursorOver(mTextArea, cursor))
    {
        setColour(mInactiveLabel);
        mOver = false;
        return;
    }
    setColour(Ogre::ColourValue::White);
    // onLabelOver fires only on entering: moves inside stay silent until the cursor leaves and
    // mOver resets.
    const bool entered = !mOver;
    mOver = true;
    if(entered && mListener)
        mListener->onLabelOver(this);
}

void UILabel::setActive(bool active)
{
    mActive = active;
    setColour(active ? mInactiveLabel : mDisabledLabel);
}

void UILabel::setFixed(bool fixed)
{
    mFixed = fixed;
    setColour(fixed ? Ogre::ColourValue::White : mInactiveLabel);
}

void UILabel::show()
{
    if(mTextArea)
        mTextArea->show();
    mVisible = true;
}

void UILabel::hide()
{
    if(mTextArea)
        mTextArea->hide();
    mVisible = false;
}
