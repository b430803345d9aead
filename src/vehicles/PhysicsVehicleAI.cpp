/*
 * Connects the simulated car to its computer driver. The constructor marks the car as
 * computer-controlled and keeps the driver. Each step hands that driver the state, the car, its
 * set-up and the world's started-step count, or 0 without a world. The scale hooks return the
 * driver's speed, throttle and traction scales, or 1 when there is no driver.
 */
#include "vehicles/PhysicsVehicleAI.h"

#include "vehicles/KWAICar.h"
#include "vehicles/Physics.h"

#include <cmath>

PhysicsVehicleAI::PhysicsVehicleAI(Physics* world, StaticMeshProcesser* processer, InitialVehicleSetup& setup,
                                   Ogre::SceneNode** wheelNodes, Ogre::SceneNode* carNode, InputType inputType,
                                   KWAICar* aiCar)
    : PhysicsVehicle(world, processer, setup, wheelNodes, carNode, inputType)
{
    // With ControllerComputer, adjustSteering skips the keyboard ramp and calls doAdjustAISteering
    // instead of the set-up's steering curve.
    mControllerKind = ControllerComputer;
    mAICar = aiCar;
}

void PhysicsVehicleAI::doAIStep(const GameState& state)
{
    if(mAICar)
        mAICar->performAICorrection(state, this, *mSetup, mPhysics ? mPhysics->getStartedSteps() : 0);
}

float PhysicsVehicleAI::doAdjustAISteering(float steering)
{
    // The driver's full lock is 0.95.
    return static_cast<float>(std::pow(static_cast<double>(steering) * 1.0526316, 1.2));
}

float PhysicsVehicleAI::doGetVelocityScale()
{
    return mAICar ? mAICar->getVelocityScale() : 1.0f;
}

float PhysicsVehicleAI::doGetThrottleScale()
{
    return mAICar ? mAICar->getThrottleScale() : 1.0f;
}

float PhysicsVehicleAI::doGetTractionScale()
{
    return mAICar ? mAICar->getTractionScale() : 1.0f;
}
