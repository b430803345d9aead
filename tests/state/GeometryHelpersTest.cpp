// Angles, projection and power-of-two rounding.
#include "state/GeometryHelpers.h"

#include <gtest/gtest.h>

TEST(GeometryHelpersTest, SignedAngleAboutTheUpAxis)
{
    EXPECT_FLOAT_EQ(0.0f, GetSignedAngle({0, 0, 1}, {0, 0, 1}));
    EXPECT_NEAR(-90.0f, GetSignedAngle({0, 0, 1}, {1, 0, 0}), 1e-3);
    EXPECT_NEAR(90.0f, GetSignedAngle({1, 0, 0}, {0, 0, 1}), 1e-3);
    EXPECT_NEAR(-90.0f, GetSignedAngle({0, 0, 5}, {3, 0, 0}), 1e-3) << "lengths do not matter";
    EXPECT_NEAR(180.0f, std::fabs(GetSignedAngle({0, 0, 1}, {0, 0, -1})), 1e-3);
}

TEST(GeometryHelpersTest, AngleBetweenOrientationsTakesTheShortWay)
{
    const Ogre::Quaternion q(Ogre::Degree(30), Ogre::Vector3::UNIT_Y);
    EXPECT_TRUE(GetAngleBetweenQuaternions(q, q).positionEquals(Ogre::Vector3::ZERO, 1e-4f));
    EXPECT_TRUE(GetAngleBetweenQuaternions(q, -q).positionEquals(Ogre::Vector3::ZERO, 1e-4f));
    const Ogre::Quaternion turned(Ogre::Degree(120), Ogre::Vector3::UNIT_Y);
    EXPECT_TRUE(GetAngleBetweenQuaternions(q, turned)
                    .positionEquals(Ogre::Vector3::UNIT_Y * Ogre::Degree(90).valueRadians(), 1e-4f));
}

TEST(GeometryHelpersTest, ProjectionOntoASegment)
{
    const Ogre::Vector3 a(0, 0, 0), b(10, 0, 0);
    EXPECT_EQ(Ogre::Vector3(4, 0, 0), ProjectPointOnLine({4, 3, 0}, a, b));
    EXPECT_EQ(a, ProjectPointOnLine({-4, 3, 0}, a, b));
    EXPECT_EQ(b, ProjectPointOnLine({14, -3, 0}, a, b));
    EXPECT_EQ(a, ProjectPointOnLine({1, 1, 1}, a, a));
}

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
