#include "SourceRateLimiter.h"

#include <gtest/gtest.h>

using std::chrono::milliseconds;

namespace
{
    asio::ip::address at(const char* text)
    {
        return asio::ip::make_address(text);
    }
}

TEST(SourceRateLimiterTest, AnswersEachSourceAFewTimesAWindow)
{
    SourceRateLimiter limiter(5, milliseconds(1000), 3);
    const SourceRateLimiter::Clock::time_point t0{};
    for(int i = 0; i < 5; ++i)
        EXPECT_TRUE(limiter.allow(at("10.0.0.1"), t0 + milliseconds(i * 100))) << i;
    EXPECT_FALSE(limiter.allow(at("10.0.0.1"), t0 + milliseconds(500)));
    EXPECT_FALSE(limiter.allow(at("10.0.0.1"), t0 + milliseconds(999)));
    EXPECT_TRUE(limiter.allow(at("10.0.0.2"), t0 + milliseconds(999))) << "another source has its own count";
    // The window slides: the first answer ages out at 1000 ms, the second at 1100.
    EXPECT_TRUE(limiter.allow(at("10.0.0.1"), t0 + milliseconds(1000)));
    EXPECT_FALSE(limiter.allow(at("10.0.0.1"), t0 + milliseconds(1050)));
    EXPECT_TRUE(limiter.allow(at("10.0.0.1"), t0 + milliseconds(1100)));

    // At most three sources remembered: a fourth waits until old ones age out.
    EXPECT_TRUE(limiter.allow(at("10.0.0.3"), t0 + milliseconds(1200)));
    EXPECT_FALSE(limiter.allow(at("10.0.0.4"), t0 + milliseconds(1200)));
    EXPECT_TRUE(limiter.allow(at("10.0.0.4"), t0 + milliseconds(2500)));
}

TEST(SourceRateLimiterTest, AnIPv6Slash64IsOneSourceAndAMappedIPv4AddressItsIPv4Self)
{
    SourceRateLimiter limiter(2, milliseconds(1000));
    const SourceRateLimiter::Clock::time_point t0{};
    // Each address of one /64 a new one, as a host that holds the /64 may pick at will.
    EXPECT_TRUE(limiter.allow(at("2001:db8:1:2::1"), t0));
    EXPECT_TRUE(limiter.allow(at("2001:db8:1:2:ffff:ffff:ffff:fffe"), t0));
    EXPECT_FALSE(limiter.allow(at("2001:db8:1:2:abcd::9"), t0));
    EXPECT_TRUE(limiter.allow(at("2001:db8:1:3::1"), t0)) << "the next /64 is another source";

    EXPECT_TRUE(limiter.allow(at("192.0.2.7"), t0));
    EXPECT_TRUE(limiter.allow(at("::ffff:192.0.2.7"), t0));
    EXPECT_FALSE(limiter.allow(at("192.0.2.7"), t0)) << "one IPv4 peer, whichever socket it came in on";
    EXPECT_TRUE(limiter.allow(at("192.0.2.8"), t0)) << "IPv4 stays per address";
}
