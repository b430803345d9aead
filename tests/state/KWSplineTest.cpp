// Curve readings inside, between, before and past the samples.
#include "state/KWSpline.h"

#include <gtest/gtest.h>

TEST(KWSplineTest, InterpolatesAndContinuesTheEndSegments)
{
    KWSpline plain, scaled, single, empty;
    plain.init({0, 10, 20}, 1.0f, 1.0f);
    scaled.init({0, 10, 20}, 2.0f, 0.5f);
    single.init({7}, 1.0f, 2.0f);
    const struct
    {
        const KWSpline* curve;
        float x;
        float y;
    } cases[] = {
        {&plain, 0.5f, 5.0f},   {&plain, 2.0f, 20.0f},   {&plain, 3.0f, 30.0f},  // continued past the end
        {&plain, -5.0f, 0.0f},  {&plain, -0.5f, -5.0f},  // first sample, first segment continued
        {&plain, 1.25f, 12.5f}, {&scaled, 0.5f, 5.0f},   {&scaled, 1.5f, 15.0f},
        {&single, 3.0f, 14.0f}, {&single, -3.0f, 14.0f}, {&empty, 1.0f, 0.0f},
        {&plain, 1.0e30f, 1.0e31f},
    };
    for(const auto& c : cases)
        EXPECT_FLOAT_EQ(c.y, c.curve->getPoint(c.x)) << "x " << c.x;
}
