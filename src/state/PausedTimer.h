// A millisecond clock that can be paused and resumed; paused time does not count.
// The race clock and every car's lap timer are PausedTimers, paused together when
// the game pauses. Arithmetic is unsigned 32-bit and wraps. Tests hand in their
// own clock; otherwise the engine's timer runs underneath.
#pragma once

#include <OgreTimer.h>

#include <cstdint>

// A clock underneath PausedTimers; one clock may serve many timers.
class MillisecondClock
{
public:
    virtual ~MillisecondClock() = default;
    virtual uint32_t getMilliseconds() = 0;
};

class PausedTimer
{
public:
    // clock: not owned, must outlive the timer; null uses the engine's timer.
    explicit PausedTimer(MillisecondClock* clock = nullptr);

    uint32_t getMilliseconds() const;
    void reset();
    void pause();
    void resume();
    bool isPaused() const { return mIsPaused; }

private:
    uint32_t clockMilliseconds() const;

    mutable Ogre::Timer mTimer;
    MillisecondClock* mClock;
    uint32_t mClockStart = 0;     // the injected clock's reading at the last reset
    uint32_t mPausedValue = 0;
    uint32_t mOffset = 0;
    bool mIsPaused = false;
};
