// The session host on real loopback sockets, with its event loop run by the
// test: two scripted players start, race states and quit, on a clean network
// and on a slow, jittery one.
#include "SessionHost.h"

#include "net/lobbynet/JsonValues.h"
#include "net/lobbynet/Protocol.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>

using lobbynet::Json;
namespace backend = lobbynet::backend;

namespace
{
    // Every envelope in this file carries this id; the host is built with it, and its ending
    // callback must report it.
    constexpr uint32_t LoopbackSessionId = 0xC0FFEE;
    const asio::ip::address Loopback = asio::ip::make_address("127.0.0.1");

    // Runs the loop until the condition holds, for at most 10 s of real time.
    bool runUntil(asio::io_context& io, const std::function<bool()>& condition)
    {
        // Runs the loop in 5 ms slices, checking the condition between them so it may read the
        // players' sockets; restart clears the stopped state the loop is left in once it runs out
        // of work, so the next run_for runs again.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while(!condition())
        {
            if(std::chrono::steady_clock::now() > deadline)
                return false;
            io.restart();
            io.run_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    class Player
    {
    public:
        // Binds an ephemeral loopback port; non-blocking so got() can read until the socket is
        // empty.
        Player(asio::io_context& io, std::string name, uint16_t hostPort)
            : mName(std::move(name)), mSocket(io, asio::ip::udp::endpoint(Loopback, 0)), mHost(Loopback, hostPort)
        {
            mSocket.non_blocking(true);
        }

        void send(const Json& inner)
        {
            // The inner message travels as JSON text in the envelope's data field, so it is
            // encoded twice.
            const std::string text = lobbynet::dumpJson(
                {{"jsonClass", backend::Envelop}, {"sessionId", LoopbackSessionId}, {"data", lobbynet::dumpJson(inner)}});
            mSocket.send_to(asio::buffer(text), mHost);
        }
        void ready() { send({{"jsonClass", backend::Ready}, {"playerName", mName}}); }

        // Reads what waits; true once a datagram of that kind ("SUCC" or a
        // jsonClass) has arrived, and `accept` (when given) took it.
        bool got(const std::string& kind, const std::function<bool(const Json&)>& accept = nullptr)
        {
            // Reads until receive_from fails, which on this non-blocking socket includes nothing
            // waiting. Every datagram read is consumed, matching or not, so callers must keep what
            // they saw; a datagram that is not a JSON object keeps its whole text as its kind,
            // which is how "SUCC" matches.
            std::array<char, 65536> buffer;
            asio::ip::udp::endpoint from;
            asio::error_code error;
            bool seen = false;
            for(;;)
            {
                const size_t size = mSocket.receive_from(asio::buffer(buffer), from, 0, error);
                if(error)
                    break;
                const std::string text(buffer.data(), size);
                const std::optional<Json> message = lobbynet::parseJsonObject(text);
                std::string type = text;
                if(message)
                    lobbynet::getString(*message, "jsonClass", type);
                if(type == kind && (!accept || (message && accept(*message))))
                    seen = true;
            }
            return seen;
        }

        const std::string mName;

    private:
        asio::ip::udp::socket mSocket;
        asio::ip::udp::endpoint mHost;
    };

    bool stateHas(const Json& state, const std::string& name, const std::string& data)
    {
        // A SessionState's data is itself JSON text holding an array of player records with name
        // and data.
        std::string records;
        if(!lobbynet::getString(state, "data", records))
            return false;
        const std::optional<Json> list = lobbynet::parseJson(records);
        if(!list || !list->is_array())
            return false;
        for(const Json& record : *list)
        {
            if(record.value("name", "") == name && record.value("data", "") == data)
                return true;
        }
        return false;
    }
}

class SessionHostLoopback : public testing::TestWithParam<NetEmOptions>
{
};

TEST_P(SessionHostLoopback, TwoPlayersStartRaceAndQuit)
{
    asio::io_context io;
    std::optional<uint32_t> ended;
    // Port 0 lets the system pick, and port() reports what was bound; the callback records the id
    // of the session that ends.
    SessionHost host(io, asio::ip::udp::socket(io, asio::ip::udp::endpoint(Loopback, 0)), LoopbackSessionId, "loop",
                     {{"alice", Loopback}, {"bob", Loopback}}, "alice", GetParam(),
                     [&ended](uint32_t id) { ended = id; });
    ASSERT_NE(host.port(), 0);
    host.start();

    Player alice(io, "alice", host.port());
    Player bob(io, "bob", host.port());
    // Alice is ready and answered with SUCC before Bob's Ready, so Bob's is the last Ready and
    // both then expect Start.
    alice.ready();
    ASSERT_TRUE(runUntil(io, [&] { return alice.got(backend::ReplySucc); }));
    bob.ready();
    bool aliceStarted = false;
    bool bobStarted = false;
    ASSERT_TRUE(runUntil(io, [&] {
        // The flags stay set once true, since got consumes each Start and a later poll would not
        // see it again.
        aliceStarted = aliceStarted || alice.got(backend::Start);
        bobStarted = bobStarted || bob.got(backend::Start);
        return aliceStarted && bobStarted;
    }));

    for(Player* player : {&alice, &bob})
    {
        // Each player shows it runs with a clock request; the answer must echo requestTime 5.
        player->send({{"jsonClass", backend::ClockSync}, {"id", 1}, {"requestTime", 5}, {"responseTime", 0}});
        ASSERT_TRUE(runUntil(io, [&] {
            return player->got(backend::ClockSync, [](const Json& m) { return m.value("requestTime", 0) == 5; });
        }));
    }

    alice.send({{"jsonClass", backend::Update},
                {"playerName", "alice"},
                {"timestamp", 100},
                {"forceBroadcast", false},
                {"data", "{\"lap\":1}"},
                {"sharedData", ""}});
    const auto aliceRaces = [](const Json& state) { return stateHas(state, "alice", "{\"lap\":1}"); };
    ASSERT_TRUE(runUntil(io, [&] { return bob.got(backend::SessionState, aliceRaces); }));

    bob.send({{"jsonClass", backend::Quit}, {"playerName", "bob"}});
    ASSERT_TRUE(runUntil(io, [&] {
        return alice.got(backend::Quit, [](const Json& m) { return m.value("playerName", "") == "bob"; });
    }));
    // After Bob's Quit, Alice remains, so the session is not over; her Quit leaves no one, and the
    // host ends with this session's id.
    EXPECT_FALSE(ended);
    alice.send({{"jsonClass", backend::Quit}, {"playerName", "alice"}});
    ASSERT_TRUE(runUntil(io, [&] { return ended.has_value(); }));
    EXPECT_EQ(*ended, LoopbackSessionId);
}

INSTANTIATE_TEST_SUITE_P(Networks, SessionHostLoopback,
                         testing::Values(NetEmOptions{}, NetEmOptions{0.0, 20, 15, 3}),
                         [](const testing::TestParamInfo<NetEmOptions>& info) {
                             return info.param.delayMs > 0 ? std::string("SlowJittery") : std::string("Clean");
                         });
