#include "SourceRateLimiter.h"

#include <gtest/gtest.h>

using std::chrono::milliseconds;

TEST(SourceRateLimiterTest, AnswersEachSourceAFewTimesAWindow)
{
    SourceRateLimiter limiter(5, milliseconds(1000), 3);
    const SourceRateLimiter::Clock::time_point t0{};
    for(int i = 0; i < 5; ++i)
        EXPECT_TRUE(limiter.allow("10.0.0.1", t0 + milliseconds(i * 100))) << i;
    EXPECT_FALSE(limiter.allow("10.0.0.1", t0 + milliseconds(500)));
    EXPECT_FALSE(limiter.allow("10.0.0.1", t0 + milliseconds(999)));
    EXPECT_TRUE(limiter.allow("10.0.0.2", t0 + milliseconds(999))) << "another source has its own count";
    // The window slides: the first answer ages out at 1000 ms, the second at 1100.
    EXPECT_TRUE(limiter.allow("10.0.0.1", t0 + milliseconds(1000)));
    EXPECT_FALSE(limiter.allow("10.0.0.1", t0 + milliseconds(1050)));
    EXPECT_TRUE(limiter.allow("10.0.0.1", t0 + milliseconds(1100)));

    // At most three sources remembered: a fourth waits until old ones age out.
    EXPECT_TRUE(limiter.allow("10.0.0.3", t0 + milliseconds(1200)));
    EXPECT_FALSE(limiter.allow("10.0.0.4", t0 + milliseconds(1200)));
    EXPECT_TRUE(limiter.allow("10.0.0.4", t0 + milliseconds(2500)));
}
