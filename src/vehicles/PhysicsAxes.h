// A car's axes in the physics frame (the scene's with z negated) for one pose:
// right, up and forward, and the body matrix whose columns are those three (in
// the physics frame a car's own forward is +z). The wheels, body, roofs and
// car-to-car contacts take them once per step; one costs a matrix conversion.
#pragma once

#include <OgreMatrix3.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

class PhysicsAxes
{
public:
    // orientation: the car's, in the scene frame.
    explicit PhysicsAxes(const Ogre::Quaternion& orientation);

    // Between the scene and the physics frame, both ways.
    static Ogre::Vector3 flip(const Ogre::Vector3& v) { return Ogre::Vector3(v.x, v.y, -v.z); }

    // v made unit length, or left as it is when it has none (no direction to keep).
    static Ogre::Vector3 normalisedOrSelf(const Ogre::Vector3& v)
    {
        const float length = v.length();
        return length > 0.0f ? v / length : v;
    }

    // The body matrix applied to a point in car coordinates of the physics frame.
    Ogre::Vector3 body(const Ogre::Vector3& v) const { return mBody * v; }

    Ogre::Vector3 mRight;
    Ogre::Vector3 mUp;
    Ogre::Vector3 mForward;
    Ogre::Matrix3 mBody;
};
