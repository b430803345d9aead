#include "vehicles/KWAICar.h"

KWAICar::KWAICar() = default;

KWAICar::~KWAICar() = default;

void KWAICar::setAIData(const AIWhole& data, Ogre::SceneManager*, bool)
{
    mAIData = data;
}

void KWAICar::performAICorrection(const GameState&, PhysicsVehicleAI*, InitialVehicleSetup&, int)
{
    // The driver that reads the path data comes with the computer cars' AI.
}
