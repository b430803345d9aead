/*
 * Forwards a computer car's model set-up and per-step driving to its AI driver object, building
 * the model through the driven-car path with drivesCamera passed on unchanged.
 */
#include "vehicles/KWAICar.h"

#include "vehicles/PhysicsVehicleAI.h"

KWAICar::KWAICar()
{
    // Registered with a world, it always gets a computer's simulated car.
    mIsComputer = true;
}

KWAICar::~KWAICar() = default;

bool KWAICar::initModel(lua_State* lua, const GameState& state, Ogre::SceneManager* sceneManager,
                        Ogre::SceneNode* parent, ModelsPool* pool, Physics* world, const std::string& characterName,
                        InitialVehicleSetup& setup, bool drivesCamera)
{
    return KWControllableCar::initModel(lua, state, sceneManager, parent, pool, world, characterName, setup,
                                        drivesCamera, true);
}

void KWAICar::setAIData(const AIWhole& data, Ogre::SceneManager* sceneManager, bool flag)
{
    mAIUtils.setAIData(data, sceneManager, flag);
}

void KWAICar::performAICorrection(const GameState& state, PhysicsVehicleAI* vehicle, const InitialVehicleSetup& setup,
                                  int startedSteps)
{
    // The driver is handed this car as well as the simulated car, and takes the arguments in a
    // different order than this method does.
    mAIUtils.performAICorrection(this, vehicle, state, setup, startedSteps);
}
