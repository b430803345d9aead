/*
 * Tests reliable RequestSync traffic. Reliable requests carry a sequence number that starts at 1
 * and wraps at 1024, at most 32 may wait unacknowledged, and each waiting one is sent again after
 * more than a second; unreliable requests carry seqIdx 1025. Incoming Sync messages are reported
 * only when their number is within 31 ahead of the last accepted one, or when it lies outside
 * 0..1023. Acks arrive as host datagrams through deliver, and resends are prompted by advancing
 * the clock and calling receive(0).
 */
#include "SessionFixture.h"

using lobbynet::Json;

namespace
{
    // The Ack datagram the host sends to acknowledge one sequence number.
    Json ack(unsigned seqIdx)
    {
        return {{"jsonClass", "BackendMessage$Ack"}, {"seqIdx", seqIdx}};
    }
}

TEST_F(SessionTest, AtMostThirtyTwoReliableRequestsWaitAndAnAckFreesAPlace)
{
    start();
    for(unsigned i = 1; i <= 32; ++i)
    {
        ASSERT_TRUE(session->sync(100 + i, 5, true)) << i;
        EXPECT_EQ(fromClient(), (Json{{"jsonClass", "BackendMessage$RequestSync"},
                                      {"playerName", "ann"},
                                      {"delay", 5},
                                      {"syncId", 100 + i},
                                      {"seqIdx", i}}));
    }
    // The 33rd waiting request is refused with false, and an empty sentUntilMarker shows nothing
    // went out.
    EXPECT_FALSE(session->sync(200, 5, true));
    EXPECT_TRUE(sentUntilMarker().empty());
    // Unreliable requests are never refused.
    EXPECT_TRUE(session->sync(201, 5));
    EXPECT_EQ(fromClient().value("seqIdx", 0u), 1025u);

    // Acknowledging 1 frees one place: the next request gets 33, and the window is full again.
    EXPECT_EQ(deliver(ack(1)), 1u);
    EXPECT_TRUE(session->sync(202, 5, true));
    EXPECT_EQ(fromClient().value("seqIdx", 0u), 33u);
    EXPECT_FALSE(session->sync(203, 5, true));
}

TEST_F(SessionTest, SequenceNumbersWrapAfter1023AndAckZeroThenIsNew)
{
    start();
    // Each request is acknowledged at once, so 1024 requests take seqIdx 1 through 1023 and then
    // 0.
    for(unsigned n = 1; n <= 1024; ++n)
    {
        ASSERT_TRUE(session->sync(n, 0, true)) << n;
        const unsigned seqIdx = fromClient().value("seqIdx", 9999u);
        ASSERT_EQ(seqIdx, n % 1024);
        ASSERT_EQ(deliver(ack(seqIdx)), 1u);
    }
    // Every request was acknowledged, the last one (0, after 1023) too: nothing is sent again.
    clock->advance(1001);
    session->receive(0);
    EXPECT_TRUE(sentUntilMarker().empty());
}

TEST_F(SessionTest, ASyncIsReportedWhenItsNumberIsNewOrItCameUnreliably)
{
    start();
    struct Step
    {
        int seqIdx;   // -1: no "seqIdx" (taken as 0)
        bool reported;
    };
    // After L = 5, 36 is 31 ahead and reported, while 37 is 32 ahead and not. Steps of 31 from 36
    // carry L to 1023, and after the wrap 0 counts as new while 1023 counts as old.
    std::vector<Step> steps = {
        {0, false},    // equal to the last accepted number, 0 at the start
        {-1, false},
        {5, true},     // L = 5
        {5, false},
        {4, false},
        {37, false},   // 32 ahead
        {36, true},    // 31 ahead
    };
    // The loop runs 67, 98, … up to 997, each 31 ahead of the one before; 1023 then follows, 26
    // ahead.
    for(int n = 36 + 31; n <= 1023; n += 31)
        steps.push_back({n, true});
    steps.insert(steps.end(), {
                                  {1023, true},    // L = 1023
                                  {0, true},       // wrapped: new
                                  {1023, false},   // older now
                                  {1025, true},    // unreliable: always, every time
                                  {1025, true},
                                  {1024, true},
                                  {0, false},      // the last accepted number is still 0
                                  {1, true},
                              });
    for(size_t i = 0; i < steps.size(); ++i)
    {
        // syncId is the step index, so the reported event names the step.
        Json sync = {{"jsonClass", "BackendMessage$Sync"}, {"syncId", i}};
        if(steps[i].seqIdx >= 0)
            sync["seqIdx"] = steps[i].seqIdx;
        callback.events.clear();
        ASSERT_EQ(deliver(sync), 1u);
        EXPECT_EQ(callback.events, steps[i].reported ? std::vector<std::string>{"sync " + std::to_string(i)}
                                                     : std::vector<std::string>{})
            << "step " << i << ", seqIdx " << steps[i].seqIdx;
    }
}

TEST_F(SessionTest, AnAckOutsideTheSequenceSpaceAcknowledgesNothing)
{
    start();
    ASSERT_TRUE(session->sync(1, 0, true));
    fromClient();
    // 1025 is 1024 ahead of nothing real; taken as the last number it would make 1 "old".
    EXPECT_EQ(deliver(ack(1025)), 1u);
    EXPECT_EQ(deliver(ack(1)), 1u);
    clock->advance(1001);
    session->receive(0);
    // Nothing is sent again, so ack 1 was still taken as acknowledging the request.
    EXPECT_TRUE(sentUntilMarker().empty());
}

TEST_F(SessionTest, AnUnacknowledgedRequestIsSentAgainByteForByteEverySecond)
{
    start();
    ASSERT_TRUE(session->sync(9, 3, true));
    const auto first = host.receive();
    ASSERT_TRUE(first);

    // At exactly 1000 ms nothing is sent again: the interval has to be exceeded.
    clock->advance(1000);
    session->receive(0);
    EXPECT_TRUE(sentUntilMarker().empty());

    for(int resend = 0; resend < 2; ++resend)
    {
        // Each further 1001 ms brings one copy identical to the first.
        clock->advance(1001);
        session->receive(0);
        const auto again = host.receive();
        ASSERT_TRUE(again);
        EXPECT_EQ(again->bytes, first->bytes);
    }

    EXPECT_EQ(deliver(ack(1)), 1u);
    clock->advance(1001);
    session->receive(0);
    EXPECT_TRUE(sentUntilMarker().empty());
}
