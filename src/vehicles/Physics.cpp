/*
 * Keeps the race's cars as (car, simulated car) pairs and drives them in fixed steps. timeStep
 * turns the elapsed milliseconds into a target step and calls internalTimeStep until mLastStep
 * reaches it. timeStepOnce runs one step whatever the clock says. Each step calls the before hooks
 * first. Unless the game is paused, it then moves every car and its camera, either runs the
 * car-to-car passes or holds the cars on the grid, and tells the listeners about each car. The
 * after hooks run last.
 */
#include "vehicles/Physics.h"

#include "state/GameState.h"
#include "state/PausedTimer.h"
#include "vehicles/KWAICar.h"
#include "vehicles/PhysicsVehicle.h"
#include "vehicles/PhysicsVehicleAI.h"

#include <algorithm>

Physics::Physics(StaticMeshProcesser* processer, MillisecondClock* clock)
    : mClock(clock), mStaticMeshProcesser(processer)
{
    // The world's clock starts now.
    if(mClock)
        mClockStart = mClock->getMilliseconds();
    mTimer.reset();
    // Room for a full grid, so registering cars and listeners during loading is cheap.
    mVehicles.reserve(24);
    mListeners.reserve(32);
}

Physics::~Physics() = default;

PhysicsVehicle* Physics::addVehicle(InitialVehicleSetup& setup, KWBaseVehicle* car, Ogre::SceneNode** wheelNodes,
                                    Ogre::SceneNode* carNode, InputType inputType, bool isComputer)
{
    if(getVehicle(car))
        return nullptr;
    std::shared_ptr<PhysicsVehicle> vehicle;
    // Computer cars are built with keyboard input, whatever inputType says.
    if(isComputer)
    {
        // A computer car of a networked race is no KWAICar: it has no driver here.
        vehicle = std::make_shared<PhysicsVehicleAI>(this, mStaticMeshProcesser, setup, wheelNodes, carNode,
                                                     InputType_Keyboard, dynamic_cast<KWAICar*>(car));
    }
    else
        vehicle = std::make_shared<PhysicsVehicle>(this, mStaticMeshProcesser, setup, wheelNodes, carNode, inputType);
    // Appending keeps registration order, which every loop of a step follows; the caller gets a
    // raw pointer into the shared entry.
    mVehicles.emplace_back(car, vehicle);
    return vehicle.get();
}

void Physics::removeVehicle(KWBaseVehicle* car)
{
    const auto found = std::find_if(mVehicles.begin(), mVehicles.end(), [car](const auto& entry) { return entry.first == car; });
    if(found != mVehicles.end())
        mVehicles.erase(found);
}

PhysicsVehicle* Physics::getVehicle(KWBaseVehicle* car) const
{
    for(const auto& entry : mVehicles)
        if(entry.first == car)
            return entry.second.get();
    return nullptr;
}

void Physics::addListener(PhysicsListener* listener)
{
    mListeners.push_back(listener);
}

void Physics::removeListener(PhysicsListener* listener)
{
    const auto found = std::find(mListeners.begin(), mListeners.end(), listener);
    if(found != mListeners.end())
        mListeners.erase(found);
}

uint32_t Physics::elapsedMilliseconds()
{
    // This is unsigned subtraction, so a clock counter that wraps past its maximum still gives the
    // right difference.
    if(mClock)
        return mClock->getMilliseconds() - mClockStart;
    return static_cast<uint32_t>(mTimer.getMilliseconds());
}

void Physics::timeStep(GameState& state)
{
    // Whole steps only, counted exactly: step n is due once n / 60 s have passed.
    const uint64_t t = elapsedMilliseconds();
    // Example: at 1000 ms the target is 60000 / 1000 + 1 = 61. At 0 ms it is 1, so the first call,
    // from mLastStep = -1, runs steps -1 and 0.
    mTargetStep = static_cast<int>(t * StepsPerSecond / 1000 + 1);
    // When more than MaxStepsPerCall steps are due, or the target fell below mLastStep, exactly
    // MaxStepsPerCall steps run. From -1 at 1000 ms, mLastStep becomes 46 and steps 46 to 60 run.
    if(mTargetStep - mLastStep > MaxStepsPerCall || mTargetStep < mLastStep)
        mLastStep = mTargetStep - MaxStepsPerCall;
    while(mLastStep < mTargetStep)
    {
        internalTimeStep(state);
        ++mLastStep;
    }
}

void Physics::timeStepOnce(GameState& state)
{
    internalTimeStep(state);
    ++mLastStep;
}

void Physics::internalTimeStep(GameState& state)
{
    for(PhysicsListener* listener : mListeners)
        listener->timeStepBefore(this);

    if(!state.isGamePaused())
    {
        for(const auto& [car, vehicle] : mVehicles)
        {
            vehicle->timeStep(state);
            car->processCamera(state);
        }
        const bool started = state.mRaceStarted;
        if(started)
        {
            // Every car's car-to-car pass finishes before any car's impulse weighting in the next
            // loop.
            for(const auto& entry : mVehicles)
                processCarsCollisions(entry.second.get());
        }
        for(const auto& entry : mVehicles)
        {
            PhysicsVehicle* vehicle = entry.second.get();
            if(started)
                processCollisionsImpulseWeighter(vehicle);
            else
            {
                // Held on the grid: the suspension settles, the car stays put.
                if(vehicle->getControllerKind() == PhysicsVehicle::ControllerComputer)
                    vehicle->getEngine().mRevs = GridRevs;
                // Zeroed on every waiting step, so no impulse gathered before the start outlasts
                // the step.
                vehicle->zeroImpulses();
            }
        }
        if(started)
        {
            for(const auto& entry : mVehicles)
                for(PhysicsListener* listener : mListeners)
                    listener->timeStepForVehicle(entry.second.get(), mVehicles);
            // Counts only started, unpaused steps; paused and grid steps leave it alone.
            ++mStartedSteps;
        }
    }

    // Reverse order, so the listener registered first is told last.
    for(auto listener = mListeners.rbegin(); listener != mListeners.rend(); ++listener)
        (*listener)->timeStepAfter(this);
}
