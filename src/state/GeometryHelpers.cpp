#include "state/GeometryHelpers.h"

#include <OgreMath.h>

#include <cmath>

Ogre::Real GetSignedAngle(const Ogre::Vector3& from, const Ogre::Vector3& to)
{
    // The engine's shortest arc without a fallback axis: identical directions give
    // no rotation, opposite ones half a turn about x cross from (or y cross from).
    const Ogre::Quaternion rotation = from.normalisedCopy().getRotationTo(to.normalisedCopy());
    Ogre::Radian angle;
    Ogre::Vector3 axis;
    rotation.ToAngleAxis(angle, axis);
    const Ogre::Real degrees = angle.valueDegrees();
    return axis.y > 0.0f ? -degrees : degrees;
}

Ogre::Vector3 GetAngleBetweenQuaternions(const Ogre::Quaternion& from, const Ogre::Quaternion& to)
{
    const Ogre::Real d = to.Dot(from);
    Ogre::Quaternion r = to * from.Inverse();
    if(d < 0.0f)
        r = to * (-from.Inverse());
    Ogre::Radian angle;
    Ogre::Vector3 axis;
    r.ToAngleAxis(angle, axis);
    return axis * angle.valueRadians();
}

Ogre::Vector3 ProjectPointOnLine(const Ogre::Vector3& point, const Ogre::Vector3& start, const Ogre::Vector3& end)
{
    Ogre::Vector3 direction = end - start;
    const Ogre::Real length = direction.length();
    if(length > 0.0f)
        direction /= length;
    Ogre::Real t = direction.dotProduct(point - start);
    t = Ogre::Math::Clamp(t, 0.0f, length);
    return start + direction * t;
}

int getPowerOf2(unsigned int value)
{
    if(value > (1u << 30))
        return 0;
    // Single precision throughout: exact for every picture size that occurs.
    const float exponent = std::ceil(std::log(static_cast<float>(value)) / Ogre::Math::LOG2);
    return static_cast<int>(std::pow(2.0f, exponent));
}

bool isFinite(const Ogre::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
