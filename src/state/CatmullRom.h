// The weights of a uniform Catmull-Rom curve: a point at t (0 to 1, or a little
// beyond) between points i and i + 1 is the weighted sum of points i - 1, i,
// i + 1 and i + 2. The computer drivers follow their driving lines with it and
// the sample data draws its lines with it. Header only, no allocation.
#pragma once

#include <array>

namespace CatmullRom
{
    inline std::array<float, 4> weights(float t)
    {
        const float t2 = t * t, t3 = t2 * t;
        return {-0.5f * t3 + t2 - 0.5f * t, 1.5f * t3 - 2.5f * t2 + 1.0f, -1.5f * t3 + 2.0f * t2 + 0.5f * t,
                0.5f * t3 - 0.5f * t2};
    }

    // d/dt of the weights: the curve's slope at t.
    inline std::array<float, 4> slopeWeights(float t)
    {
        const float t2 = t * t;
        return {-1.5f * t2 + 2.0f * t - 0.5f, 4.5f * t2 - 5.0f * t, -4.5f * t2 + 4.0f * t + 0.5f, 1.5f * t2 - t};
    }
}
