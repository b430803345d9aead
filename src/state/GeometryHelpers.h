// Vector and rotation arithmetic shared by the lap tracker, the computer drivers
// and the networked race, and the power-of-two rounding of picture sizes. Values
// only: no state.
#pragma once

#include <OgreQuaternion.h>
#include <OgreVector.h>

// All three components are numbers, none infinite.
bool isFinite(const Ogre::Vector3& v);

// Degrees from -180 to 180 turning the direction from into to about the up axis;
// positive when turning from +x towards +z.
Ogre::Real GetSignedAngle(const Ogre::Vector3& from, const Ogre::Vector3& to);

// Rotation axis times angle (radians) from one orientation to the other, the shorter way.
Ogre::Vector3 GetAngleBetweenQuaternions(const Ogre::Quaternion& from, const Ogre::Quaternion& to);

// The point of the segment start..end nearest to point.
Ogre::Vector3 ProjectPointOnLine(const Ogre::Vector3& point, const Ogre::Vector3& start, const Ogre::Vector3& end);

// The smallest power of two not below value; 0 gives 0. Values above 2^30 have
// no such power in an int and give 0 as well.
int getPowerOf2(unsigned int value);
