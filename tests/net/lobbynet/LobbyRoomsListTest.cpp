// The room list: one UDP request to the lobby host and the answer from there.
#include "LobbyFixture.h"

#include "net/lobbynet/Errors.h"

#include <optional>

using namespace lobbynet;

namespace
{
    // The result of one fetch: the list, the error text if getRooms threw, and the request bytes
    // the server read.
    struct Fetched
    {
        std::vector<RoomInfo> rooms;
        std::string error;
        std::string request;
    };

    // Asks server for the list while answer(server, client port) plays the server's part.
    Fetched fetch(ScriptedUdpPeer& server, const std::function<void(ScriptedUdpPeer&, unsigned short)>& answer,
                  std::shared_ptr<NetClock> clock = std::make_shared<PatientNetClock>())
    {
        Fetched out;
        withPeer(
            [&] {
                // The server side reads the client's request and passes on the port it came from,
                // for answers sent straight to the client.
                const std::optional<ScriptedUdpPeer::Datagram> request = server.receive();
                ASSERT_TRUE(request);
                out.request = request->bytes;
                answer(server, request->fromPort);
            },
            [&] {
                try
                {
                    // Failures are caught as RuntimeError; the last test shows that a
                    // ProtocolError is caught this way too.
                    out.rooms = Lobby::getRooms("127.0.0.1", server.port(), clock);
                }
                catch(const RuntimeError& e)
                {
                    out.error = e.what();
                }
            });
        return out;
    }
}

TEST(LobbyRoomsListTest, OneDescriptionPerElementInTheServersOrder)
{
    // Four elements: a room, a number, an object that is not a room, and a room with two players.
    const std::string list = "[" + roomText("one", "ann", {"ann"}) + ", 42, " + R"({"name":"broken"})" + "," +
                             roomText("two", "bob", {"bob", "cy"}) + "]";
    ScriptedUdpPeer server;
    const Fetched fetched = fetch(server, [&](ScriptedUdpPeer& peer, unsigned short) { peer.reply(list); });
    EXPECT_EQ(R"({"jsonClass":"FrontendMessage$GetRooms"})", fetched.request);
    EXPECT_EQ("", fetched.error);
    ASSERT_EQ(4u, fetched.rooms.size());
    EXPECT_EQ("one", fetched.rooms[0].name);
    EXPECT_EQ("ann", fetched.rooms[0].host);
    EXPECT_EQ("", fetched.rooms[1].name) << "not an object: an empty description at its place";
    EXPECT_EQ("", fetched.rooms[2].name) << "not a room: an empty description at its place";
    EXPECT_EQ((std::vector<std::string>{"bob", "cy"}), fetched.rooms[3].players);
    // playersNumber follows the players list, which has 2 names.
    EXPECT_EQ(2u, fetched.rooms[3].playersNumber);

    // Lists without rooms are still answers.
    for(const char* empty : {"[]", "{\"rooms\":[]}", "not json"})
    {
        // An empty array, an object holding the list and text that is not JSON all give an empty
        // list, not an error.
        const Fetched none = fetch(server, [&](ScriptedUdpPeer& peer, unsigned short) { peer.reply(empty); });
        EXPECT_EQ("", none.error) << empty;
        EXPECT_TRUE(none.rooms.empty()) << empty;
    }
}

TEST(LobbyRoomsListTest, OnlyTheLobbyHostsAnswerCounts)
{
    ScriptedUdpPeer server;
    ScriptedUdpPeer stranger;
    NetLogLines log;
    // The stranger's list comes first, from another port of the same machine.
    const Fetched fetched = fetch(server, [&](ScriptedUdpPeer& peer, unsigned short client) {
        // The stranger's datagram goes straight to the client's port before the server replies.
        stranger.sendTo("[" + roomText("fake", "eve", {"eve"}) + "]", client);
        peer.reply("[" + roomText("real", "ann", {"ann"}) + "]");
    });
    ASSERT_EQ(1u, fetched.rooms.size());
    EXPECT_EQ("real", fetched.rooms[0].name);
    // The dropped datagram is logged once, with its sender's address and port.
    ASSERT_EQ(1u, log.lines.size());
    EXPECT_EQ("[Lobby::getRooms]: a datagram from 127.0.0.1:" + std::to_string(stranger.port()) + " dropped",
              log.lines[0]);

    // When only a stranger answers, no list arrives.
    const Fetched strangerOnly =
        fetch(server,
              [&](ScriptedUdpPeer&, unsigned short client) {
                  stranger.sendTo("[" + roomText("fake", "eve", {"eve"}) + "]", client);
              },
              std::make_shared<FastNetClock>());
    EXPECT_EQ("Lobby[Lobby]: Failed to get rooms list!", strangerOnly.error);
}

TEST(LobbyRoomsListTest, FailuresAreErrorsOfTheFamily)
{
    ScriptedUdpPeer silent;
    // A server that reads the request and never replies, so the wait runs out.
    const Fetched none = fetch(silent, [](ScriptedUdpPeer&, unsigned short) {}, std::make_shared<FastNetClock>());
    EXPECT_EQ("Lobby[Lobby]: Failed to get rooms list!", none.error);
    EXPECT_TRUE(none.rooms.empty());

    try
    {
        // An empty host name: the failure surfaces as a ProtocolError at the socket step.
        Lobby::getRooms("", 8800, std::make_shared<FastNetClock>());
        ADD_FAILURE() << "a host that does not resolve";
    }
    catch(const ProtocolError& e)
    {
        EXPECT_STREQ("Lobby[Lobby]: failed to open udp socket", e.what());
    }
}
