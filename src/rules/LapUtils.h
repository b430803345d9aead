// The lap tracker every driven car owns: finds the car on the lap line each physics
// step, gives its lap position, counts and times laps in checkpoint order, aims the
// arrow. A step walks from the last segment; a full search only after straying 200.
#pragma once

#include "state/PausedTimer.h"

#include <OgreQuaternion.h>
#include <OgreSimpleSpline.h>
#include <OgreVector.h>

#include <cstdint>
#include <vector>

namespace Ogre
{
    class SceneManager;
    class SceneNode;
}

// One segment of the lap line.
struct LLTDataSegment
{
    Ogre::Vector3 mStart;
    Ogre::Vector3 mEnd;
    float mLength;
};

class LapUtils
{
public:
    // Told of every completed lap, after the lap count and the times were updated.
    class Events
    {
    public:
        virtual void onLapFinished() = 0;

    protected:
        ~Events() = default;
    };

    // clock: not owned, must outlive the tracker; null runs both timers on the
    // engine's timer. Tests hand in their own clock to drive lap times.
    explicit LapUtils(MillisecondClock* clock = nullptr);

    // Loads a lap line (one position, key and checkpoint flag per point, point 0 on
    // the start line) and starts a fresh lap state. A line that cannot be tracked
    // (fewer than two points, lists of other lengths, values that are not finite,
    // points too far apart to measure) is refused with a critical log line: the tracker is then left without a line
    // and counts nothing. The debug markers need a scene manager.
    bool setData(const std::vector<Ogre::Vector3>& positions, const std::vector<Ogre::Vector3>& directions,
                 const std::vector<float>& keys, const std::vector<bool>& checkpoints,
                 Ogre::SceneManager* sceneManager, bool pointToPoint, bool debug);

    // One tracking step at the car's position. keepBestOff keeps a completed lap
    // out of the best lap (a cheat was used).
    void checkCheckPoints(const Ogre::Vector3& carPosition, bool keepBestOff);

    // Turns the direction arrow, which points along the car's forward axis, towards
    // the arrow target, about the vertical axis only.
    Ogre::Quaternion getArrowOrientation(const Ogre::Vector3& carPosition, Ogre::Vector3 carForward) const;

    // Seconds since the last completed lap; the game's pause does not stop it.
    float getAfterFinishLinePassTime() const;

    uint32_t getCurrentLap() const { return mCurrentLap; }
    float getLapPosition() const { return mLapPosition; }
    float getLastLapTime() const { return mLastLapTime; }
    float getBestLapTime() const { return mBestLapTime; }
    float getCurrentLapTime() const { return mCurrentLapTime; }
    float getTotalTime() const { return mTotalTime; }
    const Ogre::Vector3& getArrowTarget() const { return mArrowTarget; }

    // The segment the car was found on by the last step.
    unsigned getCurrentSegment() const { return mLastSegment; }
    size_t getSegmentCount() const { return mSegments.size(); }
    unsigned getStartSegment() const;
    unsigned getFinishSegment() const { return mFinishSegment; }
    bool isPointToPoint() const { return mIsPointToPoint; }

    // The game's pause pauses the lap timer; the race start resets both timers.
    PausedTimer& getLapTimer() { return mLapTimer; }
    const PausedTimer& getLapTimer() const { return mLapTimer; }
    PausedTimer& getAfterFinishLineTimer() { return mAfterFinishLineTimer; }

private:
    unsigned getClosestSegment(const Ogre::Vector3& position, Ogre::Vector3& projected);
    unsigned getRelativeClosestSegment(const Ogre::Vector3& position) const;
    void calcLapTime(unsigned segment, bool keepBestOff);
    bool areCheckpointsVisitedBelow(unsigned segment) const;
    void clearLine();
    void createDebugMarkers(Ogre::SceneManager* sceneManager);

    bool mIsDebug;
    Ogre::SceneNode* mClosestPointNode;
    PausedTimer mLapTimer;
    // Never paused: a plain running clock, on the same clock as the lap timer.
    PausedTimer mAfterFinishLineTimer;
    float mTotalTime;
    float mLastLapTime;
    float mCurrentLapTime;
    float mBestLapTime;  // 0: none yet
    float mLapPosition;
    bool mIsLapPositionValid;
    uint32_t mCurrentLap;
    std::vector<Ogre::Vector3> mPositions;
    std::vector<Ogre::Vector3> mDirections;
    std::vector<float> mKeys;
    std::vector<bool> mCheckpoints;
    bool mIsTracking;
    unsigned mLastSegment;
    std::vector<LLTDataSegment> mSegments;
    std::vector<bool> mVisited;
    Ogre::SimpleSpline mSpline;
    Ogre::Vector3 mArrowTarget;
    Ogre::SceneNode* mArrowTargetNode;
    bool mIsPointToPoint;

    // Derived from the line by setData.
    std::vector<unsigned> mCheckpointSegments;  // ascending
    unsigned mFinishSegment;
    // The segment of the previous step; the segment count before the first step.
    unsigned mPreviousSegment;

public:
    // Not owned; null for none. Set directly by the listener's owner.
    Events* mListener;
};
