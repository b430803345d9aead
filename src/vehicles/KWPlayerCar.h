// The local player's car: a driven car whose simulated car takes its steering,
// pedals and gears from the keyboard and the mouse, as the game state's bindings
// say. The game state owns exactly one for the whole run; each race builds and
// clears its model. Input arrives on the main thread and is read at the next step.
#pragma once

#include "vehicles/KWControllableCar.h"

#include <OISKeyboard.h>
#include <OISMouse.h>
#include <OgreVector.h>

class GameState;

class KWPlayerCar : public KWControllableCar
{
public:
    // Within this distance of the middle a centred wheel stays centred.
    static constexpr float MouseDeadZone = 0.05f;
    // Below this the steering counts as centred.
    static constexpr float CentredSteering = 0.02f;

    KWPlayerCar();
    ~KWPlayerCar() override;

    using KWControllableCar::initModel;
    // As a driven car that is no computer's; the last argument says whether it
    // drives the race camera. Its body and wheels cast shadows when the player's
    // "shadows" option is on.
    bool initModel(lua_State* lua, const GameState& state, Ogre::SceneManager* sceneManager, Ogre::SceneNode* parent,
                   ModelsPool* pool, Physics* world, const std::string& characterName, InitialVehicleSetup& setup,
                   bool drivesCamera) override;

    // Steering keys, throttle, brake, hand brake and gears, each tested on its
    // own in that order, so a key bound to several actions does them all. Input
    // for a car outside a race is ignored.
    // Virtual because the shell's input routing calls them: it sits below the
    // car code and reaches it through the table, never by linking it.
    virtual void keyDown(OIS::KeyCode key, const GameState& state);
    virtual void keyUp(OIS::KeyCode key, const GameState& state);
    virtual void mousePressed(OIS::MouseButtonID button, const GameState& state);
    virtual void mouseReleased(OIS::MouseButtonID button, const GameState& state);
    // Mouse steering: the left edge of the window steers fully left, the right
    // edge fully right. A window without width (minimised) keeps the steering.
    virtual void mouseMoved(const Ogre::Vector2& position, float windowWidth);

private:
    template <typename Bound>
    void buttonActions(const Bound& bound, bool pressed);
};
