/*
 * Makes lap lines for tests. fromPoints measures the distance along the points, closing segment
 * included, and turns it into keys and unit directions. The shaped lines then set their checkpoint
 * flags. LapLine's helpers interpolate positions and expected lap positions along a segment.
 */
#include "support/LapLines.h"

#include <cmath>

Ogre::Vector3 LapLine::onSegment(unsigned segment, float fraction, const Ogre::Vector3& offset) const
{
    const Ogre::Vector3& start = mPositions[segment];
    const Ogre::Vector3& end = mPositions[(segment + 1) % mPositions.size()];
    return start + (end - start) * fraction + offset;
}

// Point 0 stores key 1, so segment 0 starts at 0 instead, and the last segment ends at key 1.
// Example: squareCircuit's keys are i/16, so segment 15 at fraction 0.5 gives 0.9375 + 0.5 *
// 0.0625 = 0.96875.
float LapLine::lapPositionAt(unsigned segment, float fraction) const
{
    const float behind = segment == 0 ? 0.0f : mKeys[segment];
    const float ahead = segment + 1 < mKeys.size() ? mKeys[segment + 1] : mKeys[0];
    return behind + fraction * (ahead - behind);
}

namespace LapLines
{
    LapLine fromPoints(const std::vector<Ogre::Vector3>& points, bool pointToPoint)
    {
        LapLine line;
        line.mPositions = points;
        line.mIsPointToPoint = pointToPoint;
        const size_t n = points.size();

        std::vector<float> distance(n, 0.0f);
        for(size_t i = 1; i < n; ++i)
            distance[i] = distance[i - 1] + points[i - 1].distance(points[i]);
        // The lap length always includes the closing segment back to point 0, even on a
        // point-to-point line.
        const float lap = n > 0 ? distance[n - 1] + points[n - 1].distance(points[0]) : 0.0f;

        for(size_t i = 0; i < n; ++i)
        {
            // Point 0 is the start line, with key 1 rather than 0.
            line.mKeys.push_back(i == 0 ? 1.0f : distance[i] / lap);
            // The last point's direction points back at point 0.
            line.mDirections.push_back((points[(i + 1) % n] - points[i]).normalisedCopy());
        }
        line.mCheckpoints.assign(n, false);
        return line;
    }

    LapLine squareCircuit()
    {
        std::vector<Ogre::Vector3> points;
        for(int i = 0; i < 4; ++i)
            points.emplace_back(i * 100.0f, 0.0f, 0.0f);
        for(int i = 0; i < 4; ++i)
            points.emplace_back(400.0f, 0.0f, -i * 100.0f);
        for(int i = 0; i < 4; ++i)
            points.emplace_back(400.0f - i * 100.0f, 0.0f, -400.0f);
        for(int i = 0; i < 4; ++i)
            points.emplace_back(0.0f, 0.0f, -400.0f + i * 100.0f);
        LapLine line = fromPoints(points, false);
        for(unsigned corner : {0u, 4u, 8u, 12u})
            line.mCheckpoints[corner] = true;
        return line;
    }

    LapLine circle(unsigned count, float radius)
    {
        std::vector<Ogre::Vector3> points;
        for(unsigned i = 0; i < count; ++i)
        {
            // The points are evenly spaced by angle over a full turn.
            const float angle = 2.0f * Ogre::Math::PI * i / count;
            points.emplace_back(radius * std::cos(angle), 0.0f, -radius * std::sin(angle));
        }
        LapLine line = fromPoints(points, false);
        for(unsigned i = 0; i < count; i += 50)
            line.mCheckpoints[i] = true;
        return line;
    }

    LapLine pointToPoint(unsigned count)
    {
        // A half circle, so that the closing segment (its diameter) stays away from the course.
        const float radius = 100.0f * (count - 1) / Ogre::Math::PI;
        // With radius 100(count - 1)/pi the half-circle arc is 100(count - 1) long, so neighbours
        // are about 100 apart. The line runs from the origin to (0, 0, -2 * radius) and needs at
        // least two points.
        std::vector<Ogre::Vector3> points;
        for(unsigned i = 0; i < count; ++i)
        {
            const float angle = Ogre::Math::PI * i / (count - 1);
            points.emplace_back(radius * std::sin(angle), 0.0f, radius * (std::cos(angle) - 1.0f));
        }
        LapLine line = fromPoints(points, true);
        // Example: 10 points give checkpoint 8; 200 points give 133.
        line.mCheckpoints[count > 133 ? 133 : count - 2] = true;
        return line;
    }

    LapLine hairpin()
    {
        std::vector<Ogre::Vector3> points;
        for(int i = 0; i < 6; ++i)
            points.emplace_back(i * 100.0f, 0.0f, 0.0f);
        for(int i = 0; i < 6; ++i)
            points.emplace_back(500.0f - i * 100.0f, 0.0f, -150.0f);
        LapLine line = fromPoints(points, false);
        // Example: the sides are 500 long and the turns 150, so the lap is 1300 and point 6 has
        // key 650 / 1300 = 0.5.
        line.mCheckpoints[0] = line.mCheckpoints[6] = true;
        return line;
    }
}
