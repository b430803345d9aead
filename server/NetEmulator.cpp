#include "NetEmulator.h"

#include <cmath>

NetEmulator::NetEmulator(const NetEmOptions& options)
    // A probability outside 0..1 (or not a number) from a careless caller means
    // "never" or "always", not undefined behaviour of the distribution.
    : mLoss(std::isfinite(options.loss) ? std::fmin(std::fmax(options.loss, 0.0), 1.0) : 0.0)
    , mDelayMs(options.delayMs)
    , mJitterMs(options.jitterMs)
    , mRandom(options.seed)
{
}

bool NetEmulator::active() const { return mLoss > 0.0 || mDelayMs > 0 || mJitterMs > 0; }

bool NetEmulator::admit(Datagram datagram, uint64_t nowMs)
{
    if(mLoss > 0.0 && std::bernoulli_distribution(mLoss)(mRandom))
        return false;
    uint64_t holdMs = mDelayMs;
    if(mJitterMs > 0)
        holdMs += std::uniform_int_distribution<unsigned>(0, mJitterMs)(mRandom);
    if(mHeld.size() >= MaxHeld)
        return false;
    mHeld.push(Held{nowMs + holdMs, mNextOrder++, std::move(datagram)});
    return true;
}

std::optional<uint64_t> NetEmulator::nextDueMs() const
{
    if(mHeld.empty())
        return std::nullopt;
    return mHeld.top().dueMs;
}

std::vector<NetEmulator::Datagram> NetEmulator::release(uint64_t nowMs)
{
    std::vector<Datagram> due;
    while(!mHeld.empty() && mHeld.top().dueMs <= nowMs)
    {
        // The queue only hands out const references; the held entry is dropped right after.
        due.push_back(std::move(const_cast<Held&>(mHeld.top()).datagram));
        mHeld.pop();
    }
    return due;
}
