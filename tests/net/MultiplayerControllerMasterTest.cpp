// The host's room book-keeping: who is in the room, who is ready, and when the
// race may start, driven by the room's updates as the lobby client reports them.
#include "net/MultiplayerControllerMaster.h"

#include "net/lobbynet/TestClocks.h"
#include "support/RecordingEvents.h"

#include <gtest/gtest.h>

namespace
{
    using Flags = lobbynet::LobbyCallback;

    class MasterTest : public ::testing::Test
    {
    protected:
        RecordingEvents events;
        std::shared_ptr<ManualNetClock> clock = std::make_shared<ManualNetClock>();
        MultiplayerControllerMaster master{&events, 350, MultiplayerCatalogue({"dam"}, {"frantic", "zig"}), clock};
        lobbynet::RoomInfo room;

        void update(const std::string& name, unsigned char flags) { master.onRoomUpdate(nullptr, room, name, flags); }
    };
}

TEST_F(MasterTest, ReadinessNeedsTwoPlayersAllReady)
{
    master.addPlayer("anna");
    master.setPlayerReady("anna", "zig");
    EXPECT_FALSE(master.checkAllPlayersReady()) << "one ready player is no race";
    master.checkAllPlayersReadyOrNot();

    master.addPlayer("bob");
    master.addPlayer("bob");
    EXPECT_EQ(2u, master.getPlayerCharacters().size());
    EXPECT_EQ("frantic", master.getPlayerCharacters().at("bob")) << "a newcomer drives the default character";
    master.checkAllPlayersReadyOrNot();
    master.setPlayerReady("bob", "zig");
    master.checkAllPlayersReadyOrNot();
    master.resetPlayerReady("bob");
    EXPECT_EQ("zig", master.getPlayerCharacters().at("bob")) << "not ready keeps the character";
    master.checkAllPlayersReadyOrNot();
    EXPECT_EQ((std::vector<std::string>{"not ready", "not ready", "ready", "not ready"}), events.events);

    master.setPlayerReady("bob", "frantic");
    master.resetPlayersReady();
    EXPECT_FALSE(master.checkAllPlayersReady());
    EXPECT_EQ((std::vector<std::string>{"zig", "frantic"}), master.getAllPlayersSkins());
    master.removePlayer("bob");
    EXPECT_EQ(0u, master.getReadyFlags().count("bob"));
}

TEST_F(MasterTest, RoomUpdatesKeepThePlayerListAndReportReadinessAfterEachChange)
{
    master.addPlayer("host");
    update("bob", Flags::FLAG_JOINED);
    update("eve", Flags::FLAG_JOINED | Flags::FLAG_LEFT);
    update("bob", Flags::FLAG_IS_EJECTED);
    update("carl", Flags::FLAG_NEW_HOST | Flags::FLAG_RECONFIGURED_BY_HOST | Flags::FLAG_RECONFIGURE_FAIL |
                       Flags::FLAG_ROOM_CLOSED_BY_HOST);
    EXPECT_EQ((std::vector<std::string>{"joined bob", "not ready", "joined eve", "not ready", "left eve", "not ready",
                                        "ejected bob", "not ready", "new host carl", "reconfigured carl",
                                        "reconfigure failed carl", "closed carl"}),
              events.events);
    EXPECT_EQ((std::map<std::string, std::string>{{"host", "frantic"}}), master.getPlayerCharacters());
}

TEST_F(MasterTest, RoomUpdatesWithoutAListenerChangeNothing)
{
    master.setEvents(nullptr);
    update("bob", Flags::FLAG_JOINED);
    EXPECT_TRUE(master.getPlayerCharacters().empty());
}

TEST_F(MasterTest, StartSessionWithoutALobbyOrReadyPlayersDoesNothing)
{
    master.addPlayer("anna");
    master.addPlayer("bob");
    master.setPlayerReady("anna", "zig");
    master.setPlayerReady("bob", "zig");
    master.startSession("dam", 1, 3);
    EXPECT_TRUE(master.checkAllPlayersReady()) << "not the room's host: the flags stay";
    master.reconfigureSession(4);
    EXPECT_TRUE(events.events.empty());
}
