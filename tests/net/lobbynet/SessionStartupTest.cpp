/*
 * Tests Session::startup. The session sends Ready and waits for the host's answers: SUCC
 * acknowledges, a Start message completes start-up, and anything else fails it. runStartup scripts
 * the host's replies to each Ready, records each Ready in readyTimes and returns the error text,
 * which is empty on success. Wait periods run on the hand-advanced clock, so the number of Readys
 * follows from the time-out.
 */
#include "SessionFixture.h"

namespace
{
    const std::string Succ = "SUCC";
    const std::string Start = R"({"jsonClass":"BackendMessage$Start"})";
    constexpr const char* NoResponse = "Session[Startup]: Failed to get response from server";
    constexpr const char* Unexpected = "Session[Startup]: Unexpected server response!";
}

TEST_F(SessionTest, StartupFollowsTheHostsAnswersToReady)
{
    struct Case
    {
        const char* what;
        // An empty inner list means that Ready gets no reply.
        std::vector<std::vector<std::string>> replies;   // to the first, second, ... Ready
        unsigned long long timeoutMs;
        std::string error;
        size_t readys;
    };
    // With no answer, each period holds 11 Readys. A 10000 ms time-out fails at the second empty
    // period, 0 ms after the first (11 Readys), and 20000 ms after the third (33).
    const std::vector<Case> cases = {
        {"Start at once", {{Start}}, 10000, "", 1},
        {"SUCC, then Start", {{Succ, Start}}, 10000, "", 1},
        {"SUCC, then Start after another Ready", {{Succ}, {Start}}, 10000, "", 2},
        {"SUCC twice", {{Succ, Succ}}, 10000, Unexpected, 1},
        {"SUCC, then another message", {{Succ, R"({"jsonClass":"BackendMessage$Ack"})"}}, 10000, Unexpected, 1},
        {"a message other than Start", {{R"({"jsonClass":"BackendMessage$Quit","playerName":"ann"})"}}, 10000,
         Unexpected, 1},
        {"not JSON", {{"SUCCESS"}}, 10000, Unexpected, 1},
        {"a JSON array", {{"[1,2]"}}, 10000, Unexpected, 1},
        {"SUCC, then silence", {{Succ}}, 10000, NoResponse, 2},
        {"the first two Readys lost", {{}, {}, {Start}}, 10000, "", 3},
        {"silence, no time-out to spare", {}, 0, NoResponse, 11},
        {"silence, three periods allowed", {}, 20000, NoResponse, 33},
    };
    for(const Case& c : cases)
    {
        session.reset();
        callback.events.clear();
        EXPECT_EQ(runStartup(c.replies, c.timeoutMs), c.error) << c.what;
        EXPECT_EQ(readyTimes.size(), c.readys) << c.what;
        EXPECT_EQ(session->isStarted(), c.error.empty()) << c.what;
        EXPECT_EQ(callback.events, c.error.empty() ? std::vector<std::string>{"start"} : std::vector<std::string>{})
            << c.what;
        if(c.error.empty())
        {
            // After Start, the first message the session sends is a ClockSync request.
            EXPECT_EQ(fromClient().value("jsonClass", ""), "BackendMessage$ClockSync") << c.what;
        }
    }
}

TEST_F(SessionTest, ASilentHostGetsAReadyEverySecondAndStartupFailsAfterTwoPeriods)
{
    // Two empty periods give 22 Readys, and the clock ends at 20200 = 2 × 101 polls × 100 ms.
    EXPECT_EQ(runStartup({}, 10000), NoResponse);
    // Each period is 101 polls 100 ms apart. Until the host answers, Ready goes
    // again after every second of a period and once more when a period is over;
    // the host reads each at the pause after it.
    ASSERT_EQ(readyTimes.size(), 22u);
    for(size_t i = 1; i < readyTimes.size(); ++i)
    {
        EXPECT_GE(readyTimes[i] - readyTimes[i - 1], 100u) << i;
        EXPECT_LE(readyTimes[i] - readyTimes[i - 1], 1100u) << i;
    }
    EXPECT_EQ(clock->nowMs(), 20200u);
}

TEST_F(SessionTest, OnceTheHostHasAnsweredReadyGoesOnlyWhenAPeriodIsOver)
{
    // SUCC to the first Ready, then silence: no Ready every second any more,
    // only the one after the empty period.
    EXPECT_EQ(runStartup({{Succ}}, 10000), NoResponse);
    ASSERT_EQ(readyTimes.size(), 2u);
    // The second Ready comes only after the whole first period of 101 polls.
    EXPECT_GE(readyTimes[1], 10100u);
}

TEST_F(SessionTest, AZeroByteDatagramEndsAWaitPeriodAtOnceAsAnEmptyOne)
{
    // With the game's time-out one empty period is allowed: a second Ready follows.
    EXPECT_EQ(runStartup({{""}, {Start}}, 10000), "");
    // The empty datagram ended the first period early, so the clock stays below one full period.
    EXPECT_EQ(readyTimes.size(), 2u);
    EXPECT_LT(clock->nowMs(), 10100u);

    session.reset();
    const uint64_t before = clock->nowMs();
    EXPECT_EQ(runStartup({{""}}, 0), NoResponse);
    EXPECT_EQ(readyTimes.size(), 1u);
    EXPECT_LT(clock->nowMs() - before, 10100u);
}

TEST_F(SessionTest, StartupRefusesANullCallbackAndAHostThatDoesNotResolve)
{
    makeSession();
    try
    {
        // A null callback is refused before anything is sent.
        session->startup(nullptr, 10000);
        ADD_FAILURE() << "no error";
    }
    catch(const lobbynet::RuntimeError& e)
    {
        EXPECT_STREQ(e.what(), "Session[Startup]: callback can't be null!");
    }

    // An empty host name does not resolve: the socket set-up fails, and the 100 ms wait shows no
    // Ready reached the host.
    session.reset(new lobbynet::Session("", host.port(), Own, "race", SessionId, clock));
    try
    {
        session->startup(&callback, 10000);
        ADD_FAILURE() << "no error";
    }
    catch(const lobbynet::RuntimeError& e)
    {
        EXPECT_STREQ(e.what(), "Session[Session]: Failed to setup socket");
    }
    EXPECT_FALSE(session->isStarted());
    EXPECT_FALSE(host.receive(100));
}

TEST_F(SessionTest, AStrangersDatagramIsNoAnswerDuringStartup)
{
    ScriptedUdpPeer stranger;
    makeSession();
    bool sent = false;
    // On the first sleep the stranger sends an Ack to the port the Ready came from, and then the
    // host answers with Start.
    clock->onSleep = [&] {
        if(sent)
            return;
        const auto ready = host.receive();
        ASSERT_TRUE(ready);
        // Taken as an answer, the stranger's message would end start-up as unexpected.
        stranger.sendTo(R"({"jsonClass":"BackendMessage$Ack"})", ready->fromPort);
        host.reply(Start);
        sent = true;
    };
    session->startup(&callback, 10000);
    clock->onSleep = nullptr;
    EXPECT_TRUE(session->isStarted());
    EXPECT_EQ(callback.events, std::vector<std::string>{"start"});
}
