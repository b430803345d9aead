// A tick box on the panel of a UIButton: every press toggles it. Its four bands
// show ticked and unticked, each active and inactive; it reports through
// UIButtonOnAction as its UIButton and has no hover look (screens pass it no
// moves). The listener reads mTicked for the new state.
#pragma once

#include "ui/UIButton.h"

class UIButtonTick : public UIButton
{
public:
    using UIButton::UIButton;

    void init(const Ogre::Matrix4& screen, Ogre::OverlayContainer* parent, const Ogre::Vector4& rect, bool ticked,
              bool active);

    void mousePressed(const Ogre::Vector2& cursor);
    void mouseReleased(const Ogre::Vector2& cursor);

    // Shows the band of the new state when it changes.
    void setActive(bool active);

    // A tick box takes no moves.
    void mouseMoved(const Ogre::Vector2&) = delete;

    bool mTicked = false;

private:
    void showState();
};
