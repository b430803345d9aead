// The window's close button. The engine's window on X11 does not list the
// close request among its window-manager protocols, so a desktop would simply
// cut the game's connection; this makes the close button ask instead
// (WM_DELETE_WINDOW) and tells the game when it was pressed.
#pragma once

namespace Ogre
{
    class RenderWindow;
}

namespace platform
{
    class WindowCloseWatcher
    {
    public:
        explicit WindowCloseWatcher(Ogre::RenderWindow* window);

        // True once the close button was pressed (polled once a frame).
        bool isCloseRequested();

    private:
        void* mDisplay = nullptr;
        unsigned long mWindow = 0;
        unsigned long mDeleteAtom = 0;
        bool mRequested = false;
    };
}
