// What InputHandler hands the keyboard and mouse events to: the application object
// (BaseApp) implements it and routes them to the trays, the modes and the car.
// Tests put a recorder in its place.
#pragma once

#include <OISKeyboard.h>
#include <OISMouse.h>

class InputTarget
{
public:
    virtual void keyDown(const OIS::KeyEvent& event) = 0;
    virtual void keyUp(const OIS::KeyEvent& event) = 0;
    virtual void mouseMoved(const OIS::MouseEvent& event) = 0;
    virtual void mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button) = 0;
    virtual void mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button) = 0;
    // ESC (escape true) or Enter (false), pressed without Shift, Ctrl and Alt.
    // The answer is the application's shutdown flag; callers ignore it.
    virtual bool setShutdown(bool escape) = 0;

protected:
    ~InputTarget() = default;
};
