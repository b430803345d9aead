#include "rules/MinStdRandom.h"

#include <chrono>
#include <cmath>

namespace
{
    constexpr uint64_t Multiplier = 16807;
    constexpr uint64_t Modulus = 2147483647;
}

void MinStdRandom::seed(uint32_t seed)
{
    mState = static_cast<uint32_t>(seed % Modulus);
    if(mState == 0)
        mState = 1;
    mIsSeeded = true;
}

uint32_t MinStdRandom::next()
{
    if(!mIsSeeded)
    {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::system_clock::now().time_since_epoch());
        // Reduced before narrowing, so the seed stays the clock's seconds modulo 2^31 - 1.
        seed(static_cast<uint32_t>(static_cast<uint64_t>(seconds.count()) % Modulus));
    }
    mState = static_cast<uint32_t>(mState * Multiplier % Modulus);
    return mState;
}

float MinStdRandom::uniform()
{
    // Near the top of the range the single-precision quotient rounds up to 1.
    const float u = static_cast<float>(next() - 1) / 2147483648.0f;
    return u < 1.0f ? u : std::nextafter(1.0f, 0.0f);
}

float MinStdRandom::between(float a, float b)
{
    return a + uniform() * (b - a);
}
