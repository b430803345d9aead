#include "state/KWSpline.h"

#include <cmath>

void KWSpline::init(const std::vector<float>& samples, float xFactor, float yFactor)
{
    mSamples = samples;
    mXScale = xFactor;
    mYScale = yFactor;
}

float KWSpline::getPoint(float x) const
{
    const size_t n = mSamples.size();
    if(n == 0)
        return 0.0f;
    // One sample has no slope to continue: the curve is that constant.
    if(n == 1)
        return mSamples[0] * mYScale;

    const float t = x * mXScale;
    const float whole = std::trunc(t);
    float f = t - whole;
    size_t i = 0;
    if(whole < 0.0f)
        f = 0.0f;   // t <= -1: the first sample
    else if(whole < static_cast<float>(n))
        i = static_cast<size_t>(whole);
    else
        i = n - 1;   // past the table (and NaN-free huge inputs): continue the last segment

    float v;
    if(i < n - 1)
        v = (1.0f - f) * mSamples[i] + f * mSamples[i + 1];
    else
        v = mSamples[n - 1] + (mSamples[n - 1] - mSamples[n - 2]) * (t - static_cast<float>(n - 1));
    return v * mYScale;
}
