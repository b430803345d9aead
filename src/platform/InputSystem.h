// How the game opens the input library on this platform: the pointer and the
// keyboard stay the desktop's (no grab, the pointer not hidden), and the mouse's
// absolute position is the pointer's position in the game window.
#pragma once

#include <OISMouse.h>
#include <OISPrereqs.h>

namespace platform
{
    // Adds the platform's device parameters to the list that already names the window.
    void addInputSystemParameters(OIS::ParamList& params);

    // Sets the mouse's starting absolute position so that later positions are
    // those of the pointer in the window.
    void placeMouseAtStart(OIS::MouseState& state);
}
