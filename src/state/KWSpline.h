// A response curve given as equally spaced samples, read by linear
// interpolation and continued as a straight line past its last sample. The car
// code builds its power, contact and steering curves from car-file arrays and
// reads them many times per physics step: getPoint allocates nothing.
#pragma once

#include <vector>

class KWSpline
{
public:
    // Note the order: the factor on the input comes first.
    void init(const std::vector<float>& samples, float xFactor, float yFactor);
    float getPoint(float x) const;

    const std::vector<float>& getSamples() const { return mSamples; }
    float getXScale() const { return mXScale; }
    float getYScale() const { return mYScale; }
    // The sticky cheat raises a curve's output without touching its table.
    void setYScale(float yFactor) { mYScale = yFactor; }

private:
    std::vector<float> mSamples;
    float mYScale = 1.0f;
    float mXScale = 1.0f;
};
