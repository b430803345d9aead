// The real kw-lobby, started on loopback, spoken to over raw sockets.
#include "support/LobbyProcess.h"
#include "server/FrontendRequests.h"

#include "net/lobbynet/JsonFramer.h"
#include "net/lobbynet/JsonValues.h"

#include <SFML/Network/IpAddress.hpp>
#include <SFML/Network/SocketSelector.hpp>
#include <SFML/Network/TcpSocket.hpp>
#include <SFML/Network/UdpSocket.hpp>

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

using lobbynet::Json;

namespace
{
    // Every blocking step here, from connect and each selector wait to waitForLog and stop, gives
    // up after this many milliseconds, so a silent server fails a test instead of hanging it.
    constexpr unsigned WaitMs = 10000;   // generous: the machine may be busy

    // A client speaking the lobby's JSON over one TCP connection.
    class RawClient
    {
    public:
        // Connects to the lobby on loopback; a refused or timed-out connect leaves connected()
        // false, which each test asserts before going on.
        explicit RawClient(unsigned short port)
        {
            mConnected = mSocket.connect(sf::IpAddress::LocalHost, port, sf::milliseconds(WaitMs)) == sf::Socket::Done;
        }
        bool connected() const { return mConnected; }

        // SFML may send only part of the bytes and report Partial, so the loop resends from the
        // offset reached; on any other status it returns without a word, and the test notices
        // through the missing reply.
        void send(const std::string& bytes)
        {
            std::size_t sent = 0;
            while(sent < bytes.size())
            {
                std::size_t now = 0;
                const sf::Socket::Status status = mSocket.send(bytes.data() + sent, bytes.size() - sent, now);
                sent += now;
                if(status != sf::Socket::Done && status != sf::Socket::Partial)
                    return;
            }
        }
        // Sends the value's dump() text with no delimiter or length prefix added.
        void send(const Json& message) { send(message.dump()); }

        // The bytes of the next read, however many values they hold; nothing when
        // none come in time or the server closed the connection.
        std::optional<std::string> read()
        {
            // The socket blocks, so waiting on a selector first bounds the call by WaitMs; a
            // timeout and a closed or failed connection both come back as nullopt.
            if(!wait())
                return std::nullopt;
            // One receive returns whatever has arrived, up to 64 KiB, so the result can hold part
            // of a value or several; read() bypasses the framer, so it is used only where the test
            // knows the exact bytes to expect.
            char buffer[65536];
            std::size_t received = 0;
            if(mSocket.receive(buffer, sizeof buffer, received) != sf::Socket::Done)
                return std::nullopt;
            return std::string(buffer, received);
        }

        // The next whole message, as a JSON object.
        Json next()
        {
            std::string value;
            // The framer keeps bytes left over from earlier reads, so it is asked for a finished
            // value before any new read; two values that came in one read are handed out by two
            // calls without touching the socket. If a read yields nothing, a default-constructed
            // Json comes back and the field checks on it fail.
            while(mFramer.next(value) != lobbynet::JsonFramer::Result::Value)
            {
                const std::optional<std::string> bytes = read();
                if(!bytes)
                    return Json();
                mFramer.append(*bytes);
            }
            return Json::parse(value, nullptr, false);
        }

        // True once the server has closed the connection.
        bool closedByServer()
        {
            // Reads and discards any data still arriving until SFML reports Disconnected; if the
            // selector times out first, the connection counts as still open and false comes back.
            for(;;)
            {
                if(!wait())
                    return false;
                char buffer[4096];
                std::size_t received = 0;
                if(mSocket.receive(buffer, sizeof buffer, received) == sf::Socket::Disconnected)
                    return true;
            }
        }

    private:
        // A fresh selector per call, holding only this socket; it reports ready both for incoming
        // data and for the peer's close.
        bool wait()
        {
            sf::SocketSelector selector;
            selector.add(mSocket);
            return selector.wait(sf::milliseconds(WaitMs));
        }

        sf::TcpSocket mSocket;
        // Holds the bytes of a partly received value between next() calls; only next() feeds it.
        lobbynet::JsonFramer mFramer{1 << 22};
        bool mConnected = false;
    };

    using frontendrequests::envelop;

    // Every room in these tests is made with the same fixed settings, so only the host and room
    // names differ between calls.
    Json createRoom(const std::string& player, const std::string& room)
    {
        return frontendrequests::createRoom(player, room, 12, 3, "1.21.0");
    }

    // The sender field claims a name the connection does not have; the tests expect the server to
    // replace it with the sending player's own name, and toSelf is set so the sender receives its
    // own message too.
    Json say(const std::string& room, const std::string& text)
    {
        return envelop(room, {{"jsonClass", "FrontendMessage$Message"}, {"sender", "somebody else"}, {"data", text},
                              {"toSelf", true}});
    }

    // The exact bytes the lobby sends first on every new connection, compared as one whole string.
    std::string greeting() { return R"({"jsonClass":"FrontendMessage$Greeting","verMajor":0,"verMinor":8})"; }

    // A UDP port the system had free a moment ago, for a session range of one port.
    unsigned short freeUdpPort()
    {
        // Binding to AnyPort lets the system choose; the probe closes when the function returns,
        // so the port is free for the lobby, though something else could take it in between.
        sf::UdpSocket probe;
        probe.bind(sf::Socket::AnyPort, sf::IpAddress::LocalHost);
        return probe.getLocalPort();
    }

    // Sends request to port and waits for the first datagram back.
    std::optional<std::string> askUdp(sf::UdpSocket& socket, unsigned short port, const std::string& request)
    {
        // The reply's source is not checked: the first datagram from anywhere within WaitMs counts
        // as the answer.
        socket.send(request.data(), request.size(), sf::IpAddress::LocalHost, port);
        sf::SocketSelector selector;
        selector.add(socket);
        if(!selector.wait(sf::milliseconds(WaitMs)))
            return std::nullopt;
        char buffer[65536];
        std::size_t received = 0;
        sf::IpAddress from;
        unsigned short fromPort = 0;
        if(socket.receive(buffer, sizeof buffer, received, from, fromPort) != sf::Socket::Done)
            return std::nullopt;
        return std::string(buffer, received);
    }
}

TEST(KwLobbyProgramTest, RoomsChatAndSessionStartOverTcp)
{
    const unsigned short sessionPort = freeUdpPort();
    // A range whose first and last ports are the same, say 50123-50123, so the lobby has exactly
    // one session port to give out.
    const std::string range = std::to_string(sessionPort) + "-" + std::to_string(sessionPort);
    LobbyProcess lobby(KW_LOBBY_PROGRAM, {"--session-ports", range});

    RawClient ann(lobby.port());
    ASSERT_TRUE(ann.connected());
    EXPECT_EQ(ann.read(), greeting()) << "the greeting comes at once, in a read of its own";
    ann.send(createRoom("ann", "Ann's room"));
    const Json created = ann.next();
    EXPECT_EQ(created.value("host", ""), "ann");
    EXPECT_EQ(created.value("players", Json()), Json::array({"ann"}));

    RawClient bob(lobby.port());
    ASSERT_TRUE(bob.connected());
    EXPECT_EQ(bob.next().value("jsonClass", ""), "FrontendMessage$Greeting");
    // Joining under a name already in the room; the lobby answers with the bare bytes NAME, which
    // are not JSON, so the reply is taken with read() instead of next().
    bob.send(Json{{"jsonClass", "FrontendMessage$JoinRoom"}, {"playerName", "ann"}, {"roomName", "Ann's room"}});
    EXPECT_EQ(bob.read(), "NAME") << "exactly the four bytes";
    bob.send(Json{{"jsonClass", "FrontendMessage$JoinRoom"}, {"playerName", "bob"}, {"roomName", "Ann's room"}});
    const Json joined = bob.next();
    EXPECT_EQ(joined.value("players", Json()), Json::array({"ann", "bob"}));
    EXPECT_EQ(joined.value("playersReserved", 0), 3);

    // Ann, already in the room, is told of the join by an Update whose room field must equal Bob's
    // own join reply exactly.
    const Json update = ann.next();
    EXPECT_EQ(update.value("jsonClass", ""), "FrontendMessage$Update");
    EXPECT_EQ(update.value("flags", 0), 2);
    EXPECT_EQ(update.value("sender", ""), "bob");
    EXPECT_EQ(update.value("room", Json()), joined);

    // The text ends in é as two UTF-8 bytes, so this checks that non-ASCII text passes through
    // unchanged; both members, the sender included, must receive it.
    bob.send(say("Ann's room", "hello \xC3\xA9"));
    for(RawClient* client : {&ann, &bob})
    {
        const Json message = client->next();
        EXPECT_EQ(message.value("jsonClass", ""), "FrontendMessage$Message");
        EXPECT_EQ(message.value("sender", ""), "bob") << "the server's word, not the client's";
        EXPECT_EQ(message.value("data", ""), "hello \xC3\xA9");
    }

    // The session data is a JSON document carried as a string and must reach both players byte for
    // byte.
    ann.send(envelop("Ann's room", {{"jsonClass", "FrontendMessage$StartSession"}, {"data", "{\"aidata\":[]}"}}));
    uint32_t id = 0;
    for(RawClient* client : {&ann, &bob})
    {
        const Json started = client->next();
        EXPECT_EQ(started.value("jsonClass", ""), "FrontendMessage$SessionStarted");
        EXPECT_EQ(started.value("port", 0), sessionPort);
        EXPECT_EQ(started.value("data", ""), "{\"aidata\":[]}");
        // The first pass stores the id; the second must see the same one, so both players were
        // sent into one session.
        EXPECT_TRUE(id == 0 || started.value("id", 0u) == id) << "one session for both";
        id = started.value("id", 0u);
    }

    // The one session port is held: a second room's start is refused and logged.
    RawClient cid(lobby.port());
    // The greeting is read and dropped. With the only session port taken by Ann's session, Cid's
    // start brings no reply to check, so the test waits for the lobby's log line instead.
    cid.next();
    cid.send(createRoom("cid", "Cid's room"));
    EXPECT_EQ(cid.next().value("host", ""), "cid");
    cid.send(envelop("Cid's room", {{"jsonClass", "FrontendMessage$StartSession"}, {"data", ""}}));
    EXPECT_TRUE(lobby.waitForLog("no session port is free", WaitMs)) << lobby.log();

    // SIGTERM must end the lobby with exit status 0 within WaitMs.
    EXPECT_EQ(lobby.stop(SIGTERM, WaitMs), 0);
}

TEST(KwLobbyProgramTest, SessionPortsZeroLetsTheSystemPickEachSessionsPort)
{
    // The starter gives "--session-ports 0" unless told otherwise.
    LobbyProcess lobby(KW_LOBBY_PROGRAM);
    std::vector<std::pair<unsigned short, uint32_t>> sessions;   // port, id
    // RawClient holds an SFML socket, which cannot be copied, so clients live behind unique_ptr;
    // keeping them in the vector holds both host connections open while their sessions are probed
    // over UDP.
    std::vector<std::unique_ptr<RawClient>> hosts;
    for(const std::string player : {"ann", "cid"})
    {
        hosts.push_back(std::make_unique<RawClient>(lobby.port()));
        RawClient& host = *hosts.back();
        ASSERT_TRUE(host.connected());
        host.next();
        host.send(createRoom(player, player + "'s room"));
        ASSERT_EQ(host.next().value("host", ""), player);
        host.send(envelop(player + "'s room", {{"jsonClass", "FrontendMessage$StartSession"}, {"data", ""}}));
        const Json started = host.next();
        ASSERT_EQ(started.value("jsonClass", ""), "FrontendMessage$SessionStarted") << lobby.log();
        sessions.emplace_back(started.value("port", 0), started.value("id", 0u));
    }
    // With the system picking, each session gets a real nonzero port, and the two ports differ.
    EXPECT_NE(sessions[0].first, 0);
    EXPECT_NE(sessions[0].first, sessions[1].first);

    // The port told is the one the session host listens on: each answers a Ready there.
    const std::vector<std::string> players = {"ann", "cid"};
    for(size_t i = 0; i < sessions.size(); ++i)
    {
        sf::UdpSocket socket;
        ASSERT_EQ(socket.bind(sf::Socket::AnyPort, sf::IpAddress::LocalHost), sf::Socket::Done);
        // A Ready from the room's host, wrapped in an Envelop that names the session by the id the
        // lobby reported; any reply on that port counts as a pass.
        const Json ready = {{"jsonClass", "BackendMessage$Ready"}, {"playerName", players[i]}};
        const Json envelope = {{"jsonClass", "BackendMessage$Envelop"}, {"sessionId", sessions[i].second},
                               {"data", ready.dump()}};
        EXPECT_TRUE(askUdp(socket, sessions[i].first, envelope.dump())) << "no answer on port " << sessions[i].first;
    }
    EXPECT_EQ(lobby.stop(SIGTERM, WaitMs), 0);
}

TEST(KwLobbyProgramTest, RoomListOverUdpAnswersOnlyTheRequest)
{
    LobbyProcess lobby(KW_LOBBY_PROGRAM);
    RawClient ann(lobby.port());
    ann.next();
    ann.send(createRoom("ann", "r1"));
    ann.next();

    sf::UdpSocket socket;
    ASSERT_EQ(socket.bind(sf::Socket::AnyPort, sf::IpAddress::LocalHost), sf::Socket::Done);
    // Nothing answers these; the server handles datagrams in order, so the first
    // reply to arrive is the real request's.
    for(const std::string& junk : {std::string("hello"), std::string(R"({"jsonClass":"FrontendMessage$GetRooms","x":1})"),
                                  std::string(R"([{"jsonClass":"FrontendMessage$GetRooms"}])")})
        socket.send(junk.data(), junk.size(), sf::IpAddress::LocalHost, lobby.port());
    // The junk is plain text, a GetRooms with an extra field and a GetRooms wrapped in an array;
    // only this exact request may draw a room list.
    const std::optional<std::string> list = askUdp(socket, lobby.port(), R"({"jsonClass":"FrontendMessage$GetRooms"})");
    ASSERT_TRUE(list);
    const Json rooms = Json::parse(*list, nullptr, false);
    ASSERT_TRUE(rooms.is_array());
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0].value("name", ""), "r1");
    EXPECT_EQ(rooms[0].value("players", Json()), Json::array({"ann"}));
}

TEST(KwLobbyProgramTest, AHostileClientIsDroppedAndTheOthersGoOn)
{
    // With room for two clients, Ann and the hostile client fill the lobby; once the hostile one
    // is dropped, Bob takes its place and a third connection is one too many.
    LobbyProcess lobby(KW_LOBBY_PROGRAM, {"--max-clients", "2"});
    RawClient ann(lobby.port());
    ann.next();
    ann.send(createRoom("ann", "r1"));
    ann.next();

    RawClient hostile(lobby.port());
    ASSERT_EQ(hostile.next().value("jsonClass", ""), "FrontendMessage$Greeting");
    // Bytes that are not JSON at all; the lobby must close this connection and log why, while
    // Ann's connection stays up.
    hostile.send(std::string("\x01\x02 this is not json {{{"));
    EXPECT_TRUE(hostile.closedByServer());
    EXPECT_TRUE(lobby.waitForLog("not a JSON object", WaitMs)) << lobby.log();

    // Its place is free again; one more than --max-clients is closed at once.
    RawClient bob(lobby.port());
    EXPECT_EQ(bob.next().value("jsonClass", ""), "FrontendMessage$Greeting");
    RawClient third(lobby.port());
    EXPECT_TRUE(third.closedByServer());
    EXPECT_TRUE(lobby.waitForLog("2 clients are connected", WaitMs)) << lobby.log();

    // Ann, still connected after all this, chats in her room and gets her own message back because
    // say sets toSelf.
    ann.send(say("r1", "still here"));
    EXPECT_EQ(ann.next().value("data", ""), "still here");
    EXPECT_EQ(lobby.stop(SIGINT, WaitMs), 0);
}

TEST(KwLobbyProgramTest, ATakenPortOrABadOptionIsOneLineAndStatus2)
{
    // The first lobby keeps its port bound, so a second one told to use the same port cannot
    // listen there.
    LobbyProcess first(KW_LOBBY_PROGRAM);
    std::string errors;
    EXPECT_EQ(LobbyProcess::run(KW_LOBBY_PROGRAM, {"--port", std::to_string(first.port())}, WaitMs, errors), 2);
    EXPECT_NE(errors.find("cannot listen"), std::string::npos) << errors;
    // The failure must be reported as exactly one line of error output.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;

    // A loss share of 2 lies outside the range from 0 to 1 that the options accept, so startup
    // fails the same way.
    EXPECT_EQ(LobbyProcess::run(KW_LOBBY_PROGRAM, {"--loss", "2"}, WaitMs, errors), 2);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}
