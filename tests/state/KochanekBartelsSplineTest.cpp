// The tension-continuity-bias curve: through its points, straight along evenly
// spaced points on a line, tangents shaped by tension, settings kept by -2,
// and the ease-in/ease-out remapping.
#include "state/KochanekBartelsSpline.h"

#include <gtest/gtest.h>

namespace
{
    const std::vector<Ogre::Vector3> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    const std::vector<Ogre::Vector3> bend = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}};
}

TEST(KochanekBartelsSplineTest, PassesThroughItsPoints)
{
    KochanekBartelsSpline curve(bend, 0.3f, -0.2f, 0.5f);
    EXPECT_TRUE(curve.ComputePoint(0.0f).positionEquals(bend[0], 1e-5f));
    EXPECT_TRUE(curve.ComputePoint(0.5f).positionEquals(bend[1], 1e-5f)) << "the segments meet at the middle point";
    EXPECT_TRUE(curve.ComputePoint(1.0f).positionEquals(bend[2], 1e-5f));
    float t = 0.0f;
    EXPECT_TRUE(curve.ComputePoint(t, 1, 2).positionEquals(bend[1], 1e-5f));
    t = 1.0f;
    EXPECT_TRUE(curve.ComputePoint(t, 1, 2).positionEquals(bend[2], 1e-5f));
}

TEST(KochanekBartelsSplineTest, EvenPointsOnALineGiveAnEvenLine)
{
    KochanekBartelsSpline curve(line, 0.0f, 0.0f, 0.0f);
    for(float t : {0.1f, 0.25f, 0.5f, 0.8f})
        EXPECT_TRUE(curve.ComputePoint(t).positionEquals({3.0f * t, 0, 0}, 1e-4f)) << t;
    KochanekBartelsSpline two({{0, 0, 0}, {0, 2, 0}}, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(two.ComputePoint(0.25f).positionEquals({0, 0.5f, 0}, 1e-5f));
}

TEST(KochanekBartelsSplineTest, TensionShapesTheInnerTangents)
{
    // With full tension the inner points have no tangent: the curve lingers
    // there, so a quarter of the way into the second segment it has gone less far.
    KochanekBartelsSpline loose(line, 0.0f, 0.0f, 0.0f), tight(line, 0.0f, 1.0f, 0.0f);
    float t = 0.25f;
    const Ogre::Vector3 a = loose.ComputePoint(t, 1, 2), b = tight.ComputePoint(t, 1, 2);
    EXPECT_NEAR(1.25f, a.x, 1e-5f);
    // Both tangents 0: only the Hermite weights of the two points remain.
    EXPECT_NEAR(1.0f * (1 - 0.15625f) + 2.0f * 0.15625f, b.x, 1e-5f);

    // -2 keeps a setting; anything else replaces it.
    tight.Precompute(-2.0f, -2.0f, -2.0f);
    EXPECT_NEAR(b.x, tight.ComputePoint(t, 1, 2).x, 1e-6f);
    tight.Precompute(-2.0f, 0.0f, -2.0f);
    EXPECT_NEAR(a.x, tight.ComputePoint(t, 1, 2).x, 1e-6f);
}

TEST(KochanekBartelsSplineTest, MisuseGivesPlainAnswers)
{
    KochanekBartelsSpline none({}, 0, 0, 0), one({{1, 2, 3}}, 0, 0, 0), curve(bend, 0, 0, 0);
    EXPECT_EQ(Ogre::Vector3::ZERO, none.ComputePoint(0.5f));
    EXPECT_EQ(Ogre::Vector3(1, 2, 3), one.ComputePoint(0.5f));
    EXPECT_EQ(bend[0], curve.ComputePoint(-1.0f));
    EXPECT_EQ(bend[2], curve.ComputePoint(7.0f));
    float t = 0.5f;
    EXPECT_EQ(Ogre::Vector3::ZERO, curve.ComputePoint(t, 1, 3));
}

TEST(KochanekBartelsSplineTest, EaseInAndOut)
{
    const struct
    {
        float t, a, b, eased;
    } cases[] = {
        {0.3f, 0.0f, 0.0f, 0.3f},                   // no easing
        {0.25f, 0.5f, 0.5f, 0.125f},  {0.75f, 0.5f, 0.5f, 0.875f},
        {0.25f, 1.0f, 1.0f, 0.125f},                // shares above 1 in all scaled down
        {0.5f, 0.2f, 0.2f, 0.5f},     {0.1f, 0.2f, 0.2f, 0.03125f}, {1.0f, 0.2f, 0.2f, 1.0f},
        {0.0f, 0.3f, 0.0f, 0.0f},     {1.0f, 0.3f, 0.0f, 1.0f},     // one side without easing
        {0.0f, 0.0f, 0.3f, 0.0f},     {1.0f, 0.0f, 0.3f, 1.0f},
    };
    for(const auto& c : cases)
        EXPECT_NEAR(c.eased, KochanekBartelsSpline::Ease(c.t, c.a, c.b), 1e-5f)
            << "t " << c.t << ", a " << c.a << ", b " << c.b;
}
