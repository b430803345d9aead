// What InputHandler hands the keyboard and mouse events to: the application object
// (BaseApp) implements it and routes them to the trays, the modes and the car.
// Tests put a recorder in its place.
#pragma once

#include <OISKeyboard.h>
#include <OISMouse.h>

class GameState;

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

    // The bindings the race actions are looked up in, and the view to save.
    virtual GameState& getGameState() = 0;

    // Race hotkeys; each checks its own conditions (mode, race started, ...).
    // A target without races leaves them empty.
    virtual void createBurnByPlayer() {}
    virtual void createBombByPlayer() {}
    virtual void enableNitro() {}
    virtual void dropCamera() {}
    virtual void enableSticky() {}
    virtual void enableSpider() {}
    virtual void enableICBM() {}
    virtual void enableApollo() {}
    virtual void enableLunar() {}
    virtual void enableJump() {}
    virtual void enableHover() {}
    virtual void enableGlider() {}
    virtual void restartRace() {}
    virtual void switchRenderType() {}
    virtual void tabPressed() {}

protected:
    ~InputTarget() = default;
};
