// A clock for waits that are meant to succeed: like FastNetClock each pause moves
// the clock on by what was asked, but it really sleeps 30 ms, so a peer's thread
// gets seconds of real time on a busy machine before a 101-try wait runs out, and
// the wait still ends as soon as the answer is there.
#pragma once

#include "net/lobbynet/NetClock.h"

#include <atomic>
#include <chrono>
#include <thread>

class PatientNetClock : public lobbynet::NetClock
{
public:
    uint64_t nowMs() const override { return mNow; }
    void sleepMs(unsigned ms) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        mNow += ms;
    }
    void advance(uint64_t ms) { mNow += ms; }

private:
    std::atomic<uint64_t> mNow{0};
};
