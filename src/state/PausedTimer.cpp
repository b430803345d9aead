/*
 * Tracks elapsed milliseconds as the clock reading minus an offset that grows by each paused span.
 */
#include "state/PausedTimer.h"

PausedTimer::PausedTimer(MillisecondClock* clock)
    : mClock(clock), mClockStart(clock ? clock->getMilliseconds() : 0)
{
}

uint32_t PausedTimer::clockMilliseconds() const
{
    return mClock ? mClock->getMilliseconds() - mClockStart : static_cast<uint32_t>(mTimer.getMilliseconds());
}

uint32_t PausedTimer::getMilliseconds() const
{
    return mIsPaused ? mPausedValue : clockMilliseconds() - mOffset;
}

void PausedTimer::reset()
{
    if(mClock)
        mClockStart = mClock->getMilliseconds();
    else
        mTimer.reset();
    mPausedValue = 0;
    mOffset = 0;
    mIsPaused = false;
}

void PausedTimer::pause()
{
    if(mIsPaused)
        return;
    mPausedValue = clockMilliseconds() - mOffset;
    mIsPaused = true;
}

void PausedTimer::resume()
{
    if(!mIsPaused)
        return;
    // Example: pausing at 1000 ms with offset 0 freezes 1000; resuming at clock 1500 sets offset
    // 500, so clock 1600 reads 1100.
    mOffset = clockMilliseconds() - mPausedValue;
    mIsPaused = false;
}
