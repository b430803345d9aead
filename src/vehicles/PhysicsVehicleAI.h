// The simulated car of a computer car: each step it lets the car's AI driver set
// the inputs, and it scales speed, throttle and traction and shapes the steering
// for that driver. Created by the physics world for cars registered as computer cars.
#pragma once

#include "vehicles/PhysicsVehicle.h"

class KWAICar;

class PhysicsVehicleAI : public PhysicsVehicle
{
public:
    // aiCar may be null (no driver: the car takes no inputs and no scales).
    PhysicsVehicleAI(Physics* world, StaticMeshProcesser* processer, InitialVehicleSetup& setup,
                     Ogre::SceneNode** wheelNodes, Ogre::SceneNode* carNode, InputType inputType, KWAICar* aiCar);

protected:
    void doAIStep(const GameState& state) override;
    float doAdjustAISteering(float steering) override;
    float doGetVelocityScale() override;
    float doGetThrottleScale() override;
    float doGetTractionScale() override;
};
