/*
 * Checks a computer car's path data, copies it into fixed slot arrays and a driving line in the
 * physics frame, and each step turns the slot network's outputs into steering, throttle and brake.
 * setAIData must run first: it resets everything, and only data that refusal accepts makes the
 * driver usable. performAICorrection finds the nearest line point once, lets calcFeatures fill the
 * feature slots, evaluates the later slots through mulSlotMatrix and limits the outputs in
 * adjustInferenceResults. A slot's output sits in its element 0 and reaches other slots through
 * their link indices.
 */
#include "vehicles/AIUtils.h"

#include "formats/AIWhole.h"
#include "state/GameLog.h"
#include "state/GameState.h"
#include "state/GeometryHelpers.h"
#include "vehicles/InitialVehicleSetup.h"
#include "vehicles/KWAICar.h"
#include "vehicles/PhysicsVehicle.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    // The mineshaft's drop: the line points where the driver must not lift.
    constexpr int32_t MineshaftFullThrottleFirst = 47;
    // Inclusive range, compared with mSplineIndex.
    constexpr int32_t MineshaftFullThrottleLast = 50;
    // The speedway start: the steering opens up over the first second.
    constexpr int SpeedwaySteeringSteps = 59;
    // After 30 steps the limit is 30 × 0.015865 = 0.476; at step 59 it is 0.936, still under
    // SteeringLimit.
    constexpr float SpeedwaySteeringPerStep = 0.015865f;
    constexpr float SteeringLimit = 0.95f;
}

// Assigning a fresh object resets every member to its default, the spline search state included.
void AIUtils::clear()
{
    *this = AIUtils();
}

// Returns the first problem found, as a phrase that completes the log sentence in setAIData, or an
// empty string when the data can be driven. The checks cover what setAIData and mulSlotMatrix
// index without bounds checks: the sizes of slots, tables and links, and the link targets.
std::string AIUtils::refusal(const AIWhole& data)
{
    const size_t n = data.mSlots.size();
    if(data.mPoints.empty())
        return "has no driving line";
    if(n < FirstHiddenSlot)
        return "has " + std::to_string(n) + " network slots, fewer than " + std::to_string(FirstHiddenSlot);
    for(const std::vector<float>& slot : data.mSlots)
        if(slot.size() != SlotSize)
            return "has a network slot of " + std::to_string(slot.size()) + " values";
    if(data.mTables.empty())
        return "has no activation table";
    for(const std::vector<float>& table : data.mTables)
        if(table.size() != TableSize)
            return "has an activation table of " + std::to_string(table.size()) + " values";
    if(data.mLinks.size() != n)
        return "links " + std::to_string(data.mLinks.size()) + " of its " + std::to_string(n) + " slots";
    for(size_t i = 0; i < n; ++i)
    {
        const std::vector<uint32_t>& link = data.mLinks[i];
        if(link.size() != LinkSize)
            return "has " + std::to_string(link.size()) + " links for slot " + std::to_string(i);
        // The feature slots' links are stored but never followed.
        if(i < FeatureCount)
            continue;
        // All but the last link name source slots and must be below the slot count; the last link
        // names an activation table.
        for(size_t k = 0; k + 1 < LinkSize; ++k)
            if(link[k] >= n)
                return "links slot " + std::to_string(i) + " to slot " + std::to_string(link[k]) + " of " +
                       std::to_string(n);
        if(link[LinkSize - 1] >= data.mTables.size())
            return "gives slot " + std::to_string(i) + " the activation table " +
                   std::to_string(link[LinkSize - 1]) + " of " + std::to_string(data.mTables.size());
    }
    for(const AIData& point : data.mPoints)
        if(!isFinite(point.mPosition) || !isFinite(point.mDirection) || !isFinite(point.mWeights))
            return "has a driving-line point that is not a number";
    for(float value : data.mDriverParameters)
        if(!std::isfinite(value))
            return "has a driver parameter that is not a number";
    return std::string();
}

void AIUtils::setAIData(const AIWhole& data, Ogre::SceneManager*, bool)
{
    // Clearing first means refused data leaves a default driver, never the previous data.
    clear();
    const std::string why = refusal(data);
    if(!why.empty())
    {
        // The car then stands on the grid for the whole race.
        logCritical("AIUtils::setAIData", "the computer car's path data " + why + "; the car is not driven");
        return;
    }

    // refusal has fixed every source slot at SlotSize values and every table at TableSize, so each
    // copy fills its destination exactly.
    mSlots.resize(data.mSlots.size());
    for(size_t i = 0; i < mSlots.size(); ++i)
        std::copy(data.mSlots[i].begin(), data.mSlots[i].end(), mSlots[i].begin());
    mActivationTables.resize(data.mTables.size());
    for(size_t i = 0; i < mActivationTables.size(); ++i)
        std::copy(data.mTables[i].begin(), data.mTables[i].end(), mActivationTables[i].begin());
    // Only the first of the three values is used by the code here; the other two are kept.
    mNeighbourExponent = data.mValues.x;
    mUnusedValues = {data.mValues.y, data.mValues.z};
    mSlotInputs.resize(data.mLinks.size());
    for(size_t i = 0; i < mSlotInputs.size(); ++i)
        for(size_t k = 0; k < LinkSize; ++k)
            mSlotInputs[i][k] = static_cast<int32_t>(data.mLinks[i][k]);

    // The path data is in scene coordinates; the driver compares in the physics
    // frame, so every triple of every point has its z negated.
    mSpline.resize(data.mPoints.size());
    for(size_t i = 0; i < mSpline.size(); ++i)
    {
        const AIData& from = data.mPoints[i];
        SplinePoint& to = mSpline[i];
        to.position = Ogre::Vector3(from.mPosition.x, from.mPosition.y, -from.mPosition.z);
        to.direction = Ogre::Vector3(from.mDirection.x, from.mDirection.y, -from.mDirection.z);
        to.weightNear = from.mWeights.x;
        to.weightFar = from.mWeights.y;
        // The third weight is stored negated, like the z of the triples.
        to.speedRef = -from.mWeights.z;
    }
    mNetVersion = static_cast<int32_t>(data.mDriverMode);
    mMaxThrottle = data.mDriverParameters[0];
    mVelocityScale = data.mDriverParameters[1];
    mTractionScale = data.mDriverParameters[2];
    mThrottleScale = data.mDriverParameters[3];
    mPathPull = data.mDriverParameters[4];
    mPathAlign = data.mDriverParameters[5];
    mPathAlignDamping = data.mDriverParameters[6];
    // Makes the next performAICorrection search the whole line again.
    mSplineIndexFound = false;
    mPrevSideAxis = Ogre::Vector3::ZERO;
    mUsable = true;
}

void AIUtils::performAICorrection(KWControllableCar* car, PhysicsVehicle* vehicle, const GameState& gameState,
                                  const InitialVehicleSetup& setup, int startedSteps)
{
    if(!mUsable || !vehicle)
        return;

    if(!mSplineIndexFound)
    {
        // The first step searches the whole line; later steps walk from here.
        const Ogre::Vector3 p(setup.mPosition.x, setup.mPosition.y, -setup.mPosition.z);
        float best = std::numeric_limits<float>::infinity();
        mSplineIndex = 0;
        for(size_t i = 0; i < mSpline.size(); ++i)
        {
            const float d = mSpline[i].position.squaredDistance(p);
            // Strict less-than keeps the first of equally near points; refusal guarantees at least
            // one point.
            if(d < best)
            {
                best = d;
                mSplineIndex = static_cast<int32_t>(i);
            }
        }
        mSplineIndexFound = true;
    }

    calcFeatures(vehicle, gameState, setup);
    // Slots are evaluated in index order, so a slot reading a later slot sees that slot's output
    // from the previous step.
    mulSlotMatrix(FirstHiddenSlot, static_cast<unsigned int>(mSlots.size() - 1));
    // ThrottleSlot to FarAheadSlot are evaluated a second time, now with the first pass's outputs
    // as inputs; their traces are updated twice per step.
    mulSlotMatrix(ThrottleSlot, FarAheadSlot);

    float steering = getOutput(SteeringSlot);
    float throttle = getOutput(ThrottleSlot);
    float brake = 0.0f;
    adjustInferenceResults(steering, throttle, brake, gameState, startedSteps);

    // Before the start signal the network runs (its traces move) but drives nothing.
    if(!gameState.mRaceStarted)
        return;
    vehicle->setSteering(steering);
    vehicle->setAcceleration(throttle);
    vehicle->setBreaks(brake);
    if(car)
        car->mIsAcc = true;
}

void AIUtils::mulSlotMatrix(unsigned int first, unsigned int last)
{
    // The feature slots are written by calcFeatures, never evaluated, and their
    // links are not checked.
    first = std::max(first, FeatureCount);
    // Without this, size() - 1 below would wrap around for an empty network.
    if(mSlots.empty())
        return;
    last = std::min(last, static_cast<unsigned int>(mSlots.size() - 1));
    for(unsigned int i = first; i <= last; ++i)
    {
        Slot& s = mSlots[i];
        const SlotInputs& inputs = mSlotInputs[i];
        // The last link picks the activation table; refusal bounded it by the table count.
        const ActivationTable& table = mActivationTables[static_cast<size_t>(inputs[LinkSize - 1])];

        float sum = 0.0f;
        for(unsigned int k = 0; k + 1 < LinkSize; ++k)
            sum += (s[2 + 6 * k] + s[5 + 6 * k]) * mSlots[static_cast<size_t>(inputs[k])][0];
        const float net = table[0] * sum;

        // An odd function sampled at 0, 1, ..., 20, flat beyond; a net input that
        // is not a number counts as beyond.
        const float sign = net >= 0.0f ? 1.0f : -1.0f;
        float x = std::fabs(net);
        // A zero net input gets sign +1 and j 0, f 0.0001, so the output is almost table[9].
        if(x == 0.0f)
            x = 0.0001f;
        float out;
        // A NaN fails net >= 0 and x < 20, so its output is -table[29].
        if(!(x < 20.0f))
            out = sign * table[29];
        else
        {
            const int j = static_cast<int>(x);
            const float f = x - static_cast<float>(j);
            // Linear interpolation between the samples at j and j+1: net -3.25 gives sign -1, j 3,
            // f 0.25, out -(table[12] + 0.25 × (table[13] - table[12])).
            out = sign * (table[9 + j] + (table[10 + j] - table[9 + j]) * f);
        }
        s[0] = out;

        // The traces learn from what the inputs hold now: a slot that feeds
        // itself sees its new output.
        for(unsigned int k = 0; k + 1 < LinkSize; ++k)
        {
            const float in = mSlots[static_cast<size_t>(inputs[k])][0];
            // Each trace adds out × s[3+6k] × input, then the sum is scaled by s[4+6k].
            s[5 + 6 * k] = (s[5 + 6 * k] + out * s[3 + 6 * k] * in) * s[4 + 6 * k];
        }
    }
}

void AIUtils::adjustInferenceResults(float& steering, float& throttle, float& brake, const GameState& gameState,
                                     int startedSteps) const
{
    // The cap comes first, so it holds everywhere except the mineshaft range, which forces full
    // throttle.
    throttle = std::min(throttle, mMaxThrottle);
    brake = 0.0f;
    if(gameState.mIsMineshaftTrack && mSplineIndex >= MineshaftFullThrottleFirst &&
       mSplineIndex <= MineshaftFullThrottleLast)
        throttle = 1.0f;
    else if(throttle > 1.0f)
        throttle = 1.0f;
    else if(!(throttle >= 0.0f))
    {
        // Only networks of format 3 and later brake: an output of -1 at half, -1.5 fully.
        const float hard = -0.5f - throttle;
        // An output of -0.8 gives hard 0.3 and a brake of 0.3; -2 gives 1.5, capped at 1; -0.3
        // gives no brake. A NaN output makes hard NaN, which fails hard > 0, so it neither brakes
        // nor accelerates.
        brake = mNetVersion > 2 && hard > 0.0f ? std::min(hard, 1.0f) : 0.0f;
        throttle = 0.0f;
    }
    steering = std::clamp(steering, -SteeringLimit, SteeringLimit);
    // Steps up to and including 59 narrow the limit; negative step counts act as 0 and hold the
    // steering at 0.
    if(startedSteps <= SpeedwaySteeringSteps && gameState.mIsSpeedwayTrack)
    {
        const float h = static_cast<float>(std::max(startedSteps, 0)) * SpeedwaySteeringPerStep;
        steering = std::clamp(steering, -h, h);
    }
}
