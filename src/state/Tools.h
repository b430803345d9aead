// Small helpers shared across the game: the race-time text of every lap and race
// time on screen, path and list splitting, a first-occurrence replacement, a
// piecewise-linear curve and a sphere against triangle test. All static, no state.
#pragma once

#include <OgreVector.h>

#include <string>
#include <vector>

struct OgreTriangle
{
    Ogre::Vector3 a, b, c;
};

class Tools
{
public:
    // "%02d:%02d.%02d": minutes, seconds, hundredths, truncated; hours are dropped.
    static std::string SecondsToString(float seconds);

    // Parts between any of the delimiter characters, in order; empty parts only when keepEmpty.
    static std::vector<std::string> splitpath(const std::string& text, const std::string& delimiters,
                                              bool keepEmpty);

    // Replaces the first occurrence of what; false when there is none.
    static bool replace(std::string& text, const std::string& what, const std::string& with);

    // The curve through (keys[i], values[i]) at x, keys ascending: flat before the
    // first key and after the last, 0 without keys or with fewer values than keys.
    static float interpolate(const std::vector<float>& keys, const std::vector<float>& values, float x);

    // True when the sphere and the triangle touch or overlap (separating axes).
    static bool CheckSphereIntersectionWithTriangle(const Ogre::Vector3& centre, float radius,
                                                    const OgreTriangle& triangle);
};
