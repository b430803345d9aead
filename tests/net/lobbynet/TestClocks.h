// Clocks for the network clients' tests: the clients' blocking waits (101 tries
// 100 ms apart, wait periods of about 10 s) run through them in a moment.
#pragma once

#include "net/lobbynet/NetClock.h"

#include <atomic>
#include <chrono>
#include <thread>

// Moves only when told to, or by the pauses taken on it.
class ManualNetClock : public lobbynet::NetClock
{
public:
    uint64_t nowMs() const override { return mNow; }
    void sleepMs(unsigned ms) override { mNow += ms; }
    void advance(uint64_t ms) { mNow += ms; }

private:
    std::atomic<uint64_t> mNow{0};
};

// Each pause moves the clock on by what was asked but really sleeps only a
// millisecond, so a scripted peer on another thread still gets its turn while a
// client waits: a 10 s wait of 101 tries takes about a tenth of a second.
class FastNetClock : public lobbynet::NetClock
{
public:
    uint64_t nowMs() const override { return mNow; }
    void sleepMs(unsigned ms) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        mNow += ms;
    }
    void advance(uint64_t ms) { mNow += ms; }

private:
    std::atomic<uint64_t> mNow{0};
};
