#include "AutoSteer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    // How far ahead the car aims: a little more the faster it goes.
    constexpr float LookAhead = 10.0f;
    constexpr float LookAheadPerSpeed = 20.0f;
    // Full lock for this bearing (radians) to the aim point.
    constexpr float FullLockAngle = 0.5f;

    Ogre::Vector3 flat(const Ogre::Vector3& v)
    {
        return Ogre::Vector3(v.x, 0.0f, v.z);
    }
}

AutoSteer::AutoSteer(std::vector<Ogre::Vector3> line) : mLine(std::move(line))
{
}

size_t AutoSteer::nearest(const Ogre::Vector3& position, float& along) const
{
    const size_t n = mLine.size();
    size_t segment = 0;
    along = 0.0f;
    float best = std::numeric_limits<float>::max();
    const Ogre::Vector3 here = flat(position);
    for(size_t i = 0; i < n; ++i)
    {
        const Ogre::Vector3 a = flat(mLine[i]), ab = flat(mLine[(i + 1) % n]) - a;
        const float length2 = ab.squaredLength();
        const float t = length2 > 0.0f ? std::clamp((here - a).dotProduct(ab) / length2, 0.0f, 1.0f) : 0.0f;
        const float distance2 = (a + ab * t - here).squaredLength();
        if(distance2 < best)
        {
            best = distance2;
            segment = i;
            along = t;
        }
    }
    return segment;
}

float AutoSteer::lane(const Ogre::Vector3& position) const
{
    if(mLine.size() < 2)
        return 0.0f;
    float along = 0.0f;
    const size_t i = nearest(position, along);
    const Ogre::Vector3 a = flat(mLine[i]), ab = flat(mLine[(i + 1) % mLine.size()]) - a;
    // The scene's right of a direction d along the ground is d x up.
    const Ogre::Vector3 right = ab.crossProduct(Ogre::Vector3::UNIT_Y).normalisedCopy();
    return (flat(position) - (a + ab * along)).dotProduct(right);
}

float AutoSteer::steer(const Ogre::Vector3& position, const Ogre::Vector3& forward, float speed, float lane) const
{
    const size_t n = mLine.size();
    if(n < 2)
        return 0.0f;
    float along = 0.0f;
    const size_t segment = nearest(position, along);
    // Walk on along the line to the aim point.
    float left = LookAhead + LookAheadPerSpeed * std::max(speed, 0.0f);
    Ogre::Vector3 from = flat(mLine[segment]) + (flat(mLine[(segment + 1) % n]) - flat(mLine[segment])) * along;
    Ogre::Vector3 aim = from, direction = flat(mLine[(segment + 1) % n]) - flat(mLine[segment]);
    for(size_t k = 0; k < n && left > 0.0f; ++k)
    {
        const Ogre::Vector3 to = flat(mLine[(segment + 1 + k) % n]);
        const float length = (to - from).length();
        direction = to - from;
        if(length >= left)
        {
            aim = from + direction * (left / length);
            break;
        }
        left -= length;
        aim = from = to;
    }
    aim += direction.crossProduct(Ogre::Vector3::UNIT_Y).normalisedCopy() * lane;
    const Ogre::Vector3 heading = flat(forward), wanted = aim - flat(position);
    // Positive when the aim lies to the left (the scene's y is up).
    const float angle = std::atan2(heading.crossProduct(wanted).y, heading.dotProduct(wanted));
    return std::clamp(angle / FullLockAngle, -1.0f, 1.0f);
}
