// Paused time does not count; pausing and resuming twice changes nothing.
#include "state/PausedTimer.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

TEST(PausedTimerTest, PauseAndResumeThroughTime)
{
    FakeClock clock;
    clock.advance(5000);   // the clock's own reading does not matter
    PausedTimer timer(&clock);
    EXPECT_EQ(0u, timer.getMilliseconds());

    // step: {what to do, ms to advance afterwards, expected reading}
    enum Action { Nothing, Pause, Resume, Reset };
    const struct
    {
        Action action;
        uint32_t advance;
        uint32_t reading;
    } steps[] = {
        {Nothing, 1500, 1500},
        {Pause, 700, 1500},     // paused: frozen
        {Pause, 100, 1500},     // a second pause changes nothing
        {Resume, 0, 1500},      // continues from the frozen value
        {Nothing, 100, 1600},
        {Resume, 50, 1650},     // resume without a pause changes nothing
        {Pause, 10, 1650},
        {Reset, 0, 0},          // reset while paused: running from 0
        {Nothing, 20, 20},
    };
    for(const auto& step : steps)
    {
        if(step.action == Pause)
            timer.pause();
        if(step.action == Resume)
            timer.resume();
        if(step.action == Reset)
            timer.reset();
        clock.advance(step.advance);
        EXPECT_EQ(step.reading, timer.getMilliseconds());
    }
    EXPECT_FALSE(timer.isPaused());
}

TEST(PausedTimerTest, TimersSharingAClockKeepTheirOwnStart)
{
    FakeClock clock;
    PausedTimer race(&clock);
    clock.advance(300);
    PausedTimer lap(&clock);
    clock.advance(200);
    lap.reset();
    clock.advance(50);
    EXPECT_EQ(550u, race.getMilliseconds());
    EXPECT_EQ(50u, lap.getMilliseconds());
}
