/*
 * Resizes and centres an X11 window through Xlib, then has the engine's window read its size
 * again. resizeWindow takes the display and the window id from the engine's window and passes them
 * to resizeXWindow, which makes the X calls.
 */
#include "platform/WindowSize.h"

#include <OgreRenderWindow.h>

#include <X11/Xlib.h>

#include <algorithm>

namespace platform
{
    bool resizeXWindow(void* displayHandle, unsigned long window, unsigned int width, unsigned int height)
    {
        Display* display = static_cast<Display*>(displayHandle);
        if(!display || !window || width == 0 || height == 0)
            return false;
        XWindowAttributes attributes;
        if(!XGetWindowAttributes(display, window, &attributes) || !attributes.screen)
            return false;
        // Centred and clamped at 0: on a 1920x1080 screen, a 1280x720 window goes to (320, 180); a
        // 2560-wide window would get -320, so it stays at left 0.
        const int left = std::max(0, (WidthOfScreen(attributes.screen) - int(width)) / 2);
        const int top = std::max(0, (HeightOfScreen(attributes.screen) - int(height)) / 2);
        XMoveResizeWindow(display, window, left, top, width, height);
        XSync(display, False);
        return true;
    }

    bool resizeWindow(Ogre::RenderWindow* window, unsigned int width, unsigned int height)
    {
        if(!window)
            return false;
        Display* display = nullptr;
        Window xid = 0;
        window->getCustomAttribute("XDISPLAY", &display);
        window->getCustomAttribute("WINDOW", &xid);
        if(!resizeXWindow(display, xid, width, height))
            return false;
        // A window manager may give another size, later: its notice reaches the
        // engine through the message pump as any resize does.
        window->windowMovedOrResized();
        return true;
    }
}
