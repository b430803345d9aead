// Vector and rotation arithmetic shared by the lap tracker, the computer drivers
// and the networked race, the power-of-two rounding of picture sizes, and a few
// helpers of the same family for paths, colours and colour spaces. Values only:
// no state.
#pragma once

#include <OgreColourValue.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <string>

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

// The folder part of a path: the text before its last backslash, or without
// one before its last "/", or empty. The separator is not included.
std::string extractFilePath(const std::string& path);

// Whether every coordinate of a lies strictly closer than tolerance to b's.
bool CompareVectors(const Ogre::Vector3& a, const Ogre::Vector3& b, float tolerance);

// The point of the infinite line through start and end nearest to point
// (start itself when start and end are one point). Note the argument order.
Ogre::Vector3 NearestPoint(const Ogre::Vector3& start, const Ogre::Vector3& end, const Ogre::Vector3& point);

// Six lower-case hexadecimal digits: red, green, blue, each 0 to 255 (the
// channel times 255, cut, and held to that range); alpha is ignored.
std::string OgreColorToString(const Ogre::ColourValue& colour);

// sRGB (D65) red, green, blue in 0 to 1 to CIE XYZ in 0 to 100 and back, with
// the exponent of the transfer curve given (the standard's is 2.4).
Ogre::Vector3 RGBToXYZ(Ogre::Vector3 rgb, float exponent);
Ogre::Vector3 XYZToRGB(const Ogre::Vector3& xyz, float exponent);
