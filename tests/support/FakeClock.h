// A clock that moves only when a test says so, for PausedTimer and everything
// that keeps time with one.
#pragma once

#include "state/PausedTimer.h"

class FakeClock : public MillisecondClock
{
public:
    uint32_t getMilliseconds() override { return mNow; }
    void advance(uint32_t milliseconds) { mNow += milliseconds; }

private:
    uint32_t mNow = 0;
};
