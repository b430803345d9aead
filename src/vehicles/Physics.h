// The physics world of one race: owns one simulated car per registered car,
// tells its listeners about every step, holds the car-to-car response curves
// and turns wall-clock time into fixed steps of 1/60 s, at most 15 a call (a
// long frame drops older steps rather than making the next frame longer). The
// race mode owns it; everything runs on the main thread and a step allocates
// nothing. Cars are stepped in registration order, so the same inputs give the
// same race.
#pragma once

#include "state/InputType.h"
#include "state/KWSpline.h"
#include "vehicles/PhysicsListener.h"

#include <OgreTimer.h>

#include <cstdint>

namespace Ogre
{
    class SceneNode;
}

class GameState;
class InitialVehicleSetup;
class MillisecondClock;
class StaticMeshProcesser;

class Physics
{
public:
    static constexpr int StepsPerSecond = 60;
    static constexpr int MaxStepsPerCall = 15;
    // A computer car's engine idles here while the cars wait for the start.
    static constexpr float GridRevs = 8000.0f;

    // processer: the track (not owned; null for a world without one). clock: the
    // time source, not owned and outliving the world; null uses the engine's timer.
    explicit Physics(StaticMeshProcesser* processer, MillisecondClock* clock = nullptr);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // Null, changing nothing, when the car is already registered. The set-up is
    // the car's live record and must outlive its simulated car.
    PhysicsVehicle* addVehicle(InitialVehicleSetup& setup, KWBaseVehicle* car, Ogre::SceneNode** wheelNodes,
                               Ogre::SceneNode* carNode, InputType inputType, bool isComputer);
    void removeVehicle(KWBaseVehicle* car);
    PhysicsVehicle* getVehicle(KWBaseVehicle* car) const;
    const PhysicsVehicles& getVehicles() const { return mVehicles; }

    // A listener registered twice is told twice; removal takes the first entry.
    void addListener(PhysicsListener* listener);
    void removeListener(PhysicsListener* listener);

    // Runs the steps that are due by the clock.
    void timeStep(GameState& state);
    // Runs one fixed step now, whatever the clock says (headless races and tools).
    void timeStepOnce(GameState& state);

    // The car-to-car passes of one step: push one car out of the others, and its slipstream.
    void processCarsCollisions(PhysicsVehicle* vehicle);
    void processCollisionsImpulseWeighter(PhysicsVehicle* vehicle);

    int getLastStep() const { return mLastStep; }
    int getTargetStep() const { return mTargetStep; }
    // Steps run while the race was on and not paused; the computer drivers count with it.
    int getStartedSteps() const { return mStartedSteps; }
    StaticMeshProcesser* getStaticMeshProcesser() const { return mStaticMeshProcesser; }

    // Filled by the cars from their files; the car prepared last decides.
    KWSpline mCollisionDD;
    KWSpline mCollisionVV;
    KWSpline mCollisionDDV;
    KWSpline mCollisionVDV;

private:
    uint32_t elapsedMilliseconds();
    void internalTimeStep(GameState& state);

    Ogre::Timer mTimer;
    MillisecondClock* mClock;
    uint32_t mClockStart = 0;
    int mLastStep = -1;
    int mTargetStep = 0;
    int mStartedSteps = 0;
    StaticMeshProcesser* mStaticMeshProcesser;
    PhysicsVehicles mVehicles;
    std::vector<PhysicsListener*> mListeners;
};
