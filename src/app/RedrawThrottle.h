// Decides when a window redraw is due while resources load: at most one redraw per
// run of more than 5 ms. Used by CustomTrayManager; the clock is a seam for tests.
#pragma once

#include <functional>

class RedrawThrottle
{
public:
    using Clock = std::function<unsigned long()>;   // milliseconds, never decreasing

    static constexpr unsigned long INTERVAL_MS = 5;

    // The first interval starts now.
    explicit RedrawThrottle(Clock clock);

    // True when more than INTERVAL_MS have passed since construction or the last
    // redraw; a true answer starts the next interval.
    bool isRedrawDue();

private:
    Clock mClock;
    unsigned long mLastRedraw;
};
