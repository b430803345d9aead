#include "net/lobbynet/RefusalLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using lobbynet::RefusalLog;

namespace
{
    struct RefusalLogTest : ::testing::Test
    {
        std::vector<std::string> lines;
        RefusalLog log{[this](const std::string& line) { lines.push_back(line); }, 10000, 4};
    };
}

TEST_F(RefusalLogTest, FirstInFullThenCountsAtMostEveryPeriod)
{
    log.note("conn 1", "CloseRoom refused", "[Rooms]: conn 1 may not close the room", 0);
    for(uint64_t t = 1; t <= 20000; ++t)   // 20,000 refusals over 20 s
        log.note("conn 1", "CloseRoom refused", "unused", t);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "[Rooms]: conn 1 may not close the room");
    EXPECT_EQ(lines[1], "CloseRoom refused from conn 1: 10000 more in the last 10 s");
    EXPECT_EQ(lines[2], "CloseRoom refused from conn 1: 10000 more in the last 10 s");
}

TEST_F(RefusalLogTest, KindsAndSourcesAreSeparateAndFlushWritesLeftoverCounts)
{
    log.note("a", "bad", "a bad", 0);
    log.note("a", "worse", "a worse", 0);
    log.note("b", "bad", "b bad", 0);
    log.note("a", "bad", "", 5);
    log.note("a", "bad", "", 6);
    EXPECT_EQ(lines, (std::vector<std::string>{"a bad", "a worse", "b bad"}));
    log.flush(9999);
    EXPECT_EQ(lines.size(), 3u);
    log.flush(11000);   // flushes look at most ten times a period
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], "bad from a: 2 more in the last 11 s");
    log.flush(30000);
    EXPECT_EQ(lines.size(), 4u);   // nothing new to count
}

TEST_F(RefusalLogTest, ForgetWritesTheCountAndAReturningSourceIsNamedAgain)
{
    log.note("c", "bad", "c bad", 0);
    log.note("c", "bad", "", 1);
    log.forget("c", 2);
    log.note("c", "bad", "c bad again", 3);
    EXPECT_EQ(lines, (std::vector<std::string>{"c bad", "bad from c: 1 more in the last 1 s", "c bad again"}));
}

TEST_F(RefusalLogTest, ManySourcesShareOneEntryPastTheCap)
{
    for(int source = 0; source < 1000; ++source)
        for(int repeat = 0; repeat < 3; ++repeat)
            log.note("s" + std::to_string(source), "bad", "s" + std::to_string(source) + " bad", 0);
    EXPECT_LE(log.entries(), 5u);
    // four named sources and one line for everyone else
    EXPECT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines.back(), "bad from other sources (too many sources to name each)");
    log.flush(10000);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "bad from other sources: 2987 more in the last 10 s"), lines.end());
    // Sources quiet for ten periods make room for new ones.
    log.flush(200000);
    log.note("late", "bad", "late bad", 200000);
    EXPECT_EQ(lines.back(), "late bad");
}

// What peers say, logged: each line of a talkative source at most once a
// period, in full, with how many went unwritten before it; the last line of a
// burst comes out when its period is up.
TEST(RefusalLogLines, AtMostOneLineASecondFromEachSourceEndingWithTheLast)
{
    std::vector<std::string> lines;
    RefusalLog log([&](const std::string& line) { lines.push_back(line); }, 1000, 4, RefusalLog::Repeat::Lines);
    for(uint64_t t = 0; t < 3000; t += 50)   // 20 a second for 3 s from bob
        log.note("bob", "message", "bob says " + std::to_string(t), t);
    log.note("ann", "message", "ann says hi", 2990);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "bob says 0",
                         "bob says 1000 (19 more of this kind from bob not logged before it)",
                         "bob says 2000 (19 more of this kind from bob not logged before it)",
                         "ann says hi",
                     }));
    log.flush(2999);
    EXPECT_EQ(lines.size(), 4u) << "within the period";
    log.flush(3100);
    EXPECT_EQ(lines.back(), "bob says 2950 (18 more of this kind from bob not logged before it)");
    log.note("bob", "message", "bob again", 3200);   // within a second of the last line: held
    log.flush(4100);
    EXPECT_EQ(lines.back(), "bob again");
}
