// A budget of events over time: up to `burst` at once, refilled at `perSecond`,
// on a clock the caller passes in (milliseconds, never going back), so that the
// rules that keep budgets are tested on a driven clock. kw-lobby keeps one per
// member for what it relays to others. Whole numbers only: a thousandth of an
// event per millisecond per unit of rate.
#pragma once

#include <algorithm>
#include <cstdint>

class TokenBucket
{
public:
    TokenBucket(uint32_t perSecond, uint32_t burst, uint64_t nowMs)
        : mPerSecond(perSecond), mCapacity(uint64_t(burst) * Unit), mTokens(mCapacity), mLastMs(nowMs)
    {
    }

    // True, and one event taken from the budget, when one is left at nowMs.
    bool take(uint64_t nowMs)
    {
        refill(nowMs);
        if(mTokens < Unit)
            return false;
        mTokens -= Unit;
        return true;
    }

    // Back to its whole burst by nowMs: it then holds nothing worth keeping.
    bool full(uint64_t nowMs)
    {
        refill(nowMs);
        return mTokens == mCapacity;
    }

private:
    static constexpr uint64_t Unit = 1000;

    void refill(uint64_t nowMs)
    {
        if(nowMs <= mLastMs)
            return;
        // Past a whole burst's worth the product could only overflow.
        const uint64_t elapsed = std::min<uint64_t>(nowMs - mLastMs, 1000ull * 1000 * 1000);
        mTokens = std::min(mCapacity, mTokens + elapsed * mPerSecond);
        mLastMs = nowMs;
    }

    uint64_t mPerSecond;
    uint64_t mCapacity;
    uint64_t mTokens;
    uint64_t mLastMs;
};
