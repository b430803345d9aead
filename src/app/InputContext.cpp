/*
 * Pumps the buffered events of whichever of the keyboard and mouse currently exist.
 */
#include "app/InputContext.h"

#include <OISKeyboard.h>
#include <OISMouse.h>

void InputContext::capture() const
{
    if(mKeyboard)
        mKeyboard->capture();
    if(mMouse)
        mMouse->capture();
}
