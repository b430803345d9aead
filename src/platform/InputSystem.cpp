#include "platform/InputSystem.h"

namespace
{
    // Without a grab, the input library's X11 mouse adds every pointer movement to
    // the absolute position, measuring the first one from this point of the window.
    // Starting the absolute position here makes it the pointer's position.
    const int kX11FirstMotionOrigin = 6;
}

namespace platform
{
    void addInputSystemParameters(OIS::ParamList& params)
    {
        // The X11 back end grabs and hides by default; every window system the
        // game runs on here is X11 (directly or through XWayland).
        params.insert({"x11_mouse_grab", "false"});
        params.insert({"x11_keyboard_grab", "false"});
        params.insert({"x11_mouse_hide", "false"});
    }

    void placeMouseAtStart(OIS::MouseState& state)
    {
        // The game starts its cursor in the middle of a window that owns the
        // pointer; here the desktop keeps the pointer, and the cursor must stay on it.
        state.X.abs = kX11FirstMotionOrigin;
        state.Y.abs = kX11FirstMotionOrigin;
    }
}
