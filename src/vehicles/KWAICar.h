// A computer car: a driven car steered by its own AI driver. The game state owns
// eleven, one per grid slot, for the whole run. The menus give it its AI slot
// number; the AI path reader then hands it the path data of that slot, and its
// simulated car asks it for the inputs once every physics step.
#pragma once

#include "vehicles/AIUtils.h"
#include "vehicles/KWControllableCar.h"

#include <cstdint>

namespace Ogre
{
    class SceneManager;
}

class GameState;
class InitialVehicleSetup;
class PhysicsVehicleAI;
struct AIWhole;

class KWAICar : public KWControllableCar
{
public:
    KWAICar();
    ~KWAICar() override;

    using KWControllableCar::initModel;
    // As a computer's driven car; the last argument says whether it drives the
    // race camera (a race set up to follow a computer car).
    bool initModel(lua_State* lua, const GameState& state, Ogre::SceneManager* sceneManager, Ogre::SceneNode* parent,
                   ModelsPool* pool, Physics* world, const std::string& characterName, InitialVehicleSetup& setup,
                   bool drivesCamera) override;

    // The driver copies the slot's path data; the caller may drop its own. Data
    // the driver cannot run leaves the car standing (one critical line).
    // Virtual because the AI path reader, below the car code, calls it.
    virtual void setAIData(const AIWhole& data, Ogre::SceneManager* sceneManager, bool flag);
    // Once a physics step, before the car moves: the driver sets its inputs.
    // startedSteps counts the steps run since the start signal.
    void performAICorrection(const GameState& state, PhysicsVehicleAI* vehicle, const InitialVehicleSetup& setup,
                             int startedSteps);
    // How the driver scales its car's speed, throttle and traction (1: as the files say).
    float getVelocityScale() const { return mAIUtils.mVelocityScale; }
    float getThrottleScale() const { return mAIUtils.mThrottleScale; }
    float getTractionScale() const { return mAIUtils.mTractionScale; }

    const AIUtils& getAIUtils() const { return mAIUtils; }
    AIUtils& getAIUtils() { return mAIUtils; }

    // Which of the track's twelve AI slots (0 to 11) drives this car.
    uint32_t getSlotIndex() const { return mSlotIndex; }
    void setSlotIndex(uint32_t slot) { mSlotIndex = slot; }

private:
    AIUtils mAIUtils;
    uint32_t mSlotIndex = 0;
};
