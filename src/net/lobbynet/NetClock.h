// Time as the network clients see it: a monotonic millisecond clock and a way
// to pause. The blocking waits of the lobby and session clients (101 tries 100
// ms apart, wait periods of about 10 s) go through it, so tests hand in a clock
// whose pauses only move its time on and run those waits in no time at all.
#pragma once

#include <cstdint>
#include <memory>

namespace lobbynet
{
    class NetClock
    {
    public:
        virtual ~NetClock() = default;
        // Milliseconds since some fixed moment; never goes back.
        virtual uint64_t nowMs() const = 0;
        virtual void sleepMs(unsigned ms) = 0;

        // The real clock (SFML's clock and sleep), shared by every client that is
        // given no other.
        static std::shared_ptr<NetClock> system();
    };

    // A millisecond stopwatch on a NetClock, started when made.
    class NetTimer
    {
    public:
        explicit NetTimer(std::shared_ptr<NetClock> clock) : mClock(std::move(clock)), mStartMs(mClock->nowMs()) {}
        void reset() { mStartMs = mClock->nowMs(); }
        uint64_t getMilliseconds() const { return mClock->nowMs() - mStartMs; }

    private:
        std::shared_ptr<NetClock> mClock;
        uint64_t mStartMs;
    };
}
