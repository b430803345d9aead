// The input devices of the game window as the modes and the switcher capture
// them: the keyboard and the mouse, either null when it does not exist (not made
// yet, or closed with the window). Copied freely; owns nothing.
#pragma once

namespace OIS
{
    class Keyboard;
    class Mouse;
}

struct InputContext
{
    OIS::Keyboard* mKeyboard = nullptr;
    OIS::Mouse* mMouse = nullptr;

    // Delivers the buffered events of every device that exists.
    void capture() const;
};
