/*
 * Tests what the Session writes to the host. Each send call's JSON is checked key by key, and
 * every number in it must be an integer. The tests also check the ProtocolError each send raises
 * before start-up and the size limit for one datagram. A ClockSync answer sets an offset so that
 * the local-time stamps of broadcast and the synchronized-time stamps of keepAlive can be told
 * apart.
 */
#include "SessionFixture.h"

using lobbynet::Json;

TEST_F(SessionTest, OutgoingMessagesCarryTheirKeysWholeNumbersAndTheirTimeBase)
{
    // start returns the ClockSync request the session sent during start-up.
    const Json request = start();
    clock->advance(40);
    // An answer that puts synchronized time 4,980 ms ahead of local time.
    ASSERT_EQ(deliver(Json{{"jsonClass", "BackendMessage$ClockSync"},
                           {"id", 1},
                           {"requestTime", request["requestTime"]},
                           {"responseTime", request["requestTime"].get<uint64_t>() + 5000}}),
              1u);
    // Offset traced: the response time is the request time plus 5000, answered 40 ms later, and
    // 4980 = 5000 − 40 / 2.
    clock->advance(1234);
    const uint64_t local = session->getTimeLocalMS();
    const uint64_t synced = session->getTimeSyncronizedMS();
    ASSERT_EQ(synced, local + 4980);

    struct Case
    {
        const char* what;
        std::function<void()> send;
        Json expected;
    };
    // Besides the two time bases, a 2^40 delay and a syncId of 2^32 − 1 must come through whole,
    // and broadcast without shared data sends an empty sharedData.
    const std::vector<Case> cases = {
        {"broadcast", [&] { session->broadcast("car", "ai", false); },
         {{"jsonClass", "BackendMessage$Update"}, {"playerName", "ann"}, {"timestamp", local},
          {"forceBroadcast", false}, {"data", "car"}, {"sharedData", "ai"}}},
        {"broadcast without shared data", [&] { session->broadcast("car", true); },
         {{"jsonClass", "BackendMessage$Update"}, {"playerName", "ann"}, {"timestamp", local},
          {"forceBroadcast", true}, {"data", "car"}, {"sharedData", ""}}},
        {"say", [&] { session->say("hello"); },
         {{"jsonClass", "BackendMessage$Message"}, {"sender", "ann"}, {"data", "hello"}}},
        {"keepAlive", [&] { session->keepAlive(); },
         {{"jsonClass", "BackendMessage$KeepAlive"}, {"playerName", "ann"}, {"timestamp", synced}}},
        {"sync", [&] { EXPECT_TRUE(session->sync(7, 1ULL << 40)); },
         {{"jsonClass", "BackendMessage$RequestSync"}, {"playerName", "ann"}, {"delay", 1ULL << 40},
          {"syncId", 7}, {"seqIdx", 1025}}},
        {"reliable sync", [&] { EXPECT_TRUE(session->sync(4294967295u, 0, true)); },
         {{"jsonClass", "BackendMessage$RequestSync"}, {"playerName", "ann"}, {"delay", 0},
          {"syncId", 4294967295u}, {"seqIdx", 1}}},
    };
    for(const Case& c : cases)
    {
        c.send();
        const Json sent = fromClient();
        EXPECT_EQ(sent, c.expected) << c.what;
        // Peers want plain decimal integers: a number written as 1234.0 would not do.
        for(const auto& item : sent.items())
        {
            if(item.value().is_number())
            {
                // A number kept as floating point would be written with a fraction part.
                EXPECT_FALSE(item.value().is_number_float()) << c.what << " " << item.key();
            }
        }
    }
}

TEST_F(SessionTest, SendingBeforeStartIsAProtocolErrorWithItsText)
{
    // The session is built but startup is never called.
    makeSession();
    const std::string notStarted = "Session[broadcast]: Session was not started!";
    // Every send except keepAlive reports its error under the name broadcast.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { session->broadcast("car", "ai", false); }, notStarted},
        {[&] { session->broadcast("car", false); }, notStarted},
        {[&] { session->say("hi"); }, notStarted},
        {[&] { session->sync(1, 0, true); }, notStarted},
        {[&] { session->sync(1, 0); }, notStarted},
        {[&] { session->keepAlive(); }, "Session[keepAlive]: Session was not started!"},
    };
    for(const auto& [send, text] : cases)
    {
        try
        {
            send();
            ADD_FAILURE() << "no error for " << text;
        }
        catch(const lobbynet::ProtocolError& e)
        {
            EXPECT_EQ(e.what(), text);
        }
    }
    // receive on a session never started reads nothing.
    EXPECT_EQ(session->receive(), 0u);
    EXPECT_FALSE(session->isStarted());
    // Nothing to quit: destruction reports nothing.
    session.reset();
    EXPECT_TRUE(callback.events.empty());
}

TEST_F(SessionTest, ADatagramTooLargeToSendIsAnErrorAndNothingGoesOut)
{
    start();
    // The envelope around the text makes it one byte too many and more.
    try
    {
        // 65507 is the largest UDP payload over IPv4. The text is 100 bytes short of it, and the
        // JSON around it pushes it over.
        session->broadcast(std::string(65507 - 100, 'x'), false);
        ADD_FAILURE() << "no error";
    }
    catch(const lobbynet::RuntimeError& e)
    {
        EXPECT_STREQ(e.what(), "UdpInterface[sendUpdDatagram]: to large datagram!");
    }
    EXPECT_TRUE(sentUntilMarker().empty());
    // The failed send leaves the session running.
    EXPECT_TRUE(session->isStarted());
    // A big one that fits goes out whole.
    session->say(std::string(65000, 'y'));
    EXPECT_EQ(fromClient().value("data", "").size(), 65000u);
}
