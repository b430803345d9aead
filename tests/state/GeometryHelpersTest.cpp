// Angles, projections, power-of-two rounding, path, comparison and colour helpers.
#include "state/GeometryHelpers.h"

#include <gtest/gtest.h>

// The angle is in degrees and signed by the turn about the up axis: from +Z to +X gives -90 and
// from +X to +Z gives +90; for opposite vectors only the size, 180, is checked.
TEST(GeometryHelpersTest, SignedAngleAboutTheUpAxis)
{
    EXPECT_FLOAT_EQ(0.0f, GetSignedAngle({0, 0, 1}, {0, 0, 1}));
    EXPECT_NEAR(-90.0f, GetSignedAngle({0, 0, 1}, {1, 0, 0}), 1e-3);
    EXPECT_NEAR(90.0f, GetSignedAngle({1, 0, 0}, {0, 0, 1}), 1e-3);
    EXPECT_NEAR(-90.0f, GetSignedAngle({0, 0, 5}, {3, 0, 0}), 1e-3) << "lengths do not matter";
    EXPECT_NEAR(180.0f, std::fabs(GetSignedAngle({0, 0, 1}, {0, 0, -1})), 1e-3);
}

// The result is an axis scaled by the angle in radians; q and -q describe the same orientation, so
// both give zero, and 30 against 120 degrees about Y gives 90 degrees about Y.
TEST(GeometryHelpersTest, AngleBetweenOrientationsTakesTheShortWay)
{
    const Ogre::Quaternion q(Ogre::Degree(30), Ogre::Vector3::UNIT_Y);
    EXPECT_TRUE(GetAngleBetweenQuaternions(q, q).positionEquals(Ogre::Vector3::ZERO, 1e-4f));
    EXPECT_TRUE(GetAngleBetweenQuaternions(q, -q).positionEquals(Ogre::Vector3::ZERO, 1e-4f));
    const Ogre::Quaternion turned(Ogre::Degree(120), Ogre::Vector3::UNIT_Y);
    EXPECT_TRUE(GetAngleBetweenQuaternions(q, turned)
                    .positionEquals(Ogre::Vector3::UNIT_Y * Ogre::Degree(90).valueRadians(), 1e-4f));
}

// The projection is held to the segment: points before a or past b give a or b, and a segment of
// zero length gives a.
TEST(GeometryHelpersTest, ProjectionOntoASegment)
{
    const Ogre::Vector3 a(0, 0, 0), b(10, 0, 0);
    EXPECT_EQ(Ogre::Vector3(4, 0, 0), ProjectPointOnLine({4, 3, 0}, a, b));
    EXPECT_EQ(a, ProjectPointOnLine({-4, 3, 0}, a, b));
    EXPECT_EQ(b, ProjectPointOnLine({14, -3, 0}, a, b));
    EXPECT_EQ(a, ProjectPointOnLine({1, 1, 1}, a, a));
}

// getPowerOf2 returns the smallest power of two not below its input, checked exactly for every
// size from 1 to 65536; 0 gives 0, and anything above 2^30 gives 0.
TEST(GeometryHelpersTest, PowerOfTwoIsExactForPictureSizes)
{
    EXPECT_EQ(0, getPowerOf2(0));
    for(unsigned int v = 1; v <= 65536; ++v)
    {
        unsigned int expected = 1;
        while(expected < v)
            expected <<= 1;
        ASSERT_EQ(static_cast<int>(expected), getPowerOf2(v)) << v;
    }
    EXPECT_EQ(1 << 30, getPowerOf2((1u << 30)));
    EXPECT_EQ(0, getPowerOf2((1u << 30) + 1));
}

// The folder is everything before the separator that is cut at; a path with no separator gives an
// empty folder, and a trailing separator is simply dropped.
TEST(GeometryHelpersTest, FolderOfAPath)
{
    const struct
    {
        const char* path;
        const char* folder;
    } cases[] = {
        {"data\\tracks\\desert\\laptrack.lpf", "data\\tracks\\desert"},
        {"data/tracks/laptrack.lpf", "data/tracks"},
        {"a/b\\c/d.txt", "a/b"},   // a backslash wins over a later slash
        {"\\root.txt", ""},
        {"laptrack.lpf", ""},
        {"", ""},
        {"folder/", "folder"},
    };
    for(const auto& c : cases)
        EXPECT_EQ(c.folder, extractFilePath(c.path)) << c.path;
}

// Every component must differ by strictly less than the tolerance, so a tolerance of 0 never
// matches, even for equal vectors.
TEST(GeometryHelpersTest, VectorsCompareWithinATolerance)
{
    const Ogre::Vector3 a(1, 2, 3);
    const struct
    {
        Ogre::Vector3 b;
        float tolerance;
        bool equal;
    } cases[] = {
        {{1, 2, 3}, 0.01f, true},
        {{1.005f, 1.995f, 3.009f}, 0.01f, true},
        {{1.02f, 2, 3}, 0.01f, false},
        {{1, 2, 2.98f}, 0.01f, false},
        {{1, 2, 3.5f}, 0.5f, false},   // strictly below the tolerance
        {{1, 2, 3}, 0.0f, false},
    };
    for(const auto& c : cases)
        EXPECT_EQ(c.equal, CompareVectors(a, c.b, c.tolerance)) << c.b << " " << c.tolerance;
}

// The point is projected onto the whole line through start and end, with no clamping; for the line
// through (1,1,0) and (2,2,0), the point (0,2,0) gives t = ((-1)(1) + (1)(1)) / 2 = 0, which is
// (1,1,0).
TEST(GeometryHelpersTest, NearestPointOfTheWholeLine)
{
    const Ogre::Vector3 start(0, 0, 0), end(10, 0, 0);
    EXPECT_EQ(Ogre::Vector3(4, 0, 0), NearestPoint(start, end, {4, 3, 0}));
    EXPECT_EQ(Ogre::Vector3(-4, 0, 0), NearestPoint(start, end, {-4, 3, 0})) << "before the start: not clamped";
    EXPECT_EQ(Ogre::Vector3(14, 0, 0), NearestPoint(start, end, {14, -3, 5}));
    EXPECT_EQ(start, NearestPoint(start, start, {1, 1, 1}));
    EXPECT_TRUE(NearestPoint({1, 1, 0}, {2, 2, 0}, {0, 2, 0}).positionEquals({1, 1, 0}, 1e-5f));
}

// Each channel is scaled by 255 and truncated to two lowercase hex digits, and alpha is ignored:
// 0.5 gives 127.5, written 7f, and 0.0625 gives 15.94, written 0f.
TEST(GeometryHelpersTest, ColourAsHexText)
{
    const struct
    {
        Ogre::ColourValue colour;
        const char* text;
    } cases[] = {
        {Ogre::ColourValue(0, 0, 0, 1), "000000"},
        {Ogre::ColourValue(1, 1, 1, 0), "ffffff"},
        {Ogre::ColourValue(1, 0.5f, 0.0625f), "ff7f0f"},   // cut, not rounded
        {Ogre::ColourValue(233 / 255.0f, 201 / 255.0f, 133 / 255.0f), "e9c985"},
        {Ogre::ColourValue(2.0f, -1.0f, 0.999f), "ff00fe"},   // out of range: held to two digits
    };
    for(const auto& c : cases)
        EXPECT_EQ(c.text, OgreColorToString(c.colour)) << c.colour;
}

// White maps to XYZ scaled so that Y is 100; red alone gives its column of the conversion; small
// values are divided by 12.92 rather than raised to the exponent; XYZToRGB undoes RGBToXYZ for
// each exponent to within 1e-3.
TEST(GeometryHelpersTest, ColourSpacesRoundTrip)
{
    const Ogre::Vector3 white = RGBToXYZ({1, 1, 1}, 2.4f);
    EXPECT_TRUE(white.positionEquals({95.05f, 100.0f, 108.9f}, 0.01f)) << white;
    EXPECT_TRUE(RGBToXYZ({1, 0, 0}, 2.4f).positionEquals({41.24f, 21.26f, 1.93f}, 0.01f));
    EXPECT_TRUE(RGBToXYZ({0.02f, 0, 0}, 2.4f).positionEquals(Ogre::Vector3(41.24f, 21.26f, 1.93f) * 0.02f / 12.92f,
                                                             1e-4f))
        << "dark values are linear";
    EXPECT_EQ(Ogre::Vector3::ZERO, RGBToXYZ({0, 0, 0}, 2.4f));
    for(float exponent : {2.2f, 2.4f})
        for(const Ogre::Vector3& rgb : {Ogre::Vector3(0.2f, 0.5f, 0.9f), Ogre::Vector3(1, 1, 1),
                                        Ogre::Vector3(0.001f, 0.03f, 0.6f), Ogre::Vector3(0, 0, 0)})
            EXPECT_TRUE(XYZToRGB(RGBToXYZ(rgb, exponent), exponent).positionEquals(rgb, 1e-3f))
                << rgb << " exponent " << exponent;
}
