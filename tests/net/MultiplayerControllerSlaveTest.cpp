// The guest in a real room on kw-lobby: finding and joining the room, and a
// session start that cannot give the own player a race (start data without its
// car, a room without it, a session host that never answers), handed to the
// controller directly.
#include "net/MultiplayerControllerMaster.h"
#include "net/MultiplayerControllerSlave.h"

#include "net/lobbynet/Lobby.h"
#include "net/lobbynet/ScriptedPeers.h"
#include "net/lobbynet/Session.h"
#include "net/lobbynet/TestClocks.h"
#include "support/LobbyProcess.h"
#include "support/LogCapture.h"
#include "support/RecordingEvents.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace
{
    // One track and two characters; "frantic" is the default.
    const MultiplayerCatalogue slaveCatalogue({"dam"}, {"frantic", "zig"});

    // Reaches the lobby client, as the game's host never needs to eject anyone.
    class TestMaster : public MultiplayerControllerMaster
    {
    public:
        using MultiplayerControllerMaster::MultiplayerControllerMaster;
        // Valid only after startLobbyMaster has succeeded; before that there is no lobby client to
        // return.
        lobbynet::Lobby& lobby() { return *mLobby; }
    };

    class TestSlave : public MultiplayerControllerSlave
    {
    public:
        using MultiplayerControllerSlave::MultiplayerControllerSlave;
        // False before any lobby client exists, as well as after leaving the room.
        bool isInRoom() const { return mLobby && mLobby->isInRoom(); }
    };

    class SlaveTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // SetUp gives every test a room named "room" with 12 places, hosted by hugo; the host
            // has no event listener.
            ASSERT_TRUE(host.startLobbyMaster("127.0.0.1", server.port(), "hugo", "room", 12, 0, "v1"));
        }

        bool join(const std::string& room = "room")
        {
            return guest.startLobbySlave("127.0.0.1", server.port(), "anna", room);
        }

        std::shared_ptr<lobbynet::Session> sessionTo(unsigned short port)
        {
            // Each call builds a fresh session client as anna to a loopback port, on the fixture's
            // clock, released with the library's SessionDeleter.
            return std::shared_ptr<lobbynet::Session>(
                new lobbynet::Session("127.0.0.1", port, "anna", "race", 7, clock), lobbynet::details::SessionDeleter());
        }

        // Members are destroyed in reverse order, so the guest and host shut down while the log
        // still captures, the events they point to still exist, and the server is still running.
        LogCapture log;
        LobbyProcess server{KW_LOBBY_PROGRAM};
        std::shared_ptr<FastNetClock> clock = std::make_shared<FastNetClock>();
        // The host and the guest share one clock.
        TestMaster host{nullptr, 350, slaveCatalogue, clock};
        RecordingEvents events;
        TestSlave guest{&events, 350, slaveCatalogue, clock};
    };
}

TEST_F(SlaveTest, JoinsTheRoomNamedExactly)
{
    // Only the exact name matches: a different case or a prefix fails, and each failure sends one
    // error event and logs one critical line.
    EXPECT_FALSE(join("Room"));
    EXPECT_FALSE(join("roo"));
    EXPECT_EQ((std::vector<std::string>{"error room not found", "error room not found"}), events.events);
    EXPECT_EQ(2u, log.count("[CRITICAL]: [MultiplayerControllerSlave::startLobbySlave]: room not found"));
    ASSERT_TRUE(join());
    EXPECT_EQ("entered room as anna with hugo", events.events.back());
    EXPECT_TRUE(log.contains("[MultiplayerControllerSlave::startLobbySlave]: room joined [room]"));

    MultiplayerControllerSlave twin(&events, 350, slaveCatalogue, clock);
    // A second controller cannot join under a name already in the room, and it reports that the
    // join failed, not that the room was missing.
    EXPECT_FALSE(twin.startLobbySlave("127.0.0.1", server.port(), "anna", "room")) << "the name is taken";
    EXPECT_EQ("error room not joined", events.events.back());
}

TEST_F(SlaveTest, AnEjectedGuestPollsOnQuietlyAndItsMessagesFail)
{
    ASSERT_TRUE(join());
    host.lobby().eject("anna");
    // Polling is what notices the ejection; the 30 s limit stops the wait if it never arrives.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while(guest.isInRoom() && std::chrono::steady_clock::now() < end)
        guest.receiveData();
    ASSERT_FALSE(guest.isInRoom());
    log.clear();
    for(int i = 0; i < 5; ++i)
        guest.receiveData();
    EXPECT_EQ(0u, log.criticalCount()) << "out of the room there is nothing to poll";
    EXPECT_FALSE(guest.sendLobbyMessage(MultiplayerLobbyData(), true, 10));
    // Ten tries give ten critical lines, one for each failed try.
    EXPECT_EQ(10u, log.count("[CRITICAL]: [MultiplayerControllerSlave::sendLobbyMessage]: "));
}

TEST_F(SlaveTest, ASessionStartWithoutARaceForTheOwnPlayerIsAnError)
{
    ASSERT_TRUE(join());
    const lobbynet::RoomInfo room = guest.getRoomInfo();
    ScriptedUdpPeer silent;
    const std::string fine =
        MultiplayerController::fillSessionStartData({{"anna", "zig"}, {"hugo", "frantic"}}, {"zig"}, "dam", 1, 3);
    // A copy of the room without the own player, for the case where anna is not in it.
    lobbynet::RoomInfo without = room;
    without.players = {"hugo"};
    const struct
    {
        const char* what;
        lobbynet::RoomInfo room;
        std::string data;
        bool reachable;
    } cases[] = {
        {"unreadable start data", room, "{\"humandata\":", true},
        {"no car for the own player", room,
         MultiplayerController::fillSessionStartData({{"hugo", "frantic"}}, {"zig"}, "dam", 1, 3), true},
        {"the own player not in the room", without, fine, true},
        {"a session host that never answers", room, fine, true},
        // The lobby client hands over no session for one it cannot reach (no port, say).
        {"a session the client cannot reach", room, fine, false},
    };
    // Every case ends the same way: one error event, no session, and no players, so any partial
    // setup is undone.
    for(const auto& c : cases)
    {
        events.events.clear();
        // An unreachable session arrives as a null session, which is the fifth case.
        guest.onSessionStart(nullptr, c.room, c.reachable ? sessionTo(silent.port()) : nullptr, c.data);
        EXPECT_EQ((std::vector<std::string>{"error session not started"}), events.events) << c.what;
        EXPECT_FALSE(guest.isInSession()) << c.what;
        EXPECT_TRUE(guest.getPlayersData().empty()) << c.what;
    }
    // One critical line for each of the five cases.
    EXPECT_EQ(5u, log.count("[CRITICAL]: [MultiplayerControllerSlave::onSessionStart]: "));
    EXPECT_TRUE(log.contains("[CRITICAL]: [MultiplayerControllerSlave::onSessionStart]: the lobby server announced a "
                             "session this game cannot reach"));
}

namespace
{
    // The inner message of a session datagram the client sent: the envelope's "data", read.
    lobbynet::Json innerMessage(const std::string& datagram)
    {
        // Any step that fails returns an empty Json, so the caller's getString fails and skips
        // that datagram.
        const std::optional<lobbynet::Json> envelope = lobbynet::parseJsonObject(datagram);
        std::string data;
        // The payload is a JSON text held in the envelope's "data" string, so it is parsed a
        // second time.
        if(!envelope || !lobbynet::getString(*envelope, "data", data))
            return lobbynet::Json();
        return lobbynet::parseJsonObject(data).value_or(lobbynet::Json());
    }
}

TEST_F(SlaveTest, InARunningSessionStatesGoOutOncePerIntervalAndComeInForTheGridsCars)
{
    ASSERT_TRUE(join());
    ScriptedUdpPeer sessionHost;
    // The session host answers the first datagram it gets with Start, completing the handshake
    // onSessionStart waits for.
    std::thread answer([&] {
        if(sessionHost.receive(30000))
            sessionHost.reply("{\"jsonClass\":\"BackendMessage$Start\"}");
    });
    guest.onSessionStart(nullptr, guest.getRoomInfo(), sessionTo(sessionHost.port()),
                         MultiplayerController::fillSessionStartData({{"anna", "zig"}, {"hugo", "frantic"}}, {"zig"},
                                                                     "dam", 1, 3));
    // The thread has ended here, so the peer is used again only from this thread.
    answer.join();
    ASSERT_EQ((std::vector<std::string>{"entered room as anna with hugo", "added hugo", "start"}), events.events);
    ASSERT_TRUE(guest.isInSession());

    // Nothing sleeps from here on, so the clock moves only when the test moves it.
    MultiplayerSessionData own;
    std::vector<MultiplayerSessionData> none;
    // Measured from the first send, the calls fall at 0, 350, 351, 351 and 702 ms. Call 1 is sent.
    // Call 2 is 350 ms later, not more than the interval, so it is held back. Call 3 at 351 ms is
    // sent, call 4 adds no time, and call 5 is again 351 ms after call 3. That gives laps 1, 3 and
    // 5.
    const uint64_t advances[] = {0, 350, 1, 0, 351};
    for(uint32_t call = 1; call <= 5; ++call)
    {
        clock->advance(advances[call - 1]);
        own.lap = call;
        guest.updateSessionData(own, none);
    }
    std::vector<uint32_t> sentLaps;
    while(sentLaps.size() < 3)
    {
        const std::optional<ScriptedUdpPeer::Datagram> datagram = sessionHost.receive(30000);
        ASSERT_TRUE(datagram);
        const lobbynet::Json update = innerMessage(datagram->bytes);
        std::string kind, data, shared;
        // Datagrams other than updates, such as the handshake, are skipped until three updates
        // have been read.
        if(!lobbynet::getString(update, "jsonClass", kind) || kind != "BackendMessage$Update")
            continue;
        ASSERT_TRUE(lobbynet::getString(update, "data", data));
        ASSERT_TRUE(lobbynet::getString(update, "sharedData", shared));
        EXPECT_EQ("", shared) << "a guest drives no computer cars";
        MultiplayerSessionData sent;
        ASSERT_TRUE(MultiplayerController::parseDataPacket(sent, data));
        sentLaps.push_back(sent.lap);
    }
    EXPECT_EQ((std::vector<uint32_t>{1, 3, 5}), sentLaps)
        << "each send waits for more than one interval after the one before";

    // The grid's cars from the session host's state, the others' ignored.
    MultiplayerSessionData hugo;
    hugo.lap = 4;
    MultiplayerSessionData computer;
    computer.lap = 6;
    std::map<std::string, lobbynet::PlayerData> players;
    players["hugo"].data = MultiplayerController::fillDataPacket(hugo, 100);
    // Mallory is not on the grid, so its packet is ignored and only hugo appears.
    players["mallory"].data = MultiplayerController::fillDataPacket(computer, 100);
    lobbynet::PlayerData shared;
    shared.data = MultiplayerController::fillSharedData({computer}, 100);
    // The shared data holds the one computer car that start data with a single AI character
    // provides.
    guest.onUpdate(nullptr, players, shared);
    ASSERT_EQ(1u, events.lastPlayers.size());
    EXPECT_EQ(4u, events.lastPlayers.at("hugo").lap);
    ASSERT_EQ(1u, events.lastAICars.size());
    EXPECT_EQ(6u, events.lastAICars[0].lap);

    // Two cars in the shared data for a one-car grid are refused, and so is hugo's malformed
    // packet.
    shared.data = MultiplayerController::fillSharedData({computer, computer}, 200);
    players["hugo"].data = "{\"x\":\"far\"}";
    guest.onUpdate(nullptr, players, shared);
    EXPECT_EQ(4u, events.lastPlayers.at("hugo").lap) << "a refused packet keeps the last state";
    EXPECT_EQ(100u, events.lastAICars[0].timestamp) << "two cars' data for one car changes nothing";

    // The host going takes its computer cars with it. The session host tells
    // it more than once; the race hears it once, and nothing of strangers.
    events.events.clear();
    guest.onQuit(nullptr, "hugo", false);
    EXPECT_EQ((std::vector<std::string>{"quit hugo (host)"}), events.events);
    EXPECT_TRUE(guest.getPlayersData().empty());
    // The host's computer cars go along with it.
    EXPECT_TRUE(guest.getAIData().empty());
    guest.onQuit(nullptr, "hugo", false);
    guest.onQuit(nullptr, "mallory", false);
    EXPECT_EQ((std::vector<std::string>{"quit hugo (host)"}), events.events);
    // The own session's end is news however the race stands.
    guest.onQuit(nullptr, "anna", true);
    EXPECT_EQ("quit anna", events.events.back());
}
