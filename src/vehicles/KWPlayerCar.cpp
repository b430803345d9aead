/*
 * Turns the bound keys, mouse buttons and mouse position into the simulated car's controls. Each
 * button handler wraps its key or button in a test of the game state's bindings and passes it,
 * with a pressed flag, to one shared routine. That routine sets the steering keys and pedals, and
 * the throttle and brake flags the wheel particles read. initModel builds the car as no
 * computer's, then applies the shadow option to its entities.
 */
#include "vehicles/KWPlayerCar.h"

#include "state/GameState.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreEntity.h>

#include <cmath>

KWPlayerCar::KWPlayerCar() = default;

KWPlayerCar::~KWPlayerCar() = default;

bool KWPlayerCar::initModel(lua_State* lua, const GameState& state, Ogre::SceneManager* sceneManager,
                            Ogre::SceneNode* parent, ModelsPool* pool, Physics* world,
                            const std::string& characterName, InitialVehicleSetup& setup, bool drivesCamera)
{
    if(!KWControllableCar::initModel(lua, state, sceneManager, parent, pool, world, characterName, setup,
                                     drivesCamera, false))
        return false;
    for(Ogre::Entity* entity : mEntities)
        entity->setCastShadows(state.mShadows);
    return true;
}

template <typename Bound>
void KWPlayerCar::buttonActions(const Bound& bound, bool pressed)
{
    // The simulated car the world registered for this car; null once cleared.
    PhysicsVehicle* vehicle = mVehicle;
    if(!vehicle)
        return;
    const float pedal = pressed ? 1.0f : 0.0f;
    // Each steering key sets only its own side and keeps the other side's held state, so releasing
    // one of two held keys leaves the other steering.
    if(bound(TurnLeft))
        vehicle->setSteerKeys(pressed, vehicle->isSteerRightHeld());
    if(bound(TurnRight))
        vehicle->setSteerKeys(vehicle->isSteerLeftHeld(), pressed);
    if(bound(Accelerate))
    {
        mIsAcc = pressed;
        vehicle->setAcceleration(pedal);
    }
    // Releasing either brake clears the flag, even while the other is held.
    if(bound(Brake))
    {
        vehicle->setBreaks(pedal);
        mIsBrake = pressed;
    }
    if(bound(HandBrake))
    {
        vehicle->setHandBrake(pedal);
        mIsBrake = pressed;
    }
    // Gears shift on presses only, so releasing the key does not shift again.
    if(pressed && bound(GearUp))
        vehicle->gearUp();
    if(pressed && bound(GearDown))
        vehicle->gearDown();
}

void KWPlayerCar::keyDown(OIS::KeyCode key, const GameState& state)
{
    buttonActions([&](InputKeyMapping action) { return state.checkKeyCode(key, action); }, true);
}

void KWPlayerCar::keyUp(OIS::KeyCode key, const GameState& state)
{
    buttonActions([&](InputKeyMapping action) { return state.checkKeyCode(key, action); }, false);
}

void KWPlayerCar::mousePressed(OIS::MouseButtonID button, const GameState& state)
{
    buttonActions([&](InputKeyMapping action) { return state.checkKeyCode(button, action); }, true);
}

void KWPlayerCar::mouseReleased(OIS::MouseButtonID button, const GameState& state)
{
    buttonActions([&](InputKeyMapping action) { return state.checkKeyCode(button, action); }, false);
}

void KWPlayerCar::mouseMoved(const Ogre::Vector2& position, float windowWidth)
{
    if(!mVehicle || !(windowWidth > 0.0f))
        return;
    const float half = windowWidth / 2.0f;
    // In an 800-wide window, half is 400: x = 0 gives 1 (fully left), x = 400 gives 0 and x = 800
    // gives -1.
    const float target = (half - position.x) / half;
    if(!std::isfinite(target))
        return;
    const float steering = mVehicle->getSteering();
    // From steering 0.01, a target of 0.04 differs by 0.03, below the dead zone, so the wheel is
    // set to 0; a target of 0.1 is taken as it is.
    if(std::fabs(steering) < CentredSteering && std::fabs(steering - target) < MouseDeadZone)
        mVehicle->setSteering(0.0f);
    else
        mVehicle->setSteering(target);
}
