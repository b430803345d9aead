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
    virtual void createBurnByPlayer() = 0;
    virtual void createBombByPlayer() = 0;
    virtual void enableNitro() = 0;
    virtual void dropCamera() = 0;
    virtual void enableSticky() = 0;
    virtual void enableSpider() = 0;
    virtual void enableICBM() = 0;
    virtual void enableApollo() = 0;
    virtual void enableLunar() = 0;
    virtual void enableJump() = 0;
    virtual void enableHover() = 0;
    virtual void enableGlider() = 0;
    virtual void restartRace() = 0;
    virtual void switchRenderType() = 0;
    virtual void tabPressed() = 0;

protected:
    ~InputTarget() = default;
};
