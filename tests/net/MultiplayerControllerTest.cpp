// The controller's common work without a server: what it does before it has a
// lobby client or a session, and the guest's handling of room updates.
#include "net/MultiplayerControllerMaster.h"
#include "net/MultiplayerControllerSlave.h"

#include "net/lobbynet/TestClocks.h"
#include "support/LogCapture.h"
#include "support/RecordingEvents.h"

#include <SFML/Network/TcpListener.hpp>
#include <gtest/gtest.h>

namespace
{
    using Flags = lobbynet::LobbyCallback;
    // One track and two characters, shared by the tests that do not need a room.
    const MultiplayerCatalogue controllerCatalogue({"dam"}, {"frantic", "zig"});
}

TEST(MultiplayerController, WithoutALobbyClientNothingIsSentAndNothingThrows)
{
    LogCapture log;
    RecordingEvents events;
    auto clock = std::make_shared<ManualNetClock>();
    MultiplayerControllerSlave guest(&events, 350, controllerCatalogue, clock);

    MultiplayerLobbyData chat;
    // With zero tries nothing is attempted, so the call reports success; with ten, each try fails
    // for lack of a lobby client.
    EXPECT_TRUE(guest.sendLobbyMessage(chat, true, 0)) << "no tries: nothing to fail";
    EXPECT_FALSE(guest.sendLobbyMessage(chat, true, 10));
    EXPECT_EQ(0u, guest.getLobbyPing());
    EXPECT_EQ(0u, guest.getSessionPing());
    EXPECT_EQ("", guest.getPlayerName());
    EXPECT_EQ("", guest.getRoomInfo().name);
    EXPECT_FALSE(guest.isInLobbyRoom());
    EXPECT_FALSE(guest.isLobbyConnected());

    const uint64_t before = clock->nowMs();
    guest.receiveData();
    // In the lobby phase, receiveData pauses for LobbyPollSleepMs on the controller's clock, so
    // the manual clock moves by exactly that amount.
    EXPECT_EQ(before + MultiplayerController::LobbyPollSleepMs, clock->nowMs()) << "the lobby phase's poll pauses";
    // With no session these calls do nothing, and they raise no events.
    guest.updateSessionData(MultiplayerSessionData(), {});
    guest.clearSession();
    EXPECT_FALSE(guest.isInSession());
    EXPECT_TRUE(events.events.empty());
    EXPECT_TRUE(log.contains("[MultiplayerController::sendLobbyMessage]"));
}

TEST(MultiplayerController, CarPacketIsStampedWithTheSessionClock)
{
    auto clock = std::make_shared<ManualNetClock>();
    // The clock reads 5000 ms when the host is built, and 1234 ms pass after that.
    clock->advance(5000);
    MultiplayerControllerMaster host(nullptr, 350, controllerCatalogue, clock);
    clock->advance(1234);
    MultiplayerSessionData car;
    car.timestamp = 999;
    // The stamp is the 1234 ms elapsed since construction; the car's own timestamp of 999 is
    // overwritten.
    EXPECT_EQ(1234u, lobbynet::Json::parse(host.fillDataPacket(car))["timestamp"].get<uint64_t>());
}

TEST(MultiplayerController, GuestPassesRoomUpdatesOnButAFailedReconfiguration)
{
    RecordingEvents events;
    // Built without a clock argument, since no time is read here.
    MultiplayerControllerSlave guest(&events, 350, controllerCatalogue);
    const lobbynet::RoomInfo room;
    // Whatever order the flag bits are in, a guest reports ejected, joined and left in that order.
    guest.onRoomUpdate(nullptr, room, "bob", Flags::FLAG_JOINED | Flags::FLAG_LEFT | Flags::FLAG_IS_EJECTED);
    // 0xFF sets every bit, but the failed reconfiguration is the one flag not passed on.
    guest.onRoomUpdate(nullptr, room, "carl", 0xFF);
    EXPECT_EQ((std::vector<std::string>{"ejected bob", "joined bob", "left bob", "ejected carl", "joined carl",
                                        "left carl", "new host carl", "reconfigured carl", "closed carl"}),
              events.events);
    EXPECT_FALSE(guest.startLobbyMaster("127.0.0.1", 1, "a", "b", 12, 0, "")) << "a guest hosts nothing";
}

TEST(MultiplayerController, AStartOperationThatCannotConnectFailsQuietlyWithTheClientsText)
{
    LogCapture log;
    RecordingEvents events;
    auto clock = std::make_shared<FastNetClock>();
    MultiplayerControllerMaster host(&events, 350, controllerCatalogue, clock);
    // A port nobody listens on: bound and closed again at once.
    unsigned short port = 0;
    {
        // The listener lives only in this block, so leaving it closes the port before the host
        // tries to connect.
        sf::TcpListener listener;
        ASSERT_EQ(sf::Socket::Done, listener.listen(sf::Socket::AnyPort, sf::IpAddress::LocalHost));
        port = listener.getLocalPort();
    }
    EXPECT_FALSE(host.startLobbyMaster("127.0.0.1", port, "anna", "room", 12, 0, "v1"));
    EXPECT_TRUE(events.events.empty()) << "a connection failure is logged, not reported as an event";
    EXPECT_FALSE(host.getLastError().empty());
    // The failure is logged once, and the lobby client's text stays available through
    // getLastError.
    EXPECT_EQ(1u, log.count("[CRITICAL]: [MultiplayerControllerMaster::startLobbyMaster]: "));
}
