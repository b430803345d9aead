// Turns the input library's mouse events into the tray framework's: absolute
// window pixels, and the framework's button numbers (its left button is 1, the
// input library's is 0). The one place where the two meet; used by CustomTrayManager.
#pragma once

#include <OgreInput.h>
#include <OISMouse.h>

namespace TrayMouseAdapter
{
    OgreBites::MouseMotionEvent toMotionEvent(const OIS::MouseEvent& event);
    OgreBites::MouseButtonEvent toButtonEvent(const OIS::MouseEvent& event, OIS::MouseButtonID button,
                                              bool pressed);
    unsigned char toButton(OIS::MouseButtonID button);
}
