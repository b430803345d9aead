/*
 * Implements the tick box on top of UIButton: init lays out the panel, then showState picks one of
 * four bands from ticked and active. A press inside toggles mTicked and notifies; the release only
 * clears the pressed state.
 */
#include "ui/UIButtonTick.h"

#include <OgrePanelOverlayElement.h>

void UIButtonTick::init(const Ogre::Matrix4& screen, Ogre::OverlayContainer* parent, const Ogre::Vector4& rect,
                        bool ticked, bool active)
{
    // The base shows band 0 or 3; showState below replaces it with the band for the tick state.
    UIButton::init(screen, parent, rect, active);
    mTicked = ticked;
    mActive = active;
    showState();
}

// Bands: ticked active, not ticked active, ticked inactive, not ticked inactive.
void UIButtonTick::showState()
{
    // For example, unticked and inactive gives 2 + 1, band 3.
    showBand((mActive ? 0u : 2u) + (mTicked ? 0u : 1u));
}

void UIButtonTick::mousePressed(const Ogre::Vector2& cursor)
{
    if(!hearsMouse() || !isCursorOver(mPanel, cursor))
        return;
    // Toggled before the listener is called, so it reads the new state.
    mTicked = !mTicked;
    showState();
    mPressed = true;
    if(mListener)
        mListener->onButtonPressed(this);
}

void UIButtonTick::mouseReleased(const Ogre::Vector2&)
{
    if(!hearsMouse() || !mPressed)
        return;
    mPressed = false;
    if(mListener)
        mListener->onButtonReleased(this);
}

void UIButtonTick::setActive(bool active)
{
    const bool changed = active != mActive;
    mActive = active;
    if(changed)
        showState();
}
