// The minimal standard generator (multiplier 16807, modulus 2^31 - 1): the run's
// one generator (Randomizer) is one, and tests make their own. Cheap and fully
// repeatable: tests seed it; otherwise it seeds itself from the clock at its
// first draw.
#pragma once

#include <cstdint>

class MinStdRandom
{
public:
    // Unseeded: the first draw seeds it from the clock's whole seconds.
    MinStdRandom() = default;
    explicit MinStdRandom(uint32_t seed) { this->seed(seed); }

    // The seed is reduced modulo 2^31 - 1; 0, which would stay 0 for ever, becomes 1.
    void seed(uint32_t seed);
    bool isSeeded() const { return mIsSeeded; }

    // The next value, 1 to 2147483646.
    uint32_t next();
    // (next - 1) / 2^31 in single precision, always below 1.
    float uniform();
    // a + uniform() * (b - a).
    float between(float a, float b);

private:
    uint32_t mState = 1;
    bool mIsSeeded = false;
};
