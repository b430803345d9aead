#include "app/RedrawThrottle.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // The milliseconds at which callbacks arrive, and those of them that redraw.
    std::vector<unsigned long> redrawsAt(unsigned long start, const std::vector<unsigned long>& callbacks)
    {
        unsigned long now = start;
        RedrawThrottle throttle([&now] { return now; });
        std::vector<unsigned long> redraws;
        for(unsigned long time : callbacks)
        {
            now = time;
            if(throttle.isRedrawDue())
                redraws.push_back(time);
        }
        return redraws;
    }
}

TEST(RedrawThrottleTest, RedrawsOncePerRunOfMoreThanFiveMilliseconds)
{
    std::vector<unsigned long> everyMillisecond;
    for(unsigned long t = 1; t <= 20; ++t)
        everyMillisecond.push_back(t);

    const struct
    {
        unsigned long start;
        std::vector<unsigned long> callbacks;
        std::vector<unsigned long> redraws;
    } cases[] = {
        {0, everyMillisecond, {6, 12, 18}},
        {0, {5}, {}},                  // too soon after construction
        {0, {6}, {6}},
        {100, {105, 106, 111, 112}, {106, 112}},
        {0, {3, 9, 10, 15, 16}, {9, 15}},   // a callback without a redraw does not restart the run
        {0, {1000}, {1000}},
    };
    for(const auto& c : cases)
        EXPECT_EQ(redrawsAt(c.start, c.callbacks), c.redraws);
}
