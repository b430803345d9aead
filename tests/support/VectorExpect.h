// A vector compared with the one a test expects, component by component, each
// failure naming its component. For tests of readers and geometry that carry
// values through float transforms.
#pragma once

#include <OgreVector.h>

#include <gtest/gtest.h>

inline void expectNear(const Ogre::Vector3& actual, const Ogre::Vector3& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}
