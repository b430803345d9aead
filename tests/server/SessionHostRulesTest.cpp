// The session host's rules on a driven clock: who may say what from where, the
// start, what every running player hears, and when players and the session end.
#include "SessionHostRules.h"

#include "net/lobbynet/JsonValues.h"
#include "net/lobbynet/Protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "net/lobbynet/NetLog.h"

using lobbynet::Json;
using Endpoint = SessionHostRules::Endpoint;
namespace backend = lobbynet::backend;

namespace
{
    // Session 77 also appears in the host's log lines checked near the end of the file.
    constexpr uint32_t SessionId = 77;
    const asio::ip::address AddressA = asio::ip::make_address("10.0.0.1");
    // Two machines: A1 to A3 are ports on Alice's address and B1, B2 on Bob's, so the cases can
    // tell a wrong machine from a wrong port.
    const asio::ip::address AddressB = asio::ip::make_address("10.0.0.2");
    const Endpoint A1{AddressA, 5001};
    const Endpoint A2{AddressA, 5002};
    const Endpoint A3{AddressA, 5003};
    const Endpoint B1{AddressB, 6001};
    const Endpoint B2{AddressB, 6002};

    std::string envelope(const Json& inner, uint32_t sessionId = SessionId)
    {
        // The inner message is JSON text inside the envelope, as a client sends it; sessionId can
        // be overridden to address another session.
        return lobbynet::dumpJson(
            {{"jsonClass", backend::Envelop}, {"sessionId", sessionId}, {"data", lobbynet::dumpJson(inner)}});
    }
    std::string ready(const std::string& name, uint32_t sessionId = SessionId)
    {
        return envelope({{"jsonClass", backend::Ready}, {"playerName", name}}, sessionId);
    }
    std::string update(const std::string& name, uint64_t timestamp, const std::string& data,
                       const std::string& shared = "")
    {
        return envelope({{"jsonClass", backend::Update},
                         {"playerName", name},
                         {"timestamp", timestamp},
                         {"forceBroadcast", false},
                         {"data", data},
                         {"sharedData", shared}});
    }
    std::string clockSync(uint64_t id, uint64_t requestTime)
    {
        // responseTime goes out as 0; the host's answer fills it with its own clock.
        return envelope({{"jsonClass", backend::ClockSync}, {"id", id}, {"requestTime", requestTime}, {"responseTime", 0}});
    }
    std::string requestSync(const std::string& name, uint32_t syncId, uint32_t seqIdx)
    {
        return envelope({{"jsonClass", backend::RequestSync},
                         {"playerName", name},
                         {"delay", 0},
                         {"syncId", syncId},
                         {"seqIdx", seqIdx}});
    }
    std::string named(const char* type, const char* key, const std::string& name)
    {
        // key names the player under the field the type uses (sender for a Message, playerName for
        // Quit and KeepAlive); data and timestamp are extra fields.
        return envelope({{"jsonClass", type}, {key, name}, {"data", "hello"}, {"timestamp", 1}});
    }

    // What one endpoint was sent: "SUCC" or the message's jsonClass without its prefix.
    std::vector<std::string> kinds(const SessionHostRules::Outbox& out, const Endpoint& to)
    {
        std::vector<std::string> seen;
        for(const SessionHostRules::Outgoing& o : out)
        {
            if(o.to != to)
                continue;
            const std::optional<Json> message = lobbynet::parseJsonObject(*o.bytes);
            std::string type = *o.bytes;
            if(message)
                lobbynet::getString(*message, "jsonClass", type);
            seen.push_back(type.substr(type.find('$') + 1));
        }
        return seen;
    }

    // The messages of one type sent to one endpoint.
    std::vector<Json> messages(const SessionHostRules::Outbox& out, const Endpoint& to, const std::string& type)
    {
        // Keeps only JSON objects whose jsonClass is exactly type and that went to that endpoint.
        std::vector<Json> found;
        for(const SessionHostRules::Outgoing& o : out)
        {
            const std::optional<Json> message = lobbynet::parseJsonObject(*o.bytes);
            std::string jsonClass;
            if(o.to == to && message && lobbynet::getString(*message, "jsonClass", jsonClass) && jsonClass == type)
                found.push_back(*message);
        }
        return found;
    }

    // The player records of a SessionState, by name.
    std::map<std::string, Json> records(const Json& state)
    {
        std::map<std::string, Json> byName;
        // Expects the data text to parse as an array of records, each with a name.
        for(const Json& record : Json::parse(state["data"].get<std::string>()))
            byName[record["name"].get<std::string>()] = record;
        return byName;
    }

    // Alice (the room's host) and Bob, each at an address of its own, and what
    // the host sent since the fixture was made.
    class SessionHostRulesTest : public testing::Test
    {
    protected:
        // Members are alice at AddressA and bob at AddressB, with alice as the room's host.
        SessionHostRules mRules{SessionId, "race", {{"alice", AddressA}, {"bob", AddressB}}, "alice", 0};
        SessionHostRules::Outbox mOut;
        uint64_t mNow = 0;

        void send(const std::string& datagram, const Endpoint& from)
        {
            // Each datagram is followed by a flush at the same time, so whatever the receive left
            // pending goes out if it is due.
            mRules.receive(datagram, from, mNow, mOut);
            mRules.flush(mNow, mOut);
        }
        void at(uint64_t nowMs)
        {
            mNow = nowMs;
            // Moves the driven clock and runs one tick at it.
            mRules.tick(mNow, mOut);
        }
        // Both ready, started and heard from after the start (their clock requests).
        void startBoth()
        {
            // The clock requests count as hearing from each client after its Start; without them
            // no states go to it, as a later case shows.
            send(ready("alice"), A1);
            send(ready("bob"), B1);
            send(clockSync(1, 0), A1);
            send(clockSync(1, 0), B1);
            mOut.clear();
        }
        Json lastState(const Endpoint& to)
        {
            const std::vector<Json> states = messages(mOut, to, backend::SessionState);
            // A null Json when the endpoint got no state.
            return states.empty() ? Json() : states.back();
        }
    };
}

// Start-up from the players' side: each case's datagrams arrive 300 ms apart
// (the host ticking meanwhile), and what one endpoint got by the end is checked,
// states aside. Carol shares Alice's machine.
TEST(SessionHostRulesReady, WhoIsAnsweredWhat)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<Endpoint, std::string>> datagrams;
        Endpoint watched;
        std::vector<std::string> expected;
        // The default of 100 ms lets a few ticks run after the last datagram.
        uint64_t afterwardsMs = 100;   // how long the host goes on after the last one
    };
    // Carol is a member at AddressA, so A3 is on her lobby machine too.
    const std::vector<std::pair<Endpoint, std::string>> allReady = {
        {A1, ready("alice")}, {B1, ready("bob")}, {A3, ready("carol")}};
    const auto then = [&allReady](std::vector<std::pair<Endpoint, std::string>> more) {
        std::vector<std::pair<Endpoint, std::string>> datagrams = allReady;
        datagrams.insert(datagrams.end(), more.begin(), more.end());
        return datagrams;
    };
    // In the Start-again case the host runs for StartAgainAfterMs past the last Ready, so a resent
    // Start shows; the last case runs twice that long to show that none comes.
    const std::vector<Case> cases = {
        {"a member's Ready from its lobby address binds it", {{A1, ready("alice")}}, A1, {"SUCC"}},
        {"a Ready from another address is ignored", {{B1, ready("alice")}}, B1, {}},
        {"a Ready for a non-member is ignored", {{A1, ready("dave")}}, A1, {}},
        {"a Ready for another session is ignored", {{A1, ready("alice", SessionId + 1)}}, A1, {}},
        {"junk is ignored", {{A1, "SUCC"}, {A1, "{}"}, {A1, envelope({{"jsonClass", "BackendMessage$Nonsense"}})}}, A1, {}},
        {"SUCC goes once", {{A1, ready("alice")}, {A1, ready("alice")}}, A1, {"SUCC"}},
        {"a port bound to one player does not take another's Ready",
         {{A1, ready("alice")}, {A1, ready("carol")}, {B1, ready("bob")}},
         A1,
         {"SUCC"}},
        {"a Ready under a player's name from another port before the start moves nothing: no Start there",
         {{A1, ready("alice")}, {A2, ready("alice")}, {B1, ready("bob")}, {A3, ready("carol")}},
         A2,
         {}},
        {"... and the player keeps its seat: the Start goes to its first port",
         {{A1, ready("alice")}, {A2, ready("alice")}, {B1, ready("bob")}, {A3, ready("carol")}},
         A1,
         {"SUCC", "Start"}},
        {"the last one ready gets Start without SUCC", allReady, A3, {"Start"}},
        {"the others get SUCC, then Start", allReady, B1, {"SUCC", "Start"}},
        {"no re-binding after the start", then({{A2, ready("alice")}}), A2, {}},
        {"nothing but Start before the client shows it runs", then({{B1, named(backend::Message, "sender", "bob")}}), A1,
         {"SUCC", "Start"}},
        {"not heard from since its Start: Start again, never SUCC", then({{A1, ready("alice")}}), A1,
         {"SUCC", "Start", "Start"}, SessionHostRules::StartAgainAfterMs},
        {"once the client runs, no Start again, even for a Ready that crossed it",
         then({{A1, ready("alice")}, {A1, clockSync(1, 0)}, {A1, ready("alice")}}), A1,
         {"SUCC", "Start", "ClockSync"}, 2 * SessionHostRules::StartAgainAfterMs},
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case gets fresh rules with three members, carol sharing alice's address.
        SessionHostRules rules(SessionId, "race", {{"alice", AddressA}, {"bob", AddressB}, {"carol", AddressA}}, "alice", 0);
        SessionHostRules::Outbox out;
        uint64_t now = 0;
        for(const auto& [from, datagram] : c.datagrams)
        {
            rules.receive(datagram, from, now, out);
            // Ticks every TickMs for 300 ms after each datagram, so the datagrams arrive 300 ms
            // apart.
            for(const uint64_t end = now + 300; now < end; now += SessionHostRules::TickMs)
                rules.tick(now, out);
        }
        // The <= runs one more tick, at end itself.
        for(const uint64_t end = now + c.afterwardsMs; now <= end; now += SessionHostRules::TickMs)
            rules.tick(now, out);
        std::vector<std::string> seen = kinds(out, c.watched);
        seen.erase(std::remove(seen.begin(), seen.end(), "SessionState"), seen.end());
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(SessionHostRulesTest, StartFollowsSuccNoCloserThanTheNetworkMayReorder)
{
    send(ready("alice"), A1);
    // Bob is the last ready, at 10, and gets Start at once. Alice, answered with SUCC at 0, gets
    // hers only SuccBeforeStartMs after that SUCC, so Start cannot overtake SUCC on the way.
    mNow = 10;
    send(ready("bob"), B1);
    EXPECT_EQ(kinds(mOut, B1), std::vector<std::string>{"Start"});
    EXPECT_EQ(kinds(mOut, A1), std::vector<std::string>{"SUCC"});
    at(SessionHostRules::SuccBeforeStartMs - 1);
    EXPECT_EQ(kinds(mOut, A1), std::vector<std::string>{"SUCC"});
    at(SessionHostRules::SuccBeforeStartMs);
    EXPECT_EQ(kinds(mOut, A1), (std::vector<std::string>{"SUCC", "Start"}));
}

TEST_F(SessionHostRulesTest, StartsWithoutTheLateOneAfterTheWaitAndTellsTheOthersOnceTheyRun)
{
    // Carol never becomes ready; the wait counts from Alice's Ready at 1000, not Bob's at 3000.
    SessionHostRules rules(SessionId, "race", {{"alice", AddressA}, {"bob", AddressB}, {"carol", AddressA}}, "alice", 0);
    rules.receive(ready("alice"), A1, 1000, mOut);
    rules.receive(ready("bob"), B1, 3000, mOut);
    rules.tick(1000 + SessionHostRules::StartWaitMs - 1, mOut);
    EXPECT_FALSE(rules.started());
    mOut.clear();

    rules.tick(1000 + SessionHostRules::StartWaitMs, mOut);
    ASSERT_TRUE(rules.started());
    EXPECT_EQ(kinds(mOut, A1), std::vector<std::string>{"Start"});
    EXPECT_EQ(kinds(mOut, B1), std::vector<std::string>{"Start"});

    // Alice's client shows it runs: Carol's Quit comes first, then the answer.
    mOut.clear();
    // A Quit for a player who missed the start is held until a client shows it runs, then goes
    // ahead of the answer.
    rules.receive(clockSync(1, 0), A1, 16100, mOut);
    EXPECT_EQ(kinds(mOut, A1), (std::vector<std::string>{"Quit", "ClockSync"}));
    EXPECT_EQ(messages(mOut, A1, backend::Quit)[0]["playerName"], "carol");
    // Bob has not shown it yet: no state for him.
    rules.tick(16150, mOut);
    // Bob was started but has sent nothing since, so no state goes to him.
    EXPECT_EQ(kinds(mOut, B1), std::vector<std::string>{});
    EXPECT_EQ(kinds(mOut, A1).back(), "SessionState");

    // Carol arrives too late: her own Quit tells her client at once.
    mOut.clear();
    // Carol's Ready after the start gets a Quit naming herself, at once.
    rules.receive(ready("carol"), A3, 16200, mOut);
    ASSERT_EQ(kinds(mOut, A3), std::vector<std::string>{"Quit"});
    EXPECT_EQ(messages(mOut, A3, backend::Quit)[0]["playerName"], "carol");
}

TEST_F(SessionHostRulesTest, StartGoesAgainWhileTheClientMayStillWaitForIt)
{
    // Alice got SUCC at once; her Ready after her first empty wait was lost, so
    // the Start, when Bob's second Ready finally comes, falls in her last wait.
    const uint64_t started = SessionHostRules::ClientWaitMs + 100;
    for(const bool aliceRuns : {false, true})
    {
        SCOPED_TRACE(aliceRuns);
        SessionHostRules rules(SessionId, "race", {{"alice", AddressA}, {"bob", AddressB}}, "alice", 0);
        SessionHostRules::Outbox out;
        rules.receive(ready("alice"), A1, 0, out);
        rules.receive(ready("bob"), B1, started, out);
        rules.receive(clockSync(1, 0), B1, started + 100, out);
        // The loop covers three waits, and Bob's KeepAlive at every tick keeps him heard from
        // throughout.
        for(uint64_t t = started; t <= started + 3 * SessionHostRules::ClientWaitMs; t += SessionHostRules::TickMs)
        {
            if(aliceRuns && t == started + SessionHostRules::StartAgainAfterMs + 500)
                rules.receive(clockSync(1, 0), A1, t, out);
            rules.tick(t, out);
            rules.receive(named(backend::KeepAlive, "playerName", "bob"), B1, t, out);
        }
        const std::vector<std::string> toAlice = kinds(out, A1);
        // Every StartAgainAfterMs until her client gives up, two waits after her
        // first Ready; none once she runs.
        const uint64_t waitsLeft = 2 * SessionHostRules::ClientWaitMs - started;
        EXPECT_EQ(std::count(toAlice.begin(), toAlice.end(), "Start"),
                  aliceRuns ? 2 : 1 + waitsLeft / SessionHostRules::StartAgainAfterMs);
        const std::vector<std::string> toBob = kinds(out, B1);
        // Bob ran 100 ms after his Start, so he gets exactly one.
        EXPECT_EQ(std::count(toBob.begin(), toBob.end(), "Start"), 1);
    }
}

TEST_F(SessionHostRulesTest, StartsNoLaterThanTheClientsWait)
{
    // Bob's first Ready was lost; his second is the first the host hears.
    mNow = SessionHostRules::ClientWaitMs;
    send(ready("bob"), B1);
    at(SessionHostRules::StartLatestMs - 1);
    EXPECT_FALSE(mRules.started());
    at(SessionHostRules::StartLatestMs);
    EXPECT_TRUE(mRules.started());
}

TEST_F(SessionHostRulesTest, EndsWhenNoMemberIsReadyInTime)
{
    // With no Ready at all, the session ends exactly at FirstReadyWaitMs.
    at(SessionHostRules::FirstReadyWaitMs - 1);
    EXPECT_FALSE(mRules.ended());
    at(SessionHostRules::FirstReadyWaitMs);
    EXPECT_TRUE(mRules.ended());

    SessionHostRules other(SessionId, "race", {{"alice", AddressA}, {"bob", AddressB}}, "alice", 0);
    // One Ready 100 ms before that deadline keeps the session going past it.
    other.receive(ready("alice"), A1, SessionHostRules::FirstReadyWaitMs - 100, mOut);
    other.tick(SessionHostRules::FirstReadyWaitMs, mOut);
    EXPECT_FALSE(other.ended());
}

TEST_F(SessionHostRulesTest, UpdatesReachEveryoneAtOnceAndSharedDataOnlyFromTheHost)
{
    startBoth();
    mNow = 100;
    // Bob's Update carries shared data too, but only the host, Alice, may set it.
    send(update("bob", 10, "b-state", "bob's shared"), B1);
    Json state = lastState(A1);
    ASSERT_FALSE(state.is_null()) << "an Update is relayed at once";
    // Both players get the same state, the sender included.
    EXPECT_EQ(lastState(B1), state);
    EXPECT_EQ(records(state)["bob"]["data"], "b-state");
    EXPECT_EQ(records(state)["bob"]["timestamp"], 10);
    EXPECT_EQ(records(state)["bob"]["alive"], true);
    EXPECT_EQ(records(state)["alice"]["data"], "");
    EXPECT_EQ(state["sharedData"], "") << "only the room's host shares";

    // The next Update's state waits for the gap after the last one.
    mOut.clear();
    // One ms inside MinStateGapMs of the last state nothing goes out, and flushDueMs names the
    // moment a state may.
    mNow = 100 + SessionHostRules::MinStateGapMs - 1;
    send(update("alice", 20, "a-state", "computer cars"), A1);
    EXPECT_TRUE(mOut.empty());
    ASSERT_EQ(mRules.flushDueMs(), 100 + SessionHostRules::MinStateGapMs);
    mNow = 100 + SessionHostRules::MinStateGapMs;
    mRules.flush(mNow, mOut);
    state = lastState(B1);
    EXPECT_EQ(state["sharedData"], "computer cars");
    EXPECT_EQ(state["sharedTimestamp"], 20);
    // After the flush nothing more is due.
    EXPECT_FALSE(mRules.flushDueMs());

    // A state the network held back behind a newer one does not replace it.
    mNow = 140;
    // Timestamp 5 is older than Bob's 10, so b-state stays.
    send(update("bob", 5, "b-old"), B1);
    at(150);
    EXPECT_EQ(records(lastState(A1))["bob"]["data"], "b-state");
}

TEST_F(SessionHostRulesTest, DatagramsNamingAPlayerCountOnlyFromItsBoundPort)
{
    startBoth();
    const std::vector<std::pair<Endpoint, std::string>> forged = {
        {A1, update("bob", 50, "forged")},                              // another player's port
        {B2, update("bob", 50, "forged")},                              // the right machine, a new port
        {A1, named(backend::Message, "sender", "bob")},                 // speaking for another
        {B2, named(backend::Quit, "playerName", "bob")},                // quitting for another
        {A2, clockSync(1, 0)},                                          // a port nobody is bound to
        {B1, envelope({{"jsonClass", backend::Update}, {"playerName", "bob"}, {"data", 3}})},   // malformed
        {A1, update("alice", 50, "a") .substr(1)},                       // not JSON
    };
    for(const auto& [from, datagram] : forged)
        send(datagram, from);
    // None of these is answered or relayed, and after a tick the state still holds both players,
    // Bob's data unchanged.
    EXPECT_TRUE(mOut.empty());
    at(100);
    const Json state = lastState(A1);
    EXPECT_EQ(records(state).size(), 2u) << "Bob is still in";
    EXPECT_EQ(records(state)["bob"]["data"], "");
}

TEST_F(SessionHostRulesTest, AnswersClockSyncAndRequestSyncAndRelaysMessages)
{
    startBoth();
    mNow = 4321;
    // The answer echoes id and requestTime, even one past 32 bits, and sets responseTime to the
    // host's clock, 4321; only the asker gets it.
    send(clockSync(3, 123456789012ull), B1);
    ASSERT_EQ(messages(mOut, B1, backend::ClockSync).size(), 1u);
    const Json answer = messages(mOut, B1, backend::ClockSync)[0];
    EXPECT_EQ(answer["id"], 3);
    EXPECT_EQ(answer["requestTime"], 123456789012ull);
    EXPECT_EQ(answer["responseTime"], 4321);
    EXPECT_TRUE(messages(mOut, A1, backend::ClockSync).empty());

    // Reliable: Ack to the sender, Sync to all; its resend (the Ack was lost) is acknowledged again only.
    mOut.clear();
    // The same syncId and seqIdx twice: the second is taken as a resend, answered with an Ack and
    // not relayed again.
    send(requestSync("bob", 9, 5), B1);
    send(requestSync("bob", 9, 5), B1);
    EXPECT_EQ(kinds(mOut, B1), (std::vector<std::string>{"Ack", "Sync", "Ack"}));
    EXPECT_EQ(kinds(mOut, A1), std::vector<std::string>{"Sync"});
    EXPECT_EQ(messages(mOut, B1, backend::Ack)[0]["seqIdx"], 5);
    EXPECT_EQ(messages(mOut, A1, backend::Sync)[0], (Json{{"jsonClass", backend::Sync}, {"syncId", 9}, {"seqIdx", 5}}));

    // Unreliable: Sync to all, no Ack.
    mOut.clear();
    // An unreliable request goes to every player, the sender included, and gets no Ack.
    send(requestSync("alice", 11, backend::SeqIdxUnreliable), A1);
    EXPECT_EQ(kinds(mOut, A1), std::vector<std::string>{"Sync"});
    EXPECT_EQ(messages(mOut, B1, backend::Sync)[0]["seqIdx"], backend::SeqIdxUnreliable);

    mOut.clear();
    // A Message goes to every running player, the sender too, with sender and data as sent.
    send(named(backend::Message, "sender", "alice"), A1);
    for(const Endpoint& to : {A1, B1})
    {
        ASSERT_EQ(messages(mOut, to, backend::Message).size(), 1u);
        EXPECT_EQ(messages(mOut, to, backend::Message)[0]["sender"], "alice");
        EXPECT_EQ(messages(mOut, to, backend::Message)[0]["data"], "hello");
    }
}

TEST_F(SessionHostRulesTest, SilenceMakesAPlayerNotAliveThenGone)
{
    startBoth();
    // Alice keeps talking; Bob was last heard at 0.
    for(uint64_t t = 500; t <= 12000; t += 500)
    {
        mNow = t;
        send(named(backend::KeepAlive, "playerName", "alice"), A1);
        mOut.clear();
        // Each round, Alice's KeepAlive comes first and the outbox is cleared before the tick, so
        // only the tick's output is checked.
        at(t);
        const Json state = lastState(A1);
        if(t <= SessionHostRules::RunningSilenceMs)
        {
            // Bob counts as alive until AliveSilenceMs of silence have passed.
            EXPECT_EQ(records(state)["bob"]["alive"], t < SessionHostRules::AliveSilenceMs) << t;
        }
        if(t == 10500)
        {
            ASSERT_EQ(messages(mOut, A1, backend::Quit).size(), 1u);
            EXPECT_EQ(messages(mOut, A1, backend::Quit)[0]["playerName"], "bob");
            // At 10500 Bob is dropped: Alice is told with one Quit, and the state no longer lists
            // him.
            EXPECT_EQ(records(state).count("bob"), 0u);
        }
        if(t > 10500)
        {
            // Each tick after that still sends Alice exactly one Quit for Bob.
            EXPECT_EQ(messages(mOut, A1, backend::Quit).size(), 1u) << t << ": told again, once each time";
        }
    }
    EXPECT_EQ(records(lastState(A1))["alice"]["alive"], true);
    // Bob's client comes back talking: it is told it has left.
    mOut.clear();
    // A client the host has dropped gets only a Quit, whatever it sends.
    send(update("bob", 99, "late"), B1);
    EXPECT_EQ(kinds(mOut, B1), std::vector<std::string>{"Quit"});
}

TEST_F(SessionHostRulesTest, QuitIsRelayedFiveTimesAndTheLastOneGoneEndsTheSession)
{
    startBoth();
    send(update("alice", 1, "a", "computer cars"), A1);
    mOut.clear();
    mNow = 200;
    // Alice, the host, quits at 200 after sharing data.
    send(named(backend::Quit, "playerName", "alice"), A1);
    ASSERT_EQ(messages(mOut, B1, backend::Quit).size(), 1u);
    EXPECT_EQ(messages(mOut, B1, backend::Quit)[0]["playerName"], "alice");
    EXPECT_FALSE(mRules.ended());
    mOut.clear();
    at(250);
    // Alice's endpoint gets nothing after her Quit, and Bob's state loses her shared data along
    // with her record.
    EXPECT_TRUE(kinds(mOut, A1).empty()) << "nothing more for one who quit";
    EXPECT_EQ(lastState(B1)["sharedData"], "") << "no computer cars without the host";
    EXPECT_EQ(records(lastState(B1)).count("alice"), 0u);

    // A lost Quit would leave Bob's race waiting for Alice: it goes again.
    std::vector<uint64_t> toldAt;
    for(uint64_t t = 300; t <= 5000; t += SessionHostRules::TickMs)
    {
        mOut.clear();
        at(t);
        for(const Json& quit : messages(mOut, B1, backend::Quit))
        {
            EXPECT_EQ(quit["playerName"], "alice");
            toldAt.push_back(t);
        }
        EXPECT_TRUE(kinds(mOut, A1).empty()) << t;
    }
    // Worked: after the first Quit at 200, resends go every 500 ms, at 700, 1200, 1700 and 2200,
    // five in all, then stop; the window runs to 5000, so the stop is seen.
    EXPECT_EQ(toldAt, (std::vector<uint64_t>{700, 1200, 1700, 2200}));

    send(named(backend::Quit, "playerName", "bob"), B1);
    // Bob's Quit leaves no player, which ends the session.
    EXPECT_TRUE(mRules.ended());
}

TEST_F(SessionHostRulesTest, WeakWhenMoreThanAQuarterOfTheExpectedUpdatesAreMissing)
{
    startBoth();
    const uint64_t every = SessionHostRules::UpdateEveryMs;
    uint64_t t = 0;
    // Seven seconds of every update, then every other one.
    for(int i = 0; i < 20; ++i, t += every)
    {
        mNow = t;
        send(update("bob", t, "b"), B1);
        send(named(backend::KeepAlive, "playerName", "alice"), A1);
    }
    // With every update in, Bob is not weak; Alice sends none, so she has nothing to miss.
    at(t);
    EXPECT_EQ(records(lastState(A1))["bob"]["weak"], false);
    EXPECT_EQ(records(lastState(A1))["alice"]["weak"], false) << "no updates: nothing to miss";
    for(int i = 0; i < 20; ++i, t += every)
    {
        mNow = t;
        // Half of Bob's expected updates now go missing, more than a quarter, so he turns weak.
        if(i % 2 == 0)
            send(update("bob", t, "b"), B1);
        send(named(backend::KeepAlive, "playerName", "alice"), A1);
    }
    at(t);
    EXPECT_EQ(records(lastState(A1))["bob"]["weak"], true);
}

TEST_F(SessionHostRulesTest, AStateTooLargeForOneDatagramLeavesTheLargestDataOut)
{
    startBoth();
    // Quotes double in each layer of JSON text: each state alone fits, both do not.
    const std::string big(lobbynet::MaxDatagramBytes / 5, '"');
    const std::string bigger(lobbynet::MaxDatagramBytes / 5 + 10, '"');
    send(update("alice", 1, big), A1);
    send(update("bob", 1, bigger), B1);
    at(100);
    const std::vector<SessionHostRules::Outgoing>& out = mOut;
    for(const SessionHostRules::Outgoing& o : out)
        EXPECT_LE(o.bytes->size(), lobbynet::MaxDatagramBytes);
    const std::map<std::string, Json> byName = records(lastState(A1));
    EXPECT_EQ(byName.at("alice")["data"], big);
    // The host keeps Alice's smaller data and sends Bob's record with empty data, and every
    // datagram stays within MaxDatagramBytes.
    EXPECT_EQ(byName.at("bob")["data"], "");
}

TEST_F(SessionHostRulesTest, EachPlayersRelayedMessagesAndSyncsHaveABudget)
{
    startBoth();
    mNow = 100;
    // Bob bursts 3,000 Messages: a second's budget reaches Alice, the rest is dropped.
    for(int i = 0; i < 3000; ++i)
        mRules.receive(named(backend::Message, "sender", "bob"), B1, mNow, mOut);
    // Of 3000 Messages at one instant, only RelayBurst reach Alice.
    EXPECT_EQ(messages(mOut, A1, backend::Message).size(), SessionHostRules::RelayBurst);
    // His state still counts, merged as ever; Alice's own budget is hers.
    mOut.clear();
    send(update("bob", 10, "b-state"), B1);
    send(named(backend::Message, "sender", "alice"), A1);
    // The budget covers relays only: Bob's Update still sets his state, and Alice's own Message
    // still goes.
    EXPECT_EQ(records(lastState(A1))["bob"]["data"], "b-state");
    EXPECT_EQ(messages(mOut, B1, backend::Message).size(), 1u);

    // Half a second later: half a second's worth, shared by Messages and Syncs. A
    // reliable request past the budget is not acknowledged (its client sends it
    // again) and goes to all once it passes.
    mOut.clear();
    mNow = 100 + 500;
    for(int i = 0; i < 20; ++i)
        send(requestSync("bob", 1, backend::SeqIdxUnreliable), B1);
    for(int i = 0; i < 20; ++i)
        send(named(backend::Message, "sender", "bob"), B1);
    // After 500 ms, half a second's budget has come back, and the forty requests and Messages
    // together get just that many through.
    EXPECT_EQ(messages(mOut, A1, backend::Sync).size() + messages(mOut, A1, backend::Message).size(),
              SessionHostRules::RelaysPerSecond / 2);
    mOut.clear();
    send(requestSync("bob", 7, 3), B1);
    // Past the budget a reliable request gets neither Ack nor Sync, so its client will send it
    // again.
    EXPECT_TRUE(mOut.empty());
    // Worked: one relay comes back every 1000 / RelaysPerSecond ms, and the extra ms puts the
    // clock just past that, so one request passes with Ack and Sync, and its resend gets an Ack
    // only.
    mNow = 100 + 500 + 1000 / SessionHostRules::RelaysPerSecond + 1;
    send(requestSync("bob", 7, 3), B1);
    send(requestSync("bob", 7, 3), B1);
    EXPECT_EQ(kinds(mOut, B1), (std::vector<std::string>{"Ack", "Sync", "Ack"}));
    EXPECT_EQ(kinds(mOut, A1), std::vector<std::string>{"Sync"});
}

TEST_F(SessionHostRulesTest, DroppedDatagramsAreLoggedOncePerSenderAndKindThenCounted)
{
    // Recorded while the test runs; the standard error sink again after.
    struct Recorder
    {
        std::vector<std::string> lines;
        // Captures lines in place of the usual sink; the destructor puts a standard error sink
        // back.
        Recorder() { lobbynet::setNetLogSink([this](const std::string& line, bool) { lines.push_back(line); }); }
        ~Recorder()
        {
            lobbynet::setNetLogSink([](const std::string& line, bool critical) {
                std::fprintf(stderr, "%s%s\n", critical ? "[CRITICAL]: " : "", line.c_str());
            });
        }
    } recorder;
    std::vector<std::string>& lines = recorder.lines;
    startBoth();
    lines.clear();
    for(int i = 0; i < 20000; ++i)
        send(update("bob", 50, "forged"), A2);
    send(update("bob", 50, "forged"), B2);
    // The first drop from each sender is logged in full; the rest are only counted.
    EXPECT_EQ(lines.size(), 2u);
    at(SessionHostRules::DropReportMs);
    // At DropReportMs one summary gives A2's 19999 others; B2 had no more, so it gets no line.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "[SessionHostRules::receive]: session 77 \"race\": dropped a datagram from 10.0.0.1:5002, not "
                        "from the port the named player is bound to (BackendMessage$Update naming bob); more of this "
                        "kind from there are counted every 10 s");
    EXPECT_EQ(lines[2], "[SessionHostRules::receive]: session 77 \"race\": dropped (not from the port the named player "
                        "is bound to) from 10.0.0.1:5002: 19999 more in the last 10 s");
}

TEST(SessionHostRulesLocal, AnswersLeaveFromTheAddressThePlayerWroteTo)
{
    const asio::ip::address asked = asio::ip::make_address("127.0.0.3");
    const asio::ip::address other = asio::ip::make_address("127.0.0.2");
    SessionHostRules rules(SessionId, "race", {{"alice", AddressA}, {"bob", AddressB}}, "alice", 0);
    SessionHostRules::Outbox out;
    rules.receive(ready("alice"), A1, 0, out, asked);
    rules.receive(ready("bob"), B1, 0, out, other);
    rules.receive(clockSync(1, 0), A1, 10, out, asked);
    rules.receive(clockSync(1, 0), B1, 10, out, other);
    rules.tick(300, out);
    ASSERT_FALSE(out.empty());
    // Every answer carries the local address its player wrote to, so it leaves from there.
    for(const SessionHostRules::Outgoing& o : out)
        EXPECT_EQ(o.local, o.to == A1 ? asked : other) << *o.bytes;
}
