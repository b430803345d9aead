/*
 * Tests how a started Session reads host datagrams. Each test builds a session through the fixture
 * and has the host peer send text to the client port. It then drives receive and checks three
 * things: the events the recording callback collected, whether the session still runs, and the
 * log. The cases cover the message kinds the listener sees, refused and unknown messages,
 * datagrams from other senders, zero-byte datagrams, the ten-second silence limit and the quit
 * sent on destruction. Time comes from a clock the tests advance by hand, so time-outs are reached
 * at once, while reads over loopback are retried against a real five-second deadline.
 */
#include "SessionFixture.h"

#include "net/lobbynet/NetLog.h"

using lobbynet::Json;

namespace
{
    using Events = std::vector<std::string>;

    // Captures the network log while a test runs.
    struct LogCapture
    {
        // Routes every log line into lines for as long as the capture lives, prefixing critical
        // lines so tests can match on the prefix.
        LogCapture()
        {
            lobbynet::setNetLogSink([this](const std::string& line, bool critical) {
                lines.push_back((critical ? "[CRITICAL]: " : "") + line);
            });
        }
        // The sink is replaced before the object dies because the capturing lambda holds this. The
        // replacement writes to stderr with the same critical prefix.
        ~LogCapture()
        {
            lobbynet::setNetLogSink([](const std::string& line, bool critical) {
                std::fprintf(stderr, "%s%s\n", critical ? "[CRITICAL]: " : "", line.c_str());
            });
        }
        std::vector<std::string> lines;
    };
}

TEST_F(SessionTest, EachHostMessageReachesTheListener)
{
    // One message the host sends, the listener events it must produce in order, and whether the
    // session is still started afterwards.
    struct Case
    {
        const char* text;
        Events events;
        bool running;
    };
    // The expectations show braces, a newline and '=' removed from names before they reach the
    // listener. A Quit naming ann, or a=nn, which comes out as ann, stops the session because ann
    // is the own player. A syncId is cut to a whole number (7.9 gives 7) and must fit in 32 bits:
    // 4294967295 passes, while 4294967296 and -1 are refused.
    const std::vector<Case> cases = {
        {R"({"jsonClass":"BackendMessage$Start"})", {"start"}, true},
        {R"({"jsonClass":"BackendMessage$Message","sender":"bob","data":"hi"})", {"message bob: hi"}, true},
        {R"({"jsonClass":"BackendMessage$Message","data":"hi"})", {"message : hi"}, true},
        {R"({"jsonClass":"BackendMessage$Message","sender":"b{o}b\n","data":"hi"})", {"message bob: hi"}, true},
        {R"({"jsonClass":"BackendMessage$Sync","syncId":7.9,"seqIdx":1025})", {"sync 7"}, true},
        {R"({"jsonClass":"BackendMessage$Sync","syncId":4294967295,"seqIdx":1025})", {"sync 4294967295"}, true},
        {R"({"jsonClass":"BackendMessage$Quit","playerName":"bob"})", {"quit bob"}, true},
        {R"({"jsonClass":"BackendMessage$Quit","playerName":"ann"})", {"quit ann"}, false},
        {R"({"jsonClass":"BackendMessage$Quit","playerName":"a=nn"})", {"quit ann"}, false},
        {R"({"jsonClass":"BackendMessage$KeepAlive","timestamp":5})", {}, true},
        {R"({"jsonClass":"BackendMessage$Ack","seqIdx":3})", {}, true},
        {R"({"jsonClass":"BackendMessage$ClockSync","id":1})", {}, true},
        // Refused: logged, nothing called.
        {R"({"jsonClass":"BackendMessage$Message","sender":"bob"})", {}, true},
        {R"({"jsonClass":"BackendMessage$Sync","seqIdx":1025})", {}, true},
        {R"({"jsonClass":"BackendMessage$Sync","syncId":4294967296,"seqIdx":1025})", {}, true},
        {R"({"jsonClass":"BackendMessage$Sync","syncId":-1,"seqIdx":1025})", {}, true},
        {R"({"jsonClass":"BackendMessage$Quit","playerName":7})", {}, true},
        {R"({"jsonClass":"BackendMessage$Quit","playerName":"[]"})", {}, true},
        {R"({"jsonClass":"BackendMessage$SessionState"})", {}, true},
    };
    for(const Case& c : cases)
    {
        // A fresh session per case keeps a Quit in one case from leaving the next one stopped.
        session.reset();
        start();
        // Refused cases also expect one counted message, so refusal is distinct from not reading.
        EXPECT_EQ(deliver(c.text), 1u) << c.text;
        EXPECT_EQ(callback.events, c.events) << c.text;
        EXPECT_EQ(session->isStarted(), c.running) << c.text;
    }
}

TEST_F(SessionTest, ADatagramOfUnknownTypeIsAnErrorAndEndsThePass)
{
    // Unknown jsonClass values, a missing or non-string jsonClass, a non-object, non-JSON text and
    // an object followed by trailing bytes all count as an unknown type.
    const std::vector<std::string> texts = {
        R"({"jsonClass":"BackendMessage$Hello"})",
        R"({"jsonClass":"BackendMessage$Envelop","sessionId":77,"data":"{}"})",
        R"({"type":"BackendMessage$Start"})",
        R"({"jsonClass":7})",
        R"(["BackendMessage$Start"])",
        "SUCC",
        R"({"jsonClass":"BackendMessage$Start"} trailing)",
    };
    for(const std::string& text : texts)
    {
        session.reset();
        start();
        host.sendTo(text, clientPort);
        // A valid message queued behind the bad one shows whether the pass stops at the error or
        // reads on past it.
        host.sendTo(R"({"jsonClass":"BackendMessage$Message","sender":"bob","data":"behind"})", clientPort);
        std::string error;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // receive may return 0 before the datagram has arrived, so it is polled until the error
        // appears or five real seconds pass.
        while(error.empty() && std::chrono::steady_clock::now() < end)
        {
            try
            {
                EXPECT_EQ(session->receive(), 0u) << text;
            }
            catch(const lobbynet::RuntimeError& e)
            {
                error = e.what();
            }
        }
        EXPECT_EQ(error, "Session[receive]: Unknown datagram type!") << text;
        // The datagram behind it waits for the next pass.
        EXPECT_EQ(callback.events, Events{}) << text;
        // The next pass reads the queued message, so the error lost nothing behind it.
        EXPECT_EQ(pump(1), 1u) << text;
        EXPECT_EQ(callback.events, Events{"message bob: behind"}) << text;
    }
}

TEST_F(SessionTest, ARefusedMessageIsLoggedOnceAndStillCountsAsFromTheHost)
{
    LogCapture log;
    start();
    EXPECT_EQ(deliver(R"({"jsonClass":"BackendMessage$Sync","seqIdx":3})"), 1u);
    ASSERT_EQ(log.lines.size(), 1u);
    // rfind with position 0 returning 0 means the line starts with the given prefix.
    EXPECT_EQ(log.lines[0].rfind("[CRITICAL]: [Session::receive]: refused BackendMessage$Sync", 0), 0u) << log.lines[0];
    EXPECT_EQ(callback.events, Events{});
}

TEST_F(SessionTest, SessionStateGivesEveryPlayerOnceAndTheSharedRecord)
{
    start();
    // ann has every field, bob appears twice, cy has only a name, and d,an has every field of the
    // wrong type.
    const Json records = Json::array({
        {{"name", "ann"}, {"data", "mine"}, {"timestamp", 10}, {"alive", true}, {"weak", true}},
        {{"name", "bob"}, {"data", "old"}, {"timestamp", 11}, {"alive", true}},
        {{"name", "cy"}},
        {{"name", "bob"}, {"data", "new"}, {"timestamp", 12.5}},
        {{"name", "d,an"}, {"data", 5}, {"timestamp", "late"}, {"alive", 1}},
    });
    // The record array travels as a JSON string inside data, not as a nested array.
    EXPECT_EQ(deliver(Json{{"jsonClass", "BackendMessage$SessionState"}, {"data", lobbynet::dumpJson(records)}}), 1u);
    ASSERT_EQ(callback.events, Events{"update"});
    // The four players are ann, bob, cy and dan; d,an is reported without its comma.
    ASSERT_EQ(callback.players.size(), 4u);
    const auto& ann = callback.players.at("ann");
    EXPECT_EQ(ann.data, "mine");
    EXPECT_EQ(ann.timestamp, 10u);
    EXPECT_TRUE(ann.alive);
    EXPECT_TRUE(ann.weak);
    // The later record of a name replaces all of the earlier one.
    const auto& bob = callback.players.at("bob");
    EXPECT_EQ(bob.data, "new");
    // 12.5 is cut to 12. alive is false because the later bob record has no alive key and replaces
    // the earlier one whole.
    EXPECT_EQ(bob.timestamp, 12u);
    EXPECT_FALSE(bob.alive);
    // Missing keys and keys of another type take their defaults.
    for(const char* name : {"cy", "dan"})
    {
        const auto& player = callback.players.at(name);
        EXPECT_EQ(player.data, "") << name;
        EXPECT_EQ(player.timestamp, 0u) << name;
        EXPECT_FALSE(player.alive) << name;
        EXPECT_FALSE(player.weak) << name;
    }
    // With no shared keys in the message, the shared record has empty data, timestamp 0, alive
    // true and weak false.
    EXPECT_EQ(callback.shared.data, "");
    EXPECT_EQ(callback.shared.timestamp, 0u);
    EXPECT_TRUE(callback.shared.alive);
    EXPECT_FALSE(callback.shared.weak);

    // The top-level alive false and weak true are sent to show that they do not reach the shared
    // record, whose alive stays true and weak false.
    EXPECT_EQ(deliver(Json{{"jsonClass", "BackendMessage$SessionState"},
                           {"data", "[]"},
                           {"sharedData", "ai"},
                           {"sharedTimestamp", 99},
                           {"alive", false},
                           {"weak", true}}),
              1u);
    // An empty array clears the players instead of keeping the previous four.
    EXPECT_TRUE(callback.players.empty());
    EXPECT_EQ(callback.shared.data, "ai");
    EXPECT_EQ(callback.shared.timestamp, 99u);
    EXPECT_TRUE(callback.shared.alive);
    EXPECT_FALSE(callback.shared.weak);
}

// The stranger sends from its own address and port. Neither its Quit naming ann nor its non-JSON
// text stops the session or reaches the listener.
TEST_F(SessionTest, OnlyTheSessionHostsAddressAndPortAreHeard)
{
    ScriptedUdpPeer stranger;
    start();
    stranger.sendTo(R"({"jsonClass":"BackendMessage$Quit","playerName":"ann"})", clientPort);
    stranger.sendTo(R"({"jsonClass":"BackendMessage$Message","sender":"eve","data":"x"})", clientPort);
    stranger.sendTo("not even JSON", clientPort);
    EXPECT_EQ(deliver(R"({"jsonClass":"BackendMessage$Message","sender":"bob","data":"hi"})"), 1u);
    EXPECT_EQ(callback.events, Events{"message bob: hi"});
    EXPECT_TRUE(session->isStarted());
}

// Each case shows whether a datagram resets the silence timer. Only a known host message does,
// even a refused one; an unknown host message is read but resets nothing.
TEST_F(SessionTest, WhatKeepsASessionFromCountingAsLost)
{
    ScriptedUdpPeer stranger;
    struct Case
    {
        const char* what;
        std::string text;
        bool fromHost;
        // lost says whether the session has stopped at 10001 ms after start.
        bool visible;   // receive shows that it read it: counted, or an error
        bool lost;
    };
    const std::vector<Case> cases = {
        {"a message from the host", R"({"jsonClass":"BackendMessage$KeepAlive"})", true, true, false},
        {"a refused message from the host", R"({"jsonClass":"BackendMessage$Quit"})", true, true, false},
        {"an unknown message from the host", R"({"jsonClass":"x"})", true, true, true},
        {"a zero-byte datagram from the host", "", true, false, true},
        {"a message from a stranger", R"({"jsonClass":"BackendMessage$KeepAlive"})", false, false, true},
    };
    for(const Case& c : cases)
    {
        session.reset();
        start();
        // The datagram comes 9000 ms in. After 1001 ms more the session is 10001 ms from start,
        // one past the limit, but only 1001 ms from the datagram, so it survives only if that
        // datagram reset the timer.
        clock->advance(9000);
        (c.fromHost ? host : stranger).sendTo(c.text, clientPort);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        bool read = false;
        // Cases not meant to be seen get a single pass, so read stays false; visible cases are
        // retried until something is read.
        do
        {
            try
            {
                read = session->receive() > 0;
            }
            catch(const lobbynet::RuntimeError&)
            {
                read = true;
            }
        } while(c.visible && !read && std::chrono::steady_clock::now() < end);
        EXPECT_EQ(read, c.visible) << c.what;
        clock->advance(1001);
        // receive(0) reads nothing but still applies the silence limit.
        session->receive(0);
        EXPECT_EQ(!session->isStarted(), c.lost) << c.what;
        // A session lost to silence reports the own player's quit marked as timed out.
        EXPECT_EQ(callback.events, c.lost ? Events{"quit ann timed out"} : Events{}) << c.what;
    }
}

TEST_F(SessionTest, TenSecondsOfSilenceLoseTheSessionWithoutAQuit)
{
    start();
    // At exactly 10000 ms the session is kept and at 10001 ms it is lost, so the limit is strictly
    // more than ten seconds.
    clock->advance(10000);
    EXPECT_EQ(session->receive(0), 0u);
    EXPECT_TRUE(session->isStarted());
    clock->advance(1);
    EXPECT_EQ(session->receive(0), 0u);
    EXPECT_FALSE(session->isStarted());
    EXPECT_EQ(callback.events, Events{"quit ann timed out"});
    // After the loss, broadcast raises the same ProtocolError as on a session that never started.
    EXPECT_THROW(session->broadcast("x", false), lobbynet::ProtocolError);
    // A stopped session reads nothing more, and its destruction sends and calls nothing.
    host.sendTo(R"({"jsonClass":"BackendMessage$Start"})", clientPort);
    EXPECT_EQ(session->receive(), 0u);
    session.reset();
    EXPECT_EQ(callback.events, Events{"quit ann timed out"});
    // Nothing reaches the host within 200 ms: no Quit is sent for a session already lost.
    EXPECT_FALSE(host.receive(200));
}

TEST_F(SessionTest, QuitNamingTheOwnPlayerStopsTheSessionAndLeavesTheRestUnread)
{
    start();
    host.sendTo(R"({"jsonClass":"BackendMessage$Quit","playerName":"ann"})", clientPort);
    host.sendTo(R"({"jsonClass":"BackendMessage$Message","sender":"bob","data":"late"})", clientPort);
    // The Quit stops the session within this pass, and the next receive leaves the later message
    // unread.
    EXPECT_EQ(pump(1), 1u);
    EXPECT_EQ(session->receive(), 0u);
    EXPECT_EQ(callback.events, Events{"quit ann"});
    try
    {
        session->broadcast("x", false);
        ADD_FAILURE() << "no error";
    }
    catch(const lobbynet::ProtocolError& e)
    {
        // The error text names broadcast.
        EXPECT_STREQ(e.what(), "Session[broadcast]: Session was not started!");
    }
}

TEST_F(SessionTest, DestroyingARunningSessionSendsOneQuitAndReportsItOnce)
{
    start();
    session.reset();
    // This quit carries no timed-out mark, unlike a loss to silence.
    EXPECT_EQ(callback.events, Events{"quit ann"});
    const Json quit = fromClient();
    // Exactly one Quit with the own player's name goes to the host; the 200 ms wait below shows no
    // second one follows.
    EXPECT_EQ(quit, (Json{{"jsonClass", "BackendMessage$Quit"}, {"playerName", "ann"}}));
    EXPECT_FALSE(host.receive(200));
}

TEST_F(SessionTest, ReceiveZeroReadsNothingButStillAppliesTheRules)
{
    start();
    host.sendTo(R"({"jsonClass":"BackendMessage$Message","sender":"bob","data":"hi"})", clientPort);
    // receive(0) does not read the waiting message.
    EXPECT_EQ(session->receive(0), 0u);
    EXPECT_EQ(callback.events, Events{});
    // After 10001 ms with the datagram still unread, the session is lost: a waiting datagram does
    // not count as heard.
    clock->advance(10001);
    EXPECT_EQ(session->receive(0), 0u);
    EXPECT_EQ(callback.events, Events{"quit ann timed out"});
}

TEST_F(SessionTest, AZeroByteDatagramEndsThePassAndTheNextOneReadsOn)
{
    start();
    host.sendTo("", clientPort);
    host.sendTo(R"({"jsonClass":"BackendMessage$Message","sender":"bob","data":"hi"})", clientPort);
    unsigned calls = 0;
    unsigned read = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The first pass stops at the empty datagram and reads 0, so reaching the message takes at
    // least a second pass.
    while(read == 0 && std::chrono::steady_clock::now() < end)
    {
        read = session->receive();
        ++calls;
    }
    EXPECT_EQ(read, 1u);
    EXPECT_GE(calls, 2u);
    EXPECT_EQ(callback.events, Events{"message bob: hi"});
}
