#include "platform/WindowClose.h"

#include <OgreRenderWindow.h>

#include <X11/Xlib.h>

#include <vector>

namespace platform
{
    WindowCloseWatcher::WindowCloseWatcher(Ogre::RenderWindow* window)
    {
        Display* display = nullptr;
        Window xid = 0;
        window->getCustomAttribute("XDISPLAY", &display);
        window->getCustomAttribute("WINDOW", &xid);
        if(!display || !xid)
            return;
        Atom deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(display, xid, &deleteAtom, 1);
        XFlush(display);
        mDisplay = display;
        mWindow = xid;
        mDeleteAtom = deleteAtom;
    }

    bool WindowCloseWatcher::isCloseRequested()
    {
        if(!mDisplay || mRequested)
            return mRequested;
        Display* display = static_cast<Display*>(mDisplay);
        // Other client messages are the engine's: they go back into the queue.
        std::vector<XEvent> others;
        XEvent event;
        while(XCheckTypedWindowEvent(display, mWindow, ClientMessage, &event))
        {
            if(event.xclient.format == 32 && static_cast<unsigned long>(event.xclient.data.l[0]) == mDeleteAtom)
                mRequested = true;
            else
                others.push_back(event);
        }
        // Each one put back goes to the front of the queue: last first keeps their order.
        for(auto other = others.rbegin(); other != others.rend(); ++other)
            XPutBackEvent(display, &*other);
        return mRequested;
    }
}
