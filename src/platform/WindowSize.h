// Gives the game's window a new size on the screen, for the graphics options.
// The engine's window on X11 only records a windowed size it is given and
// leaves the window itself to a window manager; without one the window keeps
// its old size while the engine draws for the new one. This asks the X server.
#pragma once

namespace Ogre
{
    class RenderWindow;
}

namespace platform
{
    // Makes an X11 window (display, window id) width x height, centred on its
    // screen as the engine places a new window (at the top left when larger),
    // and waits until the server has done it. False without a window or a size.
    bool resizeXWindow(void* display, unsigned long window, unsigned int width, unsigned int height);

    // The same for the engine's window, which then reads the size the window
    // has. False when the window has no X11 handle (the engine's size stays).
    bool resizeWindow(Ogre::RenderWindow* window, unsigned int width, unsigned int height);
}
