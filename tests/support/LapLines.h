// Made-up lap lines for the lap tracker's tests and benchmark, already in the
// order and form the lap-line reader hands on: point 0 on the start line with key
// 1, the other keys rising with the distance driven, one checkpoint flag a point.
#pragma once

#include <OgreVector.h>

#include <vector>

struct LapLine
{
    std::vector<Ogre::Vector3> mPositions;
    std::vector<Ogre::Vector3> mDirections;
    std::vector<float> mKeys;
    std::vector<bool> mCheckpoints;
    bool mIsPointToPoint = false;

    unsigned size() const { return static_cast<unsigned>(mPositions.size()); }
    // The point at fraction f of segment i (the last segment closes the line), moved by offset.
    Ogre::Vector3 onSegment(unsigned segment, float fraction,
                            const Ogre::Vector3& offset = Ogre::Vector3::ZERO) const;
    // The lap position the tracker should give at that point (the keys interpolated).
    float lapPositionAt(unsigned segment, float fraction) const;
};

namespace LapLines
{
    // Directions and keys (by distance driven) for a list of points; no checkpoints.
    LapLine fromPoints(const std::vector<Ogre::Vector3>& points, bool pointToPoint);

    // 16 points on a 400 x 400 square in the ground plane, 100 apart, driven
    // anticlockwise seen from above; checkpoints at the four corners 0, 4, 8, 12.
    LapLine squareCircuit();

    // A closed circle of the given number of points (the benchmark's 500), checkpoints
    // every 50 points from 0.
    LapLine circle(unsigned points, float radius);

    // A course of the given number of points about 100 apart on a half circle; the
    // closing segment runs straight back to the start. Like the older game's luge
    // line its one checkpoint is segment 133 when the line is long enough, else the
    // last segment before the closing one.
    LapLine pointToPoint(unsigned points);

    // Out along x and back 150 units beside the way out: points 0 to 5 at z = 0,
    // 6 to 11 at z = -150. Checkpoints at 0 and 6.
    LapLine hairpin();
}
