#include "vehicles/KWAICar.h"

#include "vehicles/PhysicsVehicleAI.h"

KWAICar::KWAICar()
{
    // Registered with a world, it always gets a computer's simulated car.
    mIsComputer = true;
}

KWAICar::~KWAICar() = default;

void KWAICar::setAIData(const AIWhole& data, Ogre::SceneManager* sceneManager, bool flag)
{
    mAIUtils.setAIData(data, sceneManager, flag);
}

void KWAICar::performAICorrection(const GameState& state, PhysicsVehicleAI* vehicle, const InitialVehicleSetup& setup,
                                  int startedSteps)
{
    mAIUtils.performAICorrection(this, vehicle, state, setup, startedSteps);
}
