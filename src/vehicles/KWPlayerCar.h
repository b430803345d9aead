// The local player's car: a driven car whose inputs come from the keyboard and
// the mouse. The game state owns exactly one for the whole run; each race builds
// and clears its model.
#pragma once

#include "vehicles/KWControllableCar.h"

#include <OISKeyboard.h>
#include <OISMouse.h>
#include <OgreVector.h>

class GameState;

class KWPlayerCar : public KWControllableCar
{
public:
    KWPlayerCar();
    ~KWPlayerCar() override;

    // The player's driving input; the car looks the key up in the game state's
    // bindings. The simulated car that turns it into motion comes with the
    // vehicle code: until then the car takes the input and does nothing.
    // Virtual because the shell's input routing calls them: it sits below the
    // car code and reaches it through the table, never by linking it.
    virtual void keyDown(OIS::KeyCode key, const GameState& state);
    virtual void keyUp(OIS::KeyCode key, const GameState& state);
    virtual void mousePressed(OIS::MouseButtonID button, const GameState& state);
    virtual void mouseReleased(OIS::MouseButtonID button, const GameState& state);
    // The mouse's absolute position steers in mouse control.
    virtual void mouseMoved(const Ogre::Vector2& position, float windowWidth);
};
