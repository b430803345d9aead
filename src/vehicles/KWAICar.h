// A computer car: a driven car steered by its own AI driver. The game state owns
// eleven, one per grid slot, for the whole run. The menus give it its AI slot
// number; the AI path reader then hands it the path data of that slot.
#pragma once

#include "formats/AIWhole.h"
#include "vehicles/KWControllableCar.h"

#include <cstdint>

namespace Ogre
{
    class SceneManager;
}

class GameState;
class InitialVehicleSetup;
class PhysicsVehicleAI;

class KWAICar : public KWControllableCar
{
public:
    KWAICar();
    ~KWAICar() override;

    // Keeps a copy of the slot's path data for the driver; the caller may drop its
    // own. Virtual because the AI path reader, below the car code, calls it.
    virtual void setAIData(const AIWhole& data, Ogre::SceneManager* sceneManager, bool debug);
    const AIWhole& getAIData() const { return mAIData; }

    // Once a physics step, before the car moves: the driver sets its inputs.
    // startedSteps counts the steps since the start signal.
    void performAICorrection(const GameState& state, PhysicsVehicleAI* vehicle, InitialVehicleSetup& setup,
                             int startedSteps);
    // How the driver scales its car's speed, throttle and traction (1: as the files say).
    float getVelocityScale() const { return mVelocityScale; }
    float getThrottleScale() const { return mThrottleScale; }
    float getTractionScale() const { return mTractionScale; }

    // Which of the track's twelve AI slots (0 to 11) drives this car.
    uint32_t getSlotIndex() const { return mSlotIndex; }
    void setSlotIndex(uint32_t slot) { mSlotIndex = slot; }

private:
    AIWhole mAIData;
    uint32_t mSlotIndex = 0;
    float mVelocityScale = 1.0f;
    float mThrottleScale = 1.0f;
    float mTractionScale = 1.0f;
};
