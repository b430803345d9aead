#include "SessionFixture.h"

using lobbynet::Json;

namespace
{
    Json answer(const Json& request, uint64_t responseTime)
    {
        return {{"jsonClass", "BackendMessage$ClockSync"},
                {"id", request["id"]},
                {"requestTime", request["requestTime"]},
                {"responseTime", responseTime}};
    }

    Json keepAlive(uint64_t timestamp)
    {
        return {{"jsonClass", "BackendMessage$KeepAlive"}, {"timestamp", timestamp}};
    }
}

TEST_F(SessionTest, AClockAnswerMakesSynchronizedTimeTheHostsPlusHalfTheRoundTrip)
{
    const Json request = start();
    const uint64_t sent = request["requestTime"];
    EXPECT_EQ(request, (Json{{"jsonClass", "BackendMessage$ClockSync"},
                             {"id", 1},
                             {"requestTime", sent},
                             {"responseTime", 0}}));
    EXPECT_EQ(sent, session->getTimeLocalMS());
    EXPECT_EQ(session->getLastPing(), 0u);

    clock->advance(40);
    EXPECT_EQ(deliver(answer(request, sent + 5000)), 1u);
    EXPECT_EQ(session->getLastPing(), 20u);
    EXPECT_EQ(session->getTimeLocalMS(), sent + 40);
    EXPECT_EQ(session->getTimeSyncronizedMS(), sent + 5000 + 20);
}

// On loopback the answer may be read in the frame its request went out: still
// an answer, so never the 0 that means none came; the clock takes the true half.
TEST_F(SessionTest, AClockAnswerWithinTwoMillisecondsIsAPingOfOne)
{
    for(const uint64_t roundTrip : {0, 1, 2, 3})
    {
        session.reset();
        const Json request = start();
        const uint64_t sent = request["requestTime"];
        clock->advance(roundTrip);
        ASSERT_EQ(deliver(answer(request, sent + 5000)), 1u);
        EXPECT_EQ(session->getLastPing(), 1u) << roundTrip;
        // The host's answer plus the way back: what is left of the round trip after its first half.
        EXPECT_EQ(session->getTimeSyncronizedMS(), sent + 5000 + (roundTrip - roundTrip / 2)) << roundTrip;
    }
}

TEST_F(SessionTest, AClockAnswerCountsOnlyWithTheLatestIdAndBothTimes)
{
    struct Case
    {
        const char* what;
        std::function<void(Json&)> change;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"as sent", [](Json&) {}, true},
        {"id as a fraction", [](Json& a) { a["id"] = 1.5; }, true},
        {"id of no request", [](Json& a) { a["id"] = 0; }, false},
        {"no id", [](Json& a) { a.erase("id"); }, false},
        {"id 255", [](Json& a) { a["id"] = 255; }, false},
        {"id 257, whose low 8 bits are the id", [](Json& a) { a["id"] = 257; }, false},
        {"id as text", [](Json& a) { a["id"] = "1"; }, false},
        {"no requestTime", [](Json& a) { a.erase("requestTime"); }, false},
        {"responseTime as text", [](Json& a) { a["responseTime"] = "5000"; }, false},
        {"negative requestTime", [](Json& a) { a["requestTime"] = -100; }, false},
        {"responseTime past 64 bits", [](Json& a) { a["responseTime"] = 1.0e20; }, false},
    };
    for(const Case& c : cases)
    {
        session.reset();
        const Json request = start();
        clock->advance(40);
        Json reply = answer(request, request["requestTime"].get<uint64_t>() + 5000);
        c.change(reply);
        EXPECT_EQ(deliver(reply), 1u) << c.what;
        EXPECT_EQ(session->getLastPing(), c.accepted ? 20u : 0u) << c.what;
        EXPECT_EQ(session->getTimeSyncronizedMS() - session->getTimeLocalMS(), c.accepted ? 4980u : 0u) << c.what;
    }
}

// The host answers slowly (a round trip of about a second) while receive runs
// every 16 ms: the client must not send a new request in every pass, or no answer
// would ever match the latest one.
TEST_F(SessionTest, AnUnansweredClockRequestIsFollowedByTheNextOnlyASecondLater)
{
    start();
    uint64_t lastSign = clock->nowMs();
    while(clock->nowMs() < 33000)
    {
        clock->advance(16);
        if(clock->nowMs() - lastSign >= 5000)
        {
            ASSERT_EQ(deliver(R"({"jsonClass":"BackendMessage$KeepAlive"})"), 1u);
            lastSign = clock->nowMs();
        }
        else
            session->receive();
    }
    const std::vector<Json> requests = sentUntilMarker();
    ASSERT_EQ(requests.size(), 3u);
    for(size_t i = 0; i < requests.size(); ++i)
    {
        EXPECT_EQ(requests[i]["jsonClass"], "BackendMessage$ClockSync");
        EXPECT_EQ(requests[i]["id"], 2 + i);
        if(i > 0)
        {
            EXPECT_GT(requests[i]["requestTime"].get<uint64_t>(), requests[i - 1]["requestTime"].get<uint64_t>() + 1000);
        }
    }
    EXPECT_GT(requests[0]["requestTime"].get<uint64_t>(), 30000u);

    // An answer to an earlier request is ignored; the latest one's, almost a second late, counts.
    const uint64_t latestSent = requests[2]["requestTime"];
    ASSERT_EQ(deliver(answer(requests[1], latestSent)), 1u);
    EXPECT_EQ(session->getLastPing(), 0u);
    ASSERT_EQ(deliver(answer(requests[2], latestSent)), 1u);
    const uint64_t roundTrip = session->getTimeLocalMS() - latestSent;
    EXPECT_GT(roundTrip, 900u);
    EXPECT_EQ(session->getLastPing(), roundTrip / 2);

    // Answered: the next request waits 30 s.
    clock->advance(1001);
    session->receive();
    EXPECT_TRUE(sentUntilMarker().empty());
}

TEST_F(SessionTest, AHostKeepAliveAheadOfSynchronizedTimeAdjustsThePingOnceAClockAnswerCame)
{
    const Json request = start();
    ASSERT_EQ(deliver(keepAlive(session->getTimeSyncronizedMS() + 1000)), 1u);
    EXPECT_EQ(session->getLastPing(), 0u);

    clock->advance(40);
    ASSERT_EQ(deliver(answer(request, request["requestTime"].get<uint64_t>() + 100)), 1u);
    ASSERT_EQ(session->getLastPing(), 20u);

    struct Step
    {
        long long ahead;   // of synchronized time
        unsigned long long ping;
    };
    const std::vector<Step> steps = {
        {100, 60},   // (20 + 100) / 2
        {0, 60},
        {-50, 60},
        {1, 30},     // (60 + 1) / 2
    };
    for(const Step& step : steps)
    {
        ASSERT_EQ(deliver(keepAlive(session->getTimeSyncronizedMS() + step.ahead)), 1u);
        EXPECT_EQ(session->getLastPing(), step.ping) << step.ahead;
    }
    for(const char* text : {R"({"jsonClass":"BackendMessage$KeepAlive","timestamp":"later"})",
                            R"({"jsonClass":"BackendMessage$KeepAlive","timestamp":-5})",
                            R"({"jsonClass":"BackendMessage$KeepAlive"})"})
    {
        ASSERT_EQ(deliver(text), 1u);
        EXPECT_EQ(session->getLastPing(), 30u) << text;
    }
}
