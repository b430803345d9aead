// The driver of one computer car: a small recurrent network of slots whose input
// weights adjust themselves as it drives (plastic traces), fed every physics step
// with sixteen features of the car against its recorded driving line and the
// nearest car ahead. KWAICar owns one and its simulated car steps it; a race
// may also let one drive the player's car. A step is one pass over the network
// (five links a slot) and a handful of Catmull-Rom evaluations of the closed
// line; it allocates nothing. Geometry is done in the physics frame (the
// scene's with z negated).
#pragma once

#include <OgreVector.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Ogre
{
    class SceneManager;
}

class GameState;
class InitialVehicleSetup;
class KWControllableCar;
class PhysicsVehicle;
struct AIWhole;

class AIUtils
{
public:
    static constexpr unsigned int SlotSize = 39;
    static constexpr unsigned int TableSize = 31;
    static constexpr unsigned int LinkSize = 6;
    // Slots 0 to 15 are the features, 16 to 19 the outputs, the rest hidden.
    static constexpr unsigned int FeatureCount = 16;
    static constexpr unsigned int ThrottleSlot = 16;
    static constexpr unsigned int SteeringSlot = 17;
    static constexpr unsigned int NearAheadSlot = 18;
    static constexpr unsigned int FarAheadSlot = 19;
    static constexpr unsigned int FirstHiddenSlot = 20;
    // The distance at which the car ahead counts fully.
    static constexpr float NeighbourDistance = 25.0f;

    using Slot = std::array<float, SlotSize>;
    using ActivationTable = std::array<float, TableSize>;
    using SlotInputs = std::array<int32_t, LinkSize>;

    // One point of the driving line, in the physics frame.
    struct SplinePoint
    {
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
        Ogre::Vector3 direction = Ogre::Vector3::ZERO;   // of travel
        float weightNear = 0.0f;
        float weightFar = 0.0f;
        float speedRef = 0.0f;
    };

    // What the line looks like ahead of the car: offsets from the car to the near
    // and far look-ahead points, the line's direction there (zero for format 1)
    // and the point weights.
    struct SplineFeatures
    {
        Ogre::Vector3 d1 = Ogre::Vector3::ZERO;
        Ogre::Vector3 d2 = Ogre::Vector3::ZERO;
        Ogre::Vector3 dir1 = Ogre::Vector3::ZERO;
        Ogre::Vector3 dir2 = Ogre::Vector3::ZERO;
        float weightNear1 = 0.0f;
        float weightFar2 = 0.0f;
        float speedRef1 = 0.0f;
        float speedRef2 = 0.0f;
    };

    // Copies the slot's path data (the line turned into the physics frame) and
    // starts the driver afresh. Data the driver cannot run (no driving line, fewer
    // than 20 slots, links or tables outside their lists, values that are not
    // finite) is dropped with one critical line: the car is then never driven.
    // The scene manager and the flag are not used.
    void setAIData(const AIWhole& data, Ogre::SceneManager* sceneManager, bool flag);
    bool isUsable() const { return mUsable; }

    // One driving step: features, network, shaped outputs; the outputs reach the
    // car only once the race has started. Does nothing for a driver without data.
    void performAICorrection(KWControllableCar* car, PhysicsVehicle* vehicle, const GameState& gameState,
                             const InitialVehicleSetup& setup, int startedSteps);

    // Evaluates slots first to last inclusive, in ascending order.
    void mulSlotMatrix(unsigned int first, unsigned int last);
    // Caps and splits the network's throttle into throttle and brake and limits the steering.
    void adjustInferenceResults(float& steering, float& throttle, float& brake, const GameState& gameState,
                                int startedSteps) const;

    // Writes the outputs of slots 0 to 15; moves mSplineIndex and mPrevSideAxis; may
    // add guidance impulses to the vehicle (AIUtils_features.cpp).
    void calcFeatures(PhysicsVehicle* vehicle, const GameState& gameState, const InitialVehicleSetup& setup);
    // Walks from mSplineIndex to the nearest line point; stores and returns it.
    int getRelativeClosestSplinePoint(const Ogre::Vector3& p);
    // The segment the car is on near point index and its fraction along it.
    unsigned int getFracIndex(unsigned int index, const Ogre::Vector3& p, float& fraction) const;
    SplineFeatures getSplineFeatures(PhysicsVehicle* vehicle, const Ogre::Vector3& p, const Ogre::Vector3& momentum,
                                     const InitialVehicleSetup& setup, float fraction, unsigned int segment,
                                     float nearAhead, float farAhead) const;

    // Catmull-Rom on the closed line at segment start `segment` plus `offset`
    // points (offset may be negative or beyond the line's end: it wraps).
    Ogre::Vector3 linePosition(unsigned int segment, float offset) const;
    Ogre::Vector3 lineDirection(unsigned int segment, float offset) const;

    const std::vector<Slot>& getSlots() const { return mSlots; }
    std::vector<Slot>& getSlots() { return mSlots; }
    const std::vector<ActivationTable>& getActivationTables() const { return mActivationTables; }
    const std::vector<SlotInputs>& getSlotInputs() const { return mSlotInputs; }
    const std::vector<SplinePoint>& getSpline() const { return mSpline; }
    float getOutput(unsigned int slot) const { return mSlots[slot][0]; }

    int32_t mSplineIndex = 0;
    bool mSplineIndexFound = false;
    float mNeighbourExponent = 0.0f;
    int32_t mNetVersion = 0;
    float mMaxThrottle = 0.0f;
    float mVelocityScale = 1.0f;
    float mTractionScale = 1.0f;
    float mThrottleScale = 1.0f;
    float mPathPull = 0.0f;
    float mPathAlign = 0.0f;
    float mPathAlignDamping = 0.0f;
    Ogre::Vector3 mPrevSideAxis = Ogre::Vector3::ZERO;

private:
    // The four wrapped point indices and weights of one place on the line.
    struct LinePlace
    {
        std::array<size_t, 4> index{};
        std::array<float, 4> weight{};
    };
    LinePlace linePlace(unsigned int segment, float offset) const;
    Ogre::Vector3 evaluate(const LinePlace& place, Ogre::Vector3 SplinePoint::*field) const;
    float evaluate(const LinePlace& place, float SplinePoint::*field) const;

    void clear();
    // Why the data cannot drive, or empty when it can.
    static std::string refusal(const AIWhole& data);
    void addGuidance(PhysicsVehicle* vehicle, const Ogre::Vector3& p, const Ogre::Vector3& momentum,
                     const InitialVehicleSetup& setup, float fraction, unsigned int segment) const;
    void carAheadFeatures(const GameState& gameState, const Ogre::Vector3& p, const Ogre::Vector3& side,
                          const Ogre::Vector3& forward);

    std::vector<Slot> mSlots;
    std::vector<ActivationTable> mActivationTables;
    std::array<float, 2> mUnusedValues{};
    std::vector<SlotInputs> mSlotInputs;
    std::vector<SplinePoint> mSpline;
    bool mUsable = false;
};
