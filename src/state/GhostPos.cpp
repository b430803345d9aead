/*
 * Builds, blends and packs one car pose. The vehicle constructor reads the body and wheel scene
 * nodes, and lerp blends two recorded poses at a time between them. toFloats and fromFloats
 * flatten to and from a fixed 35-float order. isFinite and operator== work through that same flat
 * array.
 */
#include "state/GhostPos.h"

#include "vehicles/KWBaseGraphicsVehicle.h"   // the car's nodes: inline accessors

#include <OgreSceneNode.h>

#include <cmath>

GhostPos::GhostPos()
    : mBodyPosition(Ogre::Vector3::ZERO),
      mBodyOrientation(Ogre::Quaternion::IDENTITY),
      mWheelPositions{Ogre::Vector3::ZERO, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO},
      mWheelOrientations{Ogre::Quaternion::IDENTITY, Ogre::Quaternion::IDENTITY, Ogre::Quaternion::IDENTITY,
                         Ogre::Quaternion::IDENTITY}
{
}

// Delegating first means a missing node leaves zero positions and identity orientations.
GhostPos::GhostPos(const KWBaseGraphicsVehicle& vehicle) : GhostPos()
{
    if(const Ogre::SceneNode* body = vehicle.getCarNode())
    {
        mBodyPosition = body->getPosition();
        mBodyOrientation = body->getOrientation();
    }
    // Wheels 0 to 3. A null wheel node leaves that wheel at its default.
    for(unsigned w = 0; w < 4; ++w)
    {
        if(const Ogre::SceneNode* wheel = vehicle.getWheelNode(w))
        {
            mWheelPositions[w] = wheel->getPosition();
            mWheelOrientations[w] = wheel->getOrientation();
        }
    }
}

GhostPos GhostPos::lerp(const GhostPos& other, float t0, float t1, float t) const
{
    // The fraction of the way from t0 to t1: t0 = 2, t1 = 4 and t = 3 give 0.5. Positions
    // extrapolate when t lies outside t0..t1.
    const float f = (t - t0) / (t1 - t0);
    GhostPos result;
    result.mBodyPosition = mBodyPosition + f * (other.mBodyPosition - mBodyPosition);
    // With shortestPath false, the slerp follows the quaternions as stored, without flipping one
    // to take the shorter arc.
    result.mBodyOrientation = Ogre::Quaternion::Slerp(f, mBodyOrientation, other.mBodyOrientation, false);
    for(unsigned w = 0; w < 4; ++w)
    {
        result.mWheelPositions[w] = mWheelPositions[w] + f * (other.mWheelPositions[w] - mWheelPositions[w]);
        result.mWheelOrientations[w] =
            Ogre::Quaternion::Slerp(f, mWheelOrientations[w], other.mWheelOrientations[w], false);
    }
    return result;
}

void GhostPos::toFloats(float (&values)[FloatCount]) const
{
    float* v = values;
    const auto position = [&v](const Ogre::Vector3& p) {
        *v++ = p.x;
        *v++ = p.y;
        *v++ = p.z;
    };
    const auto orientation = [&v](const Ogre::Quaternion& q) {
        *v++ = q.w;
        *v++ = q.x;
        *v++ = q.y;
        *v++ = q.z;
    };
    // The order is body position (3), body orientation (4), wheel positions (4 × 3), then wheel
    // orientations (4 × 4): 3 + 4 + 12 + 16 = 35, matching FloatCount.
    position(mBodyPosition);
    orientation(mBodyOrientation);
    for(const Ogre::Vector3& p : mWheelPositions)
        position(p);
    for(const Ogre::Quaternion& q : mWheelOrientations)
        orientation(q);
}

GhostPos GhostPos::fromFloats(const float (&values)[FloatCount])
{
    const float* v = values;
    const auto position = [&v]() {
        const Ogre::Vector3 p(v[0], v[1], v[2]);
        v += 3;
        return p;
    };
    const auto orientation = [&v]() {
        // Ogre's constructor takes w first, matching the order toFloats writes.
        const Ogre::Quaternion q(v[0], v[1], v[2], v[3]);
        v += 4;
        return q;
    };
    GhostPos pose;
    pose.mBodyPosition = position();
    pose.mBodyOrientation = orientation();
    for(Ogre::Vector3& p : pose.mWheelPositions)
        p = position();
    for(Ogre::Quaternion& q : pose.mWheelOrientations)
        q = orientation();
    return pose;
}

bool GhostPos::isFinite() const
{
    float values[FloatCount];
    toFloats(values);
    for(const float value : values)
    {
        if(!std::isfinite(value))
            return false;
    }
    return true;
}

bool GhostPos::operator==(const GhostPos& other) const
{
    float a[FloatCount], b[FloatCount];
    toFloats(a);
    other.toFloats(b);
    for(unsigned i = 0; i < FloatCount; ++i)
    {
        // Exact comparison: a NaN in either pose makes them unequal, while 0 and -0 compare equal.
        if(a[i] != b[i])
            return false;
    }
    return true;
}
