/*
 * Answers true, and restarts the wait, only when the injected clock has moved more than
 * INTERVAL_MS past the last true answer.
 */
#include "app/RedrawThrottle.h"

#include <utility>

RedrawThrottle::RedrawThrottle(Clock clock)
    : mClock(std::move(clock)), mLastRedraw(mClock())
{
}

bool RedrawThrottle::isRedrawDue()
{
    const unsigned long now = mClock();
    if(now - mLastRedraw <= INTERVAL_MS)
        return false;
    mLastRedraw = now;
    return true;
}
