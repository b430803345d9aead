// The race hotkeys: weapons, nitro, the dropped camera, and the eight stunt
// cheats, switches on the player's simulated car of which at most one is on.
// Most cheats spoil the player's lap times for the rest of the race.
#include "app/BaseApp.h"

#include "app/GameModeSwitcher.h"
#include "app/InputHandler.h"
#include "vehicles/CameraMan.h"
#include "vehicles/InitialVehicleSetup.h"
#include "vehicles/KWPlayerCar.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreCamera.h>

namespace
{
    // The vertical scale that sticky puts on the suspension's traction; disableAllCheats sets it
    // back to 1.
    constexpr float StickyFactor = 1.5f;
    // The suspension travel hover sets; the car's own travel is kept in mSavedMaxTravel and put
    // back by disableAllCheats.
    constexpr float HoverMaxTravel = 6.0f;
}

// Weapons fire in a single or networked race, and only once the start signal has been given.
void BaseApp::createBurnByPlayer()
{
    const int mode = currentMode();
    if((mode == RaceSingle || mode == RaceMultiplayer) && mGameState.mRaceStarted)
        mGameModeSwitcher->createBurnByPlayer();
}

void BaseApp::createBombByPlayer()
{
    const int mode = currentMode();
    if((mode == RaceSingle || mode == RaceMultiplayer) && mGameState.mRaceStarted)
        mGameModeSwitcher->createBombByPlayer();
}

// Puts every cheat flag and both altered setup values back, then tells the switcher that no cheat
// is on. Each cheat and the nitro press call this first, so at most one cheat is ever on.
void BaseApp::disableAllCheats()
{
    if(PhysicsVehicle* vehicle = mGameState.getPlayerCar().getPhysicsVehicle())
    {
        InitialVehicleSetup* setup = vehicle->getVehicleSetup();
        vehicle->mCheatSticky = false;
        if(setup)
            setup->mSuspensionTraction.setYScale(1.0f);
        vehicle->mCheatSpider = false;
        vehicle->mCheatICBM = false;
        vehicle->mCheatApollo = false;
        vehicle->mCheatLunar = false;
        vehicle->mCheatJump = false;
        if(setup)
            setup->mMaxTravel = vehicle->mSavedMaxTravel;
        vehicle->mCheatHover = false;
        vehicle->mCheatGlider = false;
    }
    // The switcher is checked here because this public method can run before one is set;
    // toggleCheat relies on it without a check.
    if(mGameModeSwitcher)
        mGameModeSwitcher->cheatByPlayer(false, InputKeyMappingNone);
}

void BaseApp::enableNitro()
{
    const int mode = currentMode();
    if(!((mode == RaceSingle || mode == RaceMultiplayer) && mGameState.mRaceStarted))
        return;
    // Even when nitro is already used, the press still switches the stunt cheats off.
    disableAllCheats();
    PhysicsVehicle* vehicle = mGameState.getPlayerCar().getPhysicsVehicle();
    if(vehicle && !vehicle->mNitro)
    {
        // Once per race car; later presses only switch the stunt cheats off.
        mGameState.mCheatUsed = true;
        vehicle->mNitro = true;
        mGameModeSwitcher->nitroByPlayer();
    }
}

// Flips whether the camera follows the car. Not in cockpit view, and not after the finish.
void BaseApp::dropCamera()
{
    const int mode = currentMode();
    const CameraMan* camera = mInputHandler ? mInputHandler->getCameraMan() : nullptr;
    if((mode == RaceSingle || mode == RaceMultiplayer) && mGameState.mRaceStarted && camera &&
       camera->getCameraPositionType() != CameraCockpit && !mGameState.mRaceFinished)
    {
        KWPlayerCar& car = mGameState.getPlayerCar();
        car.mCameraAttached = !car.mCameraAttached;
    }
}

// Pressing the key of the cheat that is on turns everything off. Pressing another key switches off
// whatever was on and then turns the new one on alone.
template <typename Switch>
void BaseApp::toggleCheat(bool& flag, bool spoilsLaps, int cheat, Switch switchOn)
{
    if(flag)
    {
        disableAllCheats();
        return;
    }
    // This must run before switchOn: it restores the setup values the previous cheat changed. For
    // example, hover on (travel 6, saved 2) then sticky: travel goes back to 2 first, then
    // traction is scaled by 1.5.
    disableAllCheats();
    if(spoilsLaps)
        mGameState.mCheatUsed = true;
    flag = true;
    switchOn();
    // Each cheat id must also be a value of InputKeyMapping for this cast.
    mGameModeSwitcher->cheatByPlayer(true, static_cast<InputKeyMapping>(cheat));
}

namespace
{
    // The stunt cheats act only in a single race after the start signal, and
    // only on a car that is being simulated.
    PhysicsVehicle* cheatVehicle(int mode, GameState& state)
    {
        if(mode != RaceSingle || !state.mRaceStarted)
            return nullptr;
        return state.getPlayerCar().getPhysicsVehicle();
    }
}

void BaseApp::enableSticky()
{
    if(PhysicsVehicle* v = cheatVehicle(currentMode(), mGameState))
        toggleCheat(v->mCheatSticky, true, CheatSticky, [v] {
            if(InitialVehicleSetup* setup = v->getVehicleSetup())
                setup->mSuspensionTraction.setYScale(StickyFactor);
        });
}

void BaseApp::enableSpider()
{
    if(PhysicsVehicle* v = cheatVehicle(currentMode(), mGameState))
        toggleCheat(v->mCheatSpider, false, CheatSpider, [] {});
}

void BaseApp::enableICBM()
{
    if(PhysicsVehicle* v = cheatVehicle(currentMode(), mGameState))
        toggleCheat(v->mCheatICBM, true, CheatICBM, [] {});
}

void BaseApp::enableApollo()
{
    // mApolloSteps starts again at 1 each time the cheat is switched on.
    if(PhysicsVehicle* v = cheatVehicle(currentMode(), mGameState))
        toggleCheat(v->mCheatApollo, true, CheatApollo, [v] { v->mApolloSteps = 1; });
}

void BaseApp::enableLunar()
{
    if(PhysicsVehicle* v = cheatVehicle(currentMode(), mGameState))
        toggleCheat(v->mCheatLunar, false, CheatLunar, [] {});
}

void BaseApp::enableJump()
{
    // When the vehicle calls mJumpDone, every cheat goes off, so the jump cheat ends on its own.
    if(PhysicsVehicle* v = cheatVehicle(currentMode(), mGameState))
        toggleCheat(v->mCheatJump, true, CheatJump, [this, v] { v->mJumpDone = [this] { disableAllCheats(); }; });
}

void BaseApp::enableHover()
{
    if(PhysicsVehicle* v = cheatVehicle(currentMode(), mGameState))
        toggleCheat(v->mCheatHover, true, CheatHover, [v] {
            if(InitialVehicleSetup* setup = v->getVehicleSetup())
            {
                // The value is saved after disableAllCheats has restored the travel, so it is the
                // car's own travel and not the hover value.
                v->mSavedMaxTravel = setup->mMaxTravel;
                setup->mMaxTravel = HoverMaxTravel;
            }
        });
}

void BaseApp::enableGlider()
{
    if(PhysicsVehicle* v = cheatVehicle(currentMode(), mGameState))
        toggleCheat(v->mCheatGlider, true, CheatGlider, [] {});
}

void BaseApp::restartRace()
{
    // Only a single race can be restarted.
    if(currentMode() == RaceSingle)
        mGameModeSwitcher->restartRace();
}

void BaseApp::switchRenderType()
{
    const int mode = currentMode();
    CameraMan* cameraMan = mInputHandler ? mInputHandler->getCameraMan() : nullptr;
    // The range test assumes the race modes from RaceSingle to RaceTimeTrial are numbered one
    // after another.
    if(mode < RaceSingle || mode > RaceTimeTrial || !cameraMan || !cameraMan->getCamera())
        return;
    Ogre::Camera* camera = cameraMan->getCamera();
    // Cycles solid, wireframe, points; any other polygon mode goes back to solid.
    switch(camera->getPolygonMode())
    {
    case Ogre::PM_SOLID: camera->setPolygonMode(Ogre::PM_WIREFRAME); break;
    case Ogre::PM_WIREFRAME: camera->setPolygonMode(Ogre::PM_POINTS); break;
    default: camera->setPolygonMode(Ogre::PM_SOLID); break;
    }
}

void BaseApp::tabPressed()
{
    // Tab goes to the switcher only once its mode is ready.
    if(isModeReady())
        mGameModeSwitcher->tabPressed();
}
