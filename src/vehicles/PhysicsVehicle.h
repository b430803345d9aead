// One simulated car of the physics world. For now only the stunt-cheat and
// nitro state that the application's hotkeys switch; the simulation itself
// (wheels, body, engine, contacts) grows here with the vehicle code.
#pragma once

#include <functional>

class InitialVehicleSetup;

class PhysicsVehicle
{
public:
    // The set-up the simulated car reads and the cheats change (not owned).
    explicit PhysicsVehicle(InitialVehicleSetup* setup);

    InitialVehicleSetup* getVehicleSetup() const { return mSetup; }

    bool mNitro = false;
    unsigned int mNitroSteps = 0;
    bool mCheatSticky = false;
    bool mCheatSpider = false;
    bool mCheatICBM = false;
    bool mCheatApollo = false;
    int mApolloSteps = 0;
    bool mCheatLunar = false;
    bool mCheatJump = false;
    // Called when the jump has happened; the application stores "all cheats off" here.
    std::function<void()> mJumpDone;
    bool mCheatHover = false;
    float mSavedMaxTravel = 0.0f;
    bool mCheatGlider = false;

private:
    InitialVehicleSetup* mSetup;
};
