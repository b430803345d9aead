#include "rules/LapUtils.h"

#include "state/GameLog.h"
#include "state/GeometryHelpers.h"

#include <OgreEntity.h>
#include <OgreLogManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <cmath>

namespace
{
    // Beyond this distance from the line the next step searches the whole line.
    constexpr float StrayDistance = 200.0f;
    // A full search ignores segments farther than this.
    constexpr float SearchDistance = 10000.0f;
    // The luge line of the older game finishes here, well before its last point.
    constexpr unsigned PointToPointFinishSegment = 133;
    // The arrow aims this many points ahead of the car.
    constexpr unsigned ArrowLookAhead = 4;

    void logRefusal(const std::string& why)
    {
        logCritical("LapUtils::setData", "lap line refused: " + why);
    }
}

LapUtils::LapUtils(MillisecondClock* clock)
    : mIsDebug(false),
      mClosestPointNode(nullptr),
      mLapTimer(clock),
      mAfterFinishLineTimer(clock),
      mTotalTime(0.0f),
      mLastLapTime(0.0f),
      mCurrentLapTime(0.0f),
      mBestLapTime(0.0f),
      mLapPosition(0.0f),
      mIsLapPositionValid(false),
      mCurrentLap(0),
      mIsTracking(false),
      mLastSegment(0),
      mArrowTarget(Ogre::Vector3::ZERO),
      mArrowTargetNode(nullptr),
      mIsPointToPoint(false),
      mFinishSegment(0),
      mPreviousSegment(0),
      mListener(nullptr)
{
    mSpline.setAutoCalculate(false);
}

unsigned LapUtils::getStartSegment() const
{
    return mIsPointToPoint ? 1 : 0;
}

void LapUtils::clearLine()
{
    mPositions.clear();
    mDirections.clear();
    mKeys.clear();
    mCheckpoints.clear();
    mSegments.clear();
    mVisited.clear();
    mCheckpointSegments.clear();
    mSpline.clear();
    mFinishSegment = 0;
}

bool LapUtils::setData(const std::vector<Ogre::Vector3>& positions, const std::vector<Ogre::Vector3>& directions,
                       const std::vector<float>& keys, const std::vector<bool>& checkpoints,
                       Ogre::SceneManager* sceneManager, bool pointToPoint, bool debug)
{
    // Whatever happens, the previous race's line and lap state are gone.
    clearLine();
    mIsTracking = false;
    mLastSegment = 0;
    mLapTimer.reset();
    mIsLapPositionValid = false;
    mCurrentLap = 0;
    mTotalTime = mLastLapTime = mCurrentLapTime = mBestLapTime = mLapPosition = 0.0f;
    mArrowTarget = Ogre::Vector3::ZERO;
    mClosestPointNode = mArrowTargetNode = nullptr;
    mIsDebug = false;
    mIsPointToPoint = pointToPoint;

    // The line comes from a track file: refuse what cannot be tracked rather than
    // index past its lists or spread NaN into the race positions.
    const size_t n = positions.size();
    if(n < 2)
    {
        logRefusal(std::to_string(n) + " points, at least 2 needed");
        return false;
    }
    if(keys.size() != n || checkpoints.size() != n)
    {
        logRefusal(std::to_string(n) + " points with " + std::to_string(keys.size()) + " keys and " +
                   std::to_string(checkpoints.size()) + " checkpoint flags");
        return false;
    }
    for(size_t i = 0; i < n; ++i)
    {
        if(!isFinite(positions[i]) || !std::isfinite(keys[i]))
        {
            logRefusal("point " + std::to_string(i) + " is not a finite number");
            return false;
        }
    }

    // A point repeating the one before it (or a last point repeating the first)
    // would make a segment of length 0: it has no direction to measure the lap
    // along, and the segment walk stalls in front of it. Merge such points, keeping
    // the first one's key and either one's checkpoint flag.
    for(size_t i = 0; i < n; ++i)
    {
        if(!mPositions.empty() && positions[i] == mPositions.back())
        {
            if(checkpoints[i])
                mCheckpoints.back() = true;
            continue;
        }
        mPositions.push_back(positions[i]);
        mDirections.push_back(i < directions.size() ? directions[i] : Ogre::Vector3::ZERO);
        mKeys.push_back(keys[i]);
        mCheckpoints.push_back(checkpoints[i]);
    }
    if(mPositions.size() > 1 && mPositions.back() == mPositions.front())
    {
        if(mCheckpoints.back())
            mCheckpoints.front() = true;
        mPositions.pop_back();
        mDirections.pop_back();
        mKeys.pop_back();
        mCheckpoints.pop_back();
    }
    if(mPositions.size() < 2)
    {
        logRefusal("all " + std::to_string(n) + " points are the same point");
        clearLine();
        return false;
    }
    // Points so far apart that their distance overflows leave nothing to measure
    // the lap along: every position on such a segment would read as its start, or
    // as not a number.
    for(size_t i = 0; i < mPositions.size(); ++i)
    {
        const Ogre::Vector3& next = mPositions[i + 1 < mPositions.size() ? i + 1 : 0];
        if(!std::isfinite(mPositions[i].distance(next)))
        {
            logRefusal("a segment is too long to measure");
            clearLine();
            return false;
        }
    }
    mIsDebug = debug;

    const std::vector<Ogre::Vector3>& points = mPositions;
    const size_t count = points.size();
    mSegments.reserve(count);
    for(size_t i = 0; i + 1 < count; ++i)
    {
        mSegments.push_back({points[i], points[i + 1], points[i].distance(points[i + 1])});
        mSpline.addPoint(points[i]);
    }
    mSegments.push_back({points[count - 1], points[0], points[count - 1].distance(points[0])});
    mSpline.addPoint(points[count - 1]);
    mSpline.addPoint(points[0]);  // closed: the engine then wraps the end tangents
    mSpline.recalcTangents();

    mVisited.assign(mCheckpoints.size(), false);
    for(unsigned i = 0; i < count; ++i)
        if(mCheckpoints[i])
            mCheckpointSegments.push_back(i);

    // The older game's only point-to-point line finishes at segment 133. A shorter
    // line has no such segment and would never finish: it finishes on entering its
    // last driven segment, the one that ends at its last point.
    if(!pointToPoint)
        mFinishSegment = 0;
    else if(count > PointToPointFinishSegment)
        mFinishSegment = PointToPointFinishSegment;
    else
        mFinishSegment = static_cast<unsigned>(count - 2);
    mPreviousSegment = static_cast<unsigned>(count);

    if(debug && sceneManager)
        createDebugMarkers(sceneManager);
    return true;
}

void LapUtils::createDebugMarkers(Ogre::SceneManager* sceneManager)
{
    Ogre::SceneNode* nodes[2];
    for(Ogre::SceneNode*& node : nodes)
    {
        Ogre::Entity* sphere = sceneManager->createEntity(Ogre::SceneManager::PT_SPHERE);
        sphere->setMaterialName("BaseWhiteNoLighting");
        sphere->setCastShadows(false);
        node = sceneManager->getRootSceneNode()->createChildSceneNode();
        node->attachObject(sphere);
        node->setPosition(mPositions.front());
        node->setScale(0.2f, 0.2f, 0.2f);
    }
    mClosestPointNode = nodes[0];
    mArrowTargetNode = nodes[1];
}

void LapUtils::checkCheckPoints(const Ogre::Vector3& carPosition, bool keepBestOff)
{
    // Without a line there is nothing to track; a car position that is not a
    // number (a blown-up simulation) would only spread into the lap state.
    if(mSegments.empty() || !isFinite(carPosition))
        return;

    Ogre::Vector3 projected;
    const unsigned s = getClosestSegment(carPosition, projected);
    const LLTDataSegment& segment = mSegments[s];

    // setData merged repeated points, but points too close to measure apart could
    // still make a segment of length 0: the car is then at its start.
    const float f = segment.mLength > 0.0f ? segment.mStart.distance(projected) / segment.mLength : 0.0f;

    const size_t c = mKeys.size();
    const float ahead = s + 1 < c ? mKeys[s + 1] : mKeys[0];
    const float behind = s == 0 ? 0.0f : mKeys[s];
    const float candidate = behind + f * (ahead - behind);

    // A jump of half a lap or more is a wrong segment, unless it lands near the
    // start of the lap, where the position restarts from 0.
    if(!mIsLapPositionValid || std::fabs(candidate - mLapPosition) < 0.5f || candidate < 0.2f)
    {
        mLapPosition = candidate;
        mIsLapPositionValid = true;
    }

    // The engine's spline fails on an index past its points, so wrap by the key count.
    mArrowTarget = mSpline.interpolate(static_cast<unsigned>((s + ArrowLookAhead) % c), f);

    calcLapTime(s, keepBestOff);
    mPreviousSegment = s;

    if(mIsDebug && mClosestPointNode && mArrowTargetNode)
    {
        mClosestPointNode->setPosition(projected);
        mArrowTargetNode->setPosition(mArrowTarget);
    }
}

unsigned LapUtils::getClosestSegment(const Ogre::Vector3& position, Ogre::Vector3& projected)
{
    unsigned result = 0;
    if(mIsTracking)
    {
        result = getRelativeClosestSegment(position);
        const LLTDataSegment& segment = mSegments[result];
        projected = ProjectPointOnLine(position, segment.mStart, segment.mEnd);
        if(position.distance(projected) > StrayDistance)
            mIsTracking = false;  // search the whole line next step
    }
    else
    {
        // Nothing within reach leaves segment 0 and the car's projection on it.
        projected = ProjectPointOnLine(position, mSegments[0].mStart, mSegments[0].mEnd);
        float best = SearchDistance;
        for(unsigned i = 0; i < mSegments.size(); ++i)
        {
            const Ogre::Vector3 onSegment = ProjectPointOnLine(position, mSegments[i].mStart, mSegments[i].mEnd);
            const float distance = position.distance(onSegment);
            if(distance < best)
            {
                best = distance;
                result = i;
                projected = onSegment;
            }
        }
        mIsTracking = true;
    }
    mLastSegment = result;
    return result;
}

unsigned LapUtils::getRelativeClosestSegment(const Ogre::Vector3& position) const
{
    const unsigned n = static_cast<unsigned>(mSegments.size());
    const auto next = [n](unsigned i) { return i + 1 < n ? i + 1 : 0; };
    const auto previous = [n](unsigned i) { return i > 0 ? i - 1 : n - 1; };
    const auto d = [&](unsigned i) {
        const LLTDataSegment& segment = mSegments[i];
        return position.squaredDistance(ProjectPointOnLine(position, segment.mStart, segment.mEnd));
    };

    // Each walk moves only to a strictly closer segment, so it ends within one lap.
    const unsigned last = mLastSegment;
    auto walk = [&](auto step, float firstDistance) {
        unsigned i = step(last);
        float di = firstDistance;
        for(float dn = d(step(i)); dn < di; dn = d(step(i)))
        {
            i = step(i);
            di = dn;
        }
        return i;
    };
    const float here = d(last);
    const float forward = d(next(last));
    if(forward < here)
        return walk(next, forward);
    if(forward == here)
        return last;
    const float backward = d(previous(last));
    if(backward < here)
        return walk(previous, backward);
    return last;
}

bool LapUtils::areCheckpointsVisitedBelow(unsigned segment) const
{
    for(unsigned checkpoint : mCheckpointSegments)
    {
        if(checkpoint >= segment)
            return true;
        if(!mVisited[checkpoint])
            return false;
    }
    return true;
}

void LapUtils::calcLapTime(unsigned s, bool keepBestOff)
{
    mCurrentLapTime = mLapTimer.getMilliseconds() / 1000.0f;

    // One checkpoint just behind the car may still be missing: the segment search
    // can step over a short segment.
    if(s < 2 || areCheckpointsVisitedBelow(s - 1))
        mVisited[s] = true;

    // A lap completes on entering the finish segment, once: staying in it does not
    // finish more laps (a line whose checkpoints all lie there would otherwise
    // count one every step), and before the first lap has started the car has not
    // driven one (it may come from behind the start line).
    const bool allVisited = areCheckpointsVisitedBelow(static_cast<unsigned>(mSegments.size()));
    if(allVisited && s == mFinishSegment && mPreviousSegment != mFinishSegment && mCurrentLap > 0)
    {
        // The new lap starts in the finish segment: it counts as passed, as it would
        // on the next step in it. A car through it within one step would otherwise
        // miss the start checkpoint and never finish another lap.
        mVisited.assign(mVisited.size(), false);
        mVisited[s] = true;
        mLapTimer.reset();
        mAfterFinishLineTimer.reset();
        mLastLapTime = mCurrentLapTime;
        mTotalTime += mCurrentLapTime;
        if(!keepBestOff && (mBestLapTime == 0.0f || mCurrentLapTime < mBestLapTime))
            mBestLapTime = mCurrentLapTime;
        ++mCurrentLap;
        if(mListener)
            mListener->onLapFinished();
    }

    if(s == getStartSegment() && mCurrentLap == 0)
        mCurrentLap = 1;
}

Ogre::Quaternion LapUtils::getArrowOrientation(const Ogre::Vector3& carPosition, Ogre::Vector3 carForward) const
{
    Ogre::Vector3 direction = mArrowTarget - carPosition;
    const float length = direction.length();
    if(length > 0.0f)
        direction /= length;
    direction.y = 0.0f;
    carForward.y = 0.0f;
    const float angle = GetSignedAngle(carForward, direction);
    return Ogre::Quaternion(Ogre::Radian(-angle * 0.017453292f), Ogre::Vector3::UNIT_Y);
}

float LapUtils::getAfterFinishLinePassTime() const
{
    return mAfterFinishLineTimer.getMilliseconds() / 1000.0f;
}
