// A tension-continuity-bias curve through 3D points: cubic Hermite segments
// whose tangents come from the neighbouring points. A facility of the state
// layer for camera paths and the like; the tangents are computed once, on the
// first point asked for or by Precompute. Needs at least two points.
#pragma once

#include <OgreVector.h>

#include <vector>

class KochanekBartelsSpline
{
public:
    KochanekBartelsSpline(const std::vector<Ogre::Vector3>& points, float bias, float tension, float continuity);

    // An argument of -2 leaves its setting as it is; then the tangents are computed.
    void Precompute(float bias, float tension, float continuity);

    // t from 0 to 1 between point i (its outgoing tangent) and point j (its
    // incoming one). Indexes outside the points give the zero vector.
    Ogre::Vector3 ComputePoint(float& t, unsigned i, unsigned j);
    // t from 0 to 1 over the whole curve, each of the n - 1 segments an equal
    // share. Outside 0 to 1 the nearer end point; no points: the zero vector.
    Ogre::Vector3 ComputePoint(float t);

    // Ease-in and ease-out: t from 0 to 1 remapped so that it starts and ends
    // slowly over the shares a and b (scaled down to sum 1 when they exceed it).
    static float Ease(float t, float a, float b);

private:
    void ComputeDerivatives();

    std::vector<Ogre::Vector3> mPoints;
    std::vector<Ogre::Vector3> mOutgoing;
    std::vector<Ogre::Vector3> mIncoming;
    float mBias;
    float mTension;
    float mContinuity;
    bool mTangentsComputed = false;
};
