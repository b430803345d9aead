// The real kw-lobby against members who abuse it, over real sockets on
// loopback: a flood of Messages, a flood of refused requests, a client that
// reconnects, one address taking every connection or every race, connections
// reset before they are taken, a host that leaves, and answers that must leave
// from the address they were asked at. The clients bind their own local
// addresses (Linux's loopback holds all of 127/8), so one machine plays several.
#include "support/LobbyProcess.h"
#include "server/FrontendRequests.h"

#include "net/lobbynet/JsonFramer.h"
#include "net/lobbynet/JsonValues.h"

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/udp.hpp>
#include <asio/write.hpp>

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Named apart: a batched build compiles this with the other program tests.
namespace kwlobbylimits
{
using lobbynet::Json;

namespace
{
    using Clock = std::chrono::steady_clock;
    constexpr int WaitMs = 10000;   // generous: the machine may be busy

    // Waits until the descriptor can be read; false after timeoutMs.
    bool readable(int descriptor, int timeoutMs)
    {
        pollfd watched{descriptor, POLLIN, 0};
        return poll(&watched, 1, timeoutMs) > 0;
    }

    // A lobby client on a TCP connection from a local address of its choice.
    class Member
    {
    public:
        Member(asio::io_context& io, const std::string& from, const std::string& to, unsigned short port)
            : mSocket(io)
        {
            asio::error_code error;
            mSocket.open(asio::ip::tcp::v4(), error);
            if(!error)
                mSocket.bind({asio::ip::make_address(from), 0}, error);
            if(!error)
                mSocket.connect({asio::ip::make_address(to), port}, error);
            mConnected = !error;
        }

        bool connected() const { return mConnected; }

        void send(const std::string& bytes)
        {
            asio::error_code ignored;
            asio::write(mSocket, asio::buffer(bytes), ignored);
        }
        void send(const Json& message) { send(message.dump()); }

        // Sends nothing more: the lobby reads to the end, then closes its side.
        void finishSending()
        {
            asio::error_code ignored;
            mSocket.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
        }

        // Gone at once, with a reset rather than a goodbye.
        void reset()
        {
            asio::error_code ignored;
            mSocket.set_option(asio::socket_base::linger(true, 0), ignored);
            mSocket.close(ignored);
        }

        // The next whole message; nothing when none comes in time or the connection ended.
        std::optional<Json> next(int timeoutMs = WaitMs)
        {
            std::string value;
            const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
            while(mFramer.next(value) != lobbynet::JsonFramer::Result::Value)
            {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
                if(left <= 0 || !readable(mSocket.native_handle(), static_cast<int>(left)))
                    return std::nullopt;
                char buffer[65536];
                asio::error_code error;
                const size_t size = mSocket.read_some(asio::buffer(buffer), error);
                if(error)
                    return std::nullopt;
                mFramer.append(buffer, size);
            }
            return Json::parse(value, nullptr, false);
        }

        // The next message of that type, skipping others; nothing when none comes in time.
        std::optional<Json> nextOf(const std::string& type, int timeoutMs = WaitMs)
        {
            for(;;)
            {
                std::optional<Json> message = next(timeoutMs);
                if(!message || message->value("jsonClass", "") == type)
                    return message;
            }
        }

        // The whole messages that have arrived by now, without waiting for more.
        std::vector<Json> arrived()
        {
            while(readable(mSocket.native_handle(), 0))
            {
                char buffer[65536];
                asio::error_code error;
                const size_t size = mSocket.read_some(asio::buffer(buffer), error);
                if(error)
                    break;
                mFramer.append(buffer, size);
            }
            std::vector<Json> messages;
            std::string value;
            while(mFramer.next(value) == lobbynet::JsonFramer::Result::Value)
                messages.push_back(Json::parse(value, nullptr, false));
            return messages;
        }
        int descriptor() const { return const_cast<asio::ip::tcp::socket&>(mSocket).native_handle(); }

        // True once the server has ended the connection.
        bool closedByServer(int timeoutMs = WaitMs)
        {
            const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
            for(;;)
            {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
                if(left <= 0 || !readable(mSocket.native_handle(), static_cast<int>(left)))
                    return false;
                char buffer[4096];
                asio::error_code error;
                mSocket.read_some(asio::buffer(buffer), error);
                if(error)
                    return true;
            }
        }

    private:
        asio::ip::tcp::socket mSocket;
        lobbynet::JsonFramer mFramer{1 << 22};
        bool mConnected = false;
    };

    using frontendrequests::createRoom;
    using frontendrequests::envelop;
    using frontendrequests::joinRoom;
    Json say(const std::string& room, const std::string& text, bool toSelf = false)
    {
        return envelop(room,
                       {{"jsonClass", "FrontendMessage$Message"}, {"sender", ""}, {"data", text}, {"toSelf", toSelf}});
    }

    size_t occurrences(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        for(size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    // Ann hosts "r1", Bob and Cid joined; each has read its way into the room.
    struct RoomOfThree
    {
        RoomOfThree(asio::io_context& io, unsigned short port)
            : ann(io, "127.0.0.1", "127.0.0.1", port)
            , bob(io, "127.0.0.1", "127.0.0.1", port)
            , cid(io, "127.0.0.1", "127.0.0.1", port)
        {
            ann.next();
            ann.send(createRoom("ann", "r1"));
            ann.next();
            for(Member* guest : {&bob, &cid})
            {
                guest->next();
                guest->send(joinRoom(guest == &bob ? "bob" : "cid", "r1"));
                guest->next();
            }
            ann.nextOf("FrontendMessage$Update");
            ann.nextOf("FrontendMessage$Update");
            bob.nextOf("FrontendMessage$Update");
        }
        Member ann, bob, cid;
    };

    // A UDP socket on a local address of its choice that sends one datagram
    // and reads the answer with the address it came from.
    class Asker
    {
    public:
        Asker(asio::io_context& io, const std::string& from) : mSocket(io, {asio::ip::make_address(from), 0}) {}

        // The answer's bytes and sender; nothing when none comes in time.
        std::optional<std::pair<std::string, asio::ip::udp::endpoint>> ask(const std::string& request,
                                                                          const asio::ip::udp::endpoint& to)
        {
            mSocket.send_to(asio::buffer(request), to);
            return answer();
        }
        std::optional<std::pair<std::string, asio::ip::udp::endpoint>> answer()
        {
            if(!readable(mSocket.native_handle(), WaitMs))
                return std::nullopt;
            std::string bytes(65536, '\0');
            asio::ip::udp::endpoint from;
            asio::error_code error;
            bytes.resize(mSocket.receive_from(asio::buffer(bytes), from, 0, error));
            if(error)
                return std::nullopt;
            return std::make_pair(bytes, from);
        }

    private:
        asio::ip::udp::socket mSocket;
    };

    Json startSession(const std::string& room)
    {
        return envelop(room, {{"jsonClass", "FrontendMessage$StartSession"}, {"data", ""}});
    }

    size_t lines(const std::string& text)
    {
        return occurrences(text, "\n");
    }

    std::string sessionDatagram(uint32_t sessionId, const Json& inner)
    {
        return Json{{"jsonClass", "BackendMessage$Envelop"}, {"sessionId", sessionId}, {"data", inner.dump()}}.dump();
    }
}

TEST(KwLobbyLimits, OneMembersBurstReachesTheOthersWithinItsBudgetAndDropsNobody)
{
    LobbyProcess lobby(KW_LOBBY_PROGRAM);
    asio::io_context io;
    RoomOfThree room(io, lobby.port());

    // 600 ten-byte Messages at once, then 200 of 16 KiB.
    const Clock::time_point start = Clock::now();
    std::string burst;
    for(int i = 0; i < 600; ++i)
        burst += say("r1", "0123456789").dump();
    room.bob.send(burst);
    burst.clear();
    for(int i = 0; i < 200; ++i)
        burst += say("r1", std::string(16 * 1024, 'x')).dump();
    room.bob.send(burst);
    room.cid.send(say("r1", "after the flood"));

    // Ann reads what comes until Cid's line is heard and the room is quiet
    // after it: Cid's line, and Bob's within his budget.
    size_t fromBob = 0;
    bool cidHeard = false;
    Clock::time_point lastFromBob = start;
    while(const std::optional<Json> message = room.ann.next(cidHeard ? 1500 : WaitMs))
    {
        const std::string sender = message->value("sender", "");
        cidHeard = cidHeard || (sender == "cid" && message->value("data", "") == "after the flood");
        if(sender == "bob")
        {
            ++fromBob;
            lastFromBob = Clock::now();
        }
    }
    EXPECT_TRUE(cidHeard);
    const double seconds = std::chrono::duration<double>(lastFromBob - start).count();
    EXPECT_GE(fromBob, 40u);
    EXPECT_LE(static_cast<double>(fromBob), 40.0 + 20.0 * seconds + 1.0) << seconds << " s";
    while(room.cid.next(500))
    {
    }
    // Everyone is still in: the room goes on.
    room.ann.send(say("r1", "still here", true));
    for(Member* member : {&room.ann, &room.cid})
    {
        const Json message = member->nextOf("FrontendMessage$Message").value_or(Json());
        EXPECT_EQ(message.value("data", "").substr(0, 20), "still here");
    }
    EXPECT_TRUE(lobby.waitForLog("sends more than 20 Messages a second", WaitMs)) << lobby.log();
    EXPECT_EQ(lobby.log().find(" ends: "), std::string::npos) << lobby.log();
}

// Players of many addresses come and go, each within its own budget of room
// requests (15 joins at once, then one a second), while a member chats four
// lines a second: every line reaches the others within 5 s, and nobody is dropped.
class KwLobbyChurn : public testing::TestWithParam<int>
{
};

TEST_P(KwLobbyChurn, ARoomsComingsAndGoingsNeverHoldBackItsMembersWords)
{
    LobbyProcess lobby(KW_LOBBY_PROGRAM);
    asio::io_context io;
    RoomOfThree room(io, lobby.port());
    std::vector<std::unique_ptr<Member>> crowd;
    for(int i = 0; i < GetParam(); ++i)
    {
        crowd.push_back(std::make_unique<Member>(io, "127.0.1." + std::to_string(i + 1), "127.0.0.1", lobby.port()));
        ASSERT_TRUE(crowd.back()->connected()) << i;
    }
    const auto comeAndGo = [](int visitor, int times) {
        std::string pairs;
        for(int i = 0; i < times; ++i)
            pairs += joinRoom("c" + std::to_string(visitor), "r1").dump() +
                     envelop("r1", {{"jsonClass", "FrontendMessage$LeaveRoom"}}).dump();
        return pairs;
    };
    for(size_t i = 0; i < crowd.size(); ++i)
        crowd[i]->send(comeAndGo(static_cast<int>(i), 15));

    constexpr int Lines = 10;
    const Clock::time_point start = Clock::now();
    const auto lineAt = [&](int line) { return start + std::chrono::milliseconds(250 * line); };
    const Clock::time_point deadline = lineAt(Lines - 1) + std::chrono::seconds(5);
    Clock::time_point nextPairs = start + std::chrono::seconds(1);
    int said = 0;
    std::map<std::pair<std::string, int>, double> late;   // (who heard, line): seconds after it was said
    std::vector<pollfd> watched;
    for(Member* member : {&room.ann, &room.bob, &room.cid})
        watched.push_back({member->descriptor(), POLLIN, 0});
    for(const auto& visitor : crowd)
        watched.push_back({visitor->descriptor(), POLLIN, 0});
    while(late.size() < 2 * Lines && Clock::now() < deadline)
    {
        const Clock::time_point now = Clock::now();
        if(said < Lines && now >= lineAt(said))
            room.bob.send(say("r1", "line " + std::to_string(said++)));
        if(now >= nextPairs)
        {
            for(size_t i = 0; i < crowd.size(); ++i)
                crowd[i]->send(comeAndGo(static_cast<int>(i), 1));
            nextPairs += std::chrono::seconds(1);
        }
        const Clock::time_point wake = std::min({said < Lines ? lineAt(said) : deadline, nextPairs, deadline});
        poll(watched.data(), watched.size(),
             static_cast<int>(std::max<long>(1, std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count())));
        for(Member* member : {&room.ann, &room.cid})
        {
            for(const Json& message : member->arrived())
            {
                const std::string data = message.value("data", "");
                if(message.value("sender", "") == "bob" && data.rfind("line ", 0) == 0)
                {
                    const int line = std::stoi(data.substr(5));
                    late[{member == &room.ann ? "ann" : "cid", line}] =
                        std::chrono::duration<double>(Clock::now() - lineAt(line)).count();
                }
            }
        }
        room.bob.arrived();
        for(const auto& visitor : crowd)
            visitor->arrived();
    }

    EXPECT_EQ(late.size(), 2u * Lines) << "lines heard by ann and cid";
    for(const auto& [heard, seconds] : late)
        EXPECT_LE(seconds, 5.0) << heard.first << " heard line " << heard.second;
    EXPECT_EQ(lobby.log().find(" ends: "), std::string::npos) << lobby.log();
}

INSTANTIATE_TEST_SUITE_P(Addresses, KwLobbyChurn, testing::Values(16, 64));

TEST(KwLobbyLimits, TwentyThousandRefusedRequestsMakeOneLogLine)
{
    LobbyProcess lobby(KW_LOBBY_PROGRAM);
    asio::io_context io;
    RoomOfThree room(io, lobby.port());
    std::string requests;
    for(int i = 0; i < 20000; ++i)
        requests += R"({"jsonClass":"FrontendMessage$CloseRoom"})";
    room.bob.send(requests);
    // Handled in order: once his own line comes back, every CloseRoom before it was refused.
    room.bob.send(say("r1", "done", true));
    EXPECT_EQ(room.bob.nextOf("FrontendMessage$Message").value_or(Json()).value("data", ""), "done");
    EXPECT_EQ(occurrences(lobby.log(), "CloseRoom"), 1u) << lobby.log();
}

TEST(KwLobbyLimits, OneAddressHoldsAtMostItsShareOfConnections)
{
    LobbyProcess lobby(KW_LOBBY_PROGRAM, {"--max-per-address", "3"});
    asio::io_context io;
    std::vector<std::unique_ptr<Member>> first;
    for(int i = 0; i < 3; ++i)
    {
        first.push_back(std::make_unique<Member>(io, "127.0.0.1", "127.0.0.1", lobby.port()));
        ASSERT_EQ(first.back()->next().value_or(Json()).value("jsonClass", ""), "FrontendMessage$Greeting");
    }
    for(int i = 0; i < 5; ++i)
    {
        Member extra(io, "127.0.0.1", "127.0.0.1", lobby.port());
        EXPECT_TRUE(extra.closedByServer()) << i;
    }
    // Another address still gets in, and its members may meet the first's.
    Member other(io, "127.0.0.2", "127.0.0.1", lobby.port());
    EXPECT_EQ(other.next().value_or(Json()).value("jsonClass", ""), "FrontendMessage$Greeting");
    EXPECT_EQ(occurrences(lobby.log(), "refused: it holds 3 connections already (--max-per-address)"), 1u)
        << lobby.log();

    // A place given back is a place free.
    first.pop_back();
    bool admitted = false;
    for(int attempt = 0; attempt < 50 && !admitted; ++attempt)
    {
        Member again(io, "127.0.0.1", "127.0.0.1", lobby.port());
        admitted = again.next(500).has_value();
    }
    EXPECT_TRUE(admitted) << lobby.log();
}

TEST(KwLobbyLimits, AClientThatReconnectsMakesTheLogGrowByAFewLinesAMinute)
{
    LobbyProcess lobby(KW_LOBBY_PROGRAM);
    asio::io_context io;
    const Clock::time_point start = Clock::now();
    const std::string refused = Json{{"jsonClass", "FrontendMessage$CloseRoom"}}.dump() +
                                envelop("r1", {{"jsonClass", "FrontendMessage$LeaveRoom"}}).dump();
    for(int i = 0; i < 300; ++i)
    {
        Member client(io, "127.0.0.1", "127.0.0.1", lobby.port());
        ASSERT_TRUE(client.next()) << i << lobby.log();
        client.send(refused);
        // Once the lobby has closed its side it has read both requests and given the place back.
        client.finishSending();
        ASSERT_TRUE(client.closedByServer()) << i << lobby.log();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const std::string log = lobby.log();
    EXPECT_EQ(occurrences(log, "is not a room's host: CloseRoom ignored"), 1u) << log;
    EXPECT_EQ(occurrences(log, "which it is not in: ignored"), 1u) << log;
    // The first of each kind, then a count of each at most every 10 s.
    EXPECT_LE(lines(log), 2 + 2 * (static_cast<size_t>(seconds / 10) + 1)) << seconds << " s\n" << log;
}

TEST(KwLobbyLimits, OneAddressRunsAtMostFourRacesAndAnotherStillStartsOne)
{
    LobbyProcess lobby(KW_LOBBY_PROGRAM);
    asio::io_context io;
    Member ann(io, "127.0.0.1", "127.0.0.1", lobby.port());
    ann.next();
    // A hoarder's round: a room, its race, the room closed; the race runs on.
    for(int round = 1; round <= 4; ++round)
    {
        const std::string room = "r" + std::to_string(round);
        ann.send(createRoom("ann", room));
        ASSERT_EQ(ann.next().value_or(Json()).value("name", ""), room) << lobby.log();
        ann.send(startSession(room));
        ASSERT_TRUE(ann.nextOf("FrontendMessage$SessionStarted").value_or(Json()).contains("port")) << lobby.log();
        ann.send(std::string(R"({"jsonClass":"FrontendMessage$CloseRoom"})"));
    }
    ann.send(createRoom("ann", "r5"));
    ASSERT_EQ(ann.next().value_or(Json()).value("name", ""), "r5") << lobby.log();
    ann.send(startSession("r5"));
    ann.send(startSession("r5"));
    // Handled in order: her own line comes back with no SessionStarted before it.
    ann.send(say("r5", "after the starts", true));
    const Json answer = ann.next().value_or(Json());
    EXPECT_EQ(answer.value("jsonClass", ""), "FrontendMessage$Message") << answer.dump();
    EXPECT_EQ(answer.value("data", ""), "after the starts");
    EXPECT_EQ(occurrences(lobby.log(), "cannot start its session: 127.0.0.1 runs 4 races already "
                                       "(--max-races-per-address)"),
              1u)
        << lobby.log();

    Member bea(io, "127.0.0.2", "127.0.0.1", lobby.port());
    bea.next();
    bea.send(createRoom("bea", "b1"));
    bea.next();
    bea.send(startSession("b1"));
    EXPECT_TRUE(bea.nextOf("FrontendMessage$SessionStarted").value_or(Json()).contains("port")) << lobby.log();
    EXPECT_EQ(lobby.log().find("ended, port"), std::string::npos) << "no race ran out meanwhile: " << lobby.log();
}

TEST(KwLobbyLimits, ConnectionsResetAtAnyTimeGiveTheirPlacesBack)
{
    LobbyProcess lobby(KW_LOBBY_PROGRAM, {"--max-per-address", "2"});
    asio::io_context io;
    // Two taken and greeted, then reset.
    for(int i = 0; i < 2; ++i)
    {
        Member taken(io, "127.0.0.4", "127.0.0.1", lobby.port());
        ASSERT_TRUE(taken.next()) << lobby.log();
        taken.reset();
    }
    // Twenty reset while they wait to be taken: the lobby is stopped, so it accepts
    // each only when its peer is long gone.
    kill(lobby.pid(), SIGSTOP);
    int status = 0;
    ASSERT_EQ(waitpid(lobby.pid(), &status, WUNTRACED), lobby.pid());
    ASSERT_TRUE(WIFSTOPPED(status));
    for(int i = 0; i < 20; ++i)
    {
        Member waiting(io, "127.0.0.4", "127.0.0.1", lobby.port());
        ASSERT_TRUE(waiting.connected());
        waiting.reset();
    }
    kill(lobby.pid(), SIGCONT);

    // Once the lobby has seen them go, the address holds its two places again, and no more.
    std::vector<std::unique_ptr<Member>> held;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(WaitMs);
    while(held.size() < 2 && Clock::now() < end)
    {
        auto member = std::make_unique<Member>(io, "127.0.0.4", "127.0.0.1", lobby.port());
        if(member->next())
            held.push_back(std::move(member));
    }
    ASSERT_EQ(held.size(), 2u) << lobby.log();
    Member third(io, "127.0.0.4", "127.0.0.1", lobby.port());
    EXPECT_TRUE(third.closedByServer()) << lobby.log();
    // Those refused while the reset ones were being taken are named by their own address.
    EXPECT_EQ(lobby.log().find("from 0.0.0.0"), std::string::npos) << lobby.log();
}

TEST(KwLobbyLimits, ARoomClosesWithItsHostAndItsSessionGoesOn)
{
    LobbyProcess lobby(KW_LOBBY_PROGRAM);
    asio::io_context io;
    auto room = std::make_unique<RoomOfThree>(io, lobby.port());
    room->ann.send(envelop("r1", {{"jsonClass", "FrontendMessage$StartSession"}, {"data", ""}}));
    const Json started = room->bob.nextOf("FrontendMessage$SessionStarted").value_or(Json());
    ASSERT_TRUE(started.contains("port")) << lobby.log();

    // Ann's game goes away: her guests hear the room closed, then are put out.
    Member& bob = room->bob;
    room->ann.send(envelop("r1", {{"jsonClass", "FrontendMessage$LeaveRoom"}}));
    const Json closed = bob.next().value_or(Json());
    EXPECT_EQ(closed.value("jsonClass", ""), "FrontendMessage$Update");
    EXPECT_EQ(closed.value("flags", 0), 16);
    EXPECT_EQ(closed.value("sender", ""), "ann");
    const Json ejected = bob.next().value_or(Json());
    EXPECT_EQ(ejected.value("jsonClass", ""), "FrontendMessage$Ejected");
    EXPECT_EQ(ejected.value("flags", 0), 16);

    // The race session answers Bob as before.
    Asker udp(io, "127.0.0.1");
    const auto answer = udp.ask(
        sessionDatagram(started.value("id", 0u), {{"jsonClass", "BackendMessage$Ready"}, {"playerName", "bob"}}),
        {asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(started.value("port", 0))});
    ASSERT_TRUE(answer) << lobby.log();
    EXPECT_EQ(answer->first, "SUCC");
}

// Bound to a wildcard address, with and without a bad network: each answer
// leaves from the address it was asked at.
class KwLobbyWildcard : public testing::TestWithParam<std::vector<std::string>>
{
};

TEST_P(KwLobbyWildcard, AnswersLeaveFromTheAddressAsked)
{
    std::vector<std::string> options = GetParam();
    // "::" takes IPv4 too only where the system maps it onto IPv6.
    std::ifstream v6only("/proc/sys/net/ipv6/bindv6only");
    int separate = 0;
    if(options[1] == "::" && v6only >> separate && separate != 0)
        GTEST_SKIP() << "IPv6 sockets here take no IPv4";
    std::optional<LobbyProcess> lobby;
    try
    {
        lobby.emplace(KW_LOBBY_PROGRAM, options);
    }
    catch(const std::exception& error)
    {
        if(options[1] == "::")
            GTEST_SKIP() << "no IPv6 here: " << error.what();
        throw;
    }
    asio::io_context io;
    Asker asker(io, "127.0.0.1");
    for(const std::string at : {"127.0.0.2", "127.0.0.3"})
    {
        const asio::ip::udp::endpoint asked(asio::ip::make_address(at), lobby->port());
        const auto list = asker.ask(R"({"jsonClass":"FrontendMessage$GetRooms"})", asked);
        ASSERT_TRUE(list) << at << ": " << lobby->log();
        EXPECT_EQ(list->first, "[]");
        EXPECT_EQ(list->second, asked);
    }

    // A race session reached at 127.0.0.3: its Start and its clock answer come from there.
    Member ann(io, "127.0.0.1", "127.0.0.3", lobby->port());
    ann.next();
    ann.send(createRoom("ann", "r1"));
    ann.next();
    ann.send(envelop("r1", {{"jsonClass", "FrontendMessage$StartSession"}, {"data", ""}}));
    const Json started = ann.nextOf("FrontendMessage$SessionStarted").value_or(Json());
    ASSERT_TRUE(started.contains("port")) << lobby->log();
    const uint32_t id = started.value("id", 0u);
    const asio::ip::udp::endpoint session(asio::ip::make_address("127.0.0.3"),
                                          static_cast<unsigned short>(started.value("port", 0)));
    Asker player(io, "127.0.0.1");
    const auto start =
        player.ask(sessionDatagram(id, {{"jsonClass", "BackendMessage$Ready"}, {"playerName", "ann"}}), session);
    ASSERT_TRUE(start) << lobby->log();
    EXPECT_NE(start->first.find("BackendMessage$Start"), std::string::npos) << start->first;
    EXPECT_EQ(start->second, session);
    const auto clock = player.ask(
        sessionDatagram(id, {{"jsonClass", "BackendMessage$ClockSync"}, {"id", 1}, {"requestTime", 5},
                             {"responseTime", 0}}),
        session);
    ASSERT_TRUE(clock) << lobby->log();
    EXPECT_EQ(clock->second, session);
}

INSTANTIATE_TEST_SUITE_P(Binds, KwLobbyWildcard,
                         testing::Values(std::vector<std::string>{"--bind", "0.0.0.0"},
                                         std::vector<std::string>{"--bind", "0.0.0.0", "--delay", "30", "--jitter",
                                                                  "20"},
                                         std::vector<std::string>{"--bind", "::"}));
}
