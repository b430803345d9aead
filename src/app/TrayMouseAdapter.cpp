/*
 * Converts OIS mouse events into the OgreBites tray event structs. The absolute and relative axis
 * values are copied unchanged, and OIS button ids are renumbered for the tray framework.
 */
#include "app/TrayMouseAdapter.h"

namespace TrayMouseAdapter
{
    unsigned char toButton(OIS::MouseButtonID button)
    {
        switch(button)
        {
        case OIS::MB_Left:
            return OgreBites::BUTTON_LEFT;
        case OIS::MB_Right:
            return OgreBites::BUTTON_RIGHT;
        case OIS::MB_Middle:
            return OgreBites::BUTTON_MIDDLE;
        // Left, right and middle map to the framework's named constants. Any other id n becomes n
        // + 1, so OIS id 3 gives button 4.
        default:
            // The extra buttons follow the framework's three in the same order.
            return static_cast<unsigned char>(button + 1);
        }
    }

    OgreBites::MouseMotionEvent toMotionEvent(const OIS::MouseEvent& event)
    {
        // Value-initialised, so every field not set below is zero.
        OgreBites::MouseMotionEvent motion{};
        motion.type = OgreBites::MOUSEMOTION;
        motion.x = event.state.X.abs;
        motion.y = event.state.Y.abs;
        motion.xrel = event.state.X.rel;
        motion.yrel = event.state.Y.rel;
        return motion;
    }

    OgreBites::MouseButtonEvent toButtonEvent(const OIS::MouseEvent& event, OIS::MouseButtonID button,
                                              bool pressed)
    {
        OgreBites::MouseButtonEvent result{};
        result.type = pressed ? OgreBites::MOUSEBUTTONDOWN : OgreBites::MOUSEBUTTONUP;
        result.x = event.state.X.abs;
        result.y = event.state.Y.abs;
        result.button = toButton(button);
        // Every press and every release reports exactly one click.
        result.clicks = 1;
        return result;
    }
}
