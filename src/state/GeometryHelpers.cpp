/*
 * Free functions for vector, rotation, colour-space and path arithmetic built on Ogre's maths
 * types and the C library. Each takes values and returns a result, with no shared state, so the
 * calls may come in any order.
 */
#include "state/GeometryHelpers.h"

#include <OgreMath.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

Ogre::Real GetSignedAngle(const Ogre::Vector3& from, const Ogre::Vector3& to)
{
    // The engine's shortest arc without a fallback axis: identical directions give
    // no rotation, opposite ones half a turn about x cross from (or y cross from).
    const Ogre::Quaternion rotation = from.normalisedCopy().getRotationTo(to.normalisedCopy());
    Ogre::Radian angle;
    Ogre::Vector3 axis;
    rotation.ToAngleAxis(angle, axis);
    const Ogre::Real degrees = angle.valueDegrees();
    // ToAngleAxis gives a non-negative angle, so the sign comes from the axis. From (1,0,0) to
    // (0,0,1) turns 90 degrees about -y, which returns +90.
    return axis.y > 0.0f ? -degrees : degrees;
}

Ogre::Vector3 GetAngleBetweenQuaternions(const Ogre::Quaternion& from, const Ogre::Quaternion& to)
{
    const Ogre::Real d = to.Dot(from);
    Ogre::Quaternion r = to * from.Inverse();
    // q and -q are one orientation. When the dot is negative, the other sign of from gives the
    // shorter arc, keeping the angle within half a turn.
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
    // A zero-length segment leaves direction zero, so t is 0 and start is returned.
    if(length > 0.0f)
        direction /= length;
    Ogre::Real t = direction.dotProduct(point - start);
    // Clamping keeps the point on the segment. With start (0,0,0), end (10,0,0) and point
    // (15,3,0), t is 15, clamped to 10, giving the end.
    t = Ogre::Math::Clamp(t, 0.0f, length);
    return start + direction * t;
}

int getPowerOf2(unsigned int value)
{
    // 2^30 is the largest power of two an int holds. Value 600 gives log2 about 9.23, ceil 10, so
    // 1024. Value 0 gives log minus infinity, so pow returns 0.
    if(value > (1u << 30))
        return 0;
    // Single precision throughout: exact for every picture size that occurs.
    const float exponent = std::ceil(std::log(static_cast<float>(value)) / Ogre::Math::LOG2);
    return static_cast<int>(std::pow(2.0f, exponent));
}

std::string extractFilePath(const std::string& path)
{
    size_t separator = path.find_last_of('\\');
    // The backslash is searched first: "a\b/c" splits at the backslash and gives "a".
    if(separator == std::string::npos)
        separator = path.find_last_of('/');
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

bool CompareVectors(const Ogre::Vector3& a, const Ogre::Vector3& b, float tolerance)
{
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance && std::fabs(a.z - b.z) < tolerance;
}

Ogre::Vector3 NearestPoint(const Ogre::Vector3& start, const Ogre::Vector3& end, const Ogre::Vector3& point)
{
    Ogre::Vector3 direction = end - start;
    const Ogre::Real length = direction.length();
    if(length > 0.0f)
        direction /= length;
    // Unlike ProjectPointOnLine, nothing is clamped, so points beyond end project past it.
    return start + direction * direction.dotProduct(point - start);
}

std::string OgreColorToString(const Ogre::ColourValue& colour)
{
    // Held to 0 to 255 so that every channel stays two digits, whatever the colour.
    const auto channel = [](float c) {
        // Non-finite channels give 0. Red 0.5 gives 127.5, cut to 127, so "7f".
        return std::isfinite(c) ? static_cast<unsigned>(std::clamp(c * 255.0f, 0.0f, 255.0f)) : 0u;
    };
    // Six digits and the terminating zero.
    char text[7];
    std::snprintf(text, sizeof text, "%02x%02x%02x", channel(colour.r), channel(colour.g), channel(colour.b));
    return text;
}

Ogre::Vector3 RGBToXYZ(Ogre::Vector3 rgb, float exponent)
{
    for(int i = 0; i < 3; ++i)
    {
        const float c = rgb[i];
        // Undoes the sRGB transfer curve: linear below 0.04045, the power curve above.
        rgb[i] = c > 0.04045f ? std::pow((c + 0.055f) / 1.055f, exponent) : c / 12.92f;
    }
    // The second row sums to 1, so white (1,1,1) gives Y = 100.
    return 100.0f * Ogre::Vector3(0.4124f * rgb.x + 0.3576f * rgb.y + 0.1805f * rgb.z,
                                  0.2126f * rgb.x + 0.7152f * rgb.y + 0.0722f * rgb.z,
                                  0.0193f * rgb.x + 0.1192f * rgb.y + 0.9505f * rgb.z);
}

Ogre::Vector3 XYZToRGB(const Ogre::Vector3& xyz, float exponent)
{
    const Ogre::Vector3 v = xyz / 100.0f;
    Ogre::Vector3 rgb(3.2406f * v.x - 1.5372f * v.y - 0.4986f * v.z, -0.9689f * v.x + 1.8758f * v.y + 0.0415f * v.z,
                      0.0557f * v.x - 0.2040f * v.y + 1.0570f * v.z);
    for(int i = 0; i < 3; ++i)
    {
        const float c = rgb[i];
        // Nothing is clamped: XYZ outside the sRGB gamut gives channels below 0 or above 1.
        rgb[i] = c > 0.0031308f ? 1.055f * std::pow(c, 1.0f / exponent) - 0.055f : 12.92f * c;
    }
    return rgb;
}

bool isFinite(const Ogre::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
