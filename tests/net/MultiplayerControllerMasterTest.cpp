// The host's room book-keeping: who is in the room, who is ready, and when the
// race may start, driven by the room's updates as the lobby client reports them
// and, in a real room on kw-lobby, by the players' room states.
#include "net/MultiplayerControllerMaster.h"

#include "net/lobbynet/TestClocks.h"
#include "support/LobbyProcess.h"
#include "support/LogCapture.h"
#include "support/RecordingEvents.h"

#include <gtest/gtest.h>

namespace
{
    using Flags = lobbynet::LobbyCallback;

    class MasterTest : public ::testing::Test
    {
    protected:
        RecordingEvents events;
        // The clock is shared with the controller so that its time moves only when the test
        // advances it.
        std::shared_ptr<ManualNetClock> clock = std::make_shared<ManualNetClock>();
        // The 350 is the send interval in milliseconds; "frantic" is the character a newcomer
        // gets, as the first test checks.
        MultiplayerControllerMaster master{&events, 350, MultiplayerCatalogue({"dam"}, {"frantic", "zig"}), clock};
        lobbynet::RoomInfo room;

        // Every update goes to the fixture's one default room with no lobby client; flags may
        // combine several LobbyCallback bits in one call.
        void update(const std::string& name, unsigned char flags) { master.onRoomUpdate(nullptr, room, name, flags); }
    };
}

// Each call of checkAllPlayersReadyOrNot reports exactly one event, so the four calls below give
// the four events checked at the end.
TEST_F(MasterTest, ReadinessNeedsTwoPlayersAllReady)
{
    master.addPlayer("anna");
    master.setPlayerReady("anna", "zig");
    // Anna is the only player, and one ready player is not enough.
    EXPECT_FALSE(master.checkAllPlayersReady()) << "one ready player is no race";
    master.checkAllPlayersReadyOrNot();

    master.addPlayer("bob");
    // Adding bob a second time keeps a single entry, so the map holds two players and not three.
    master.addPlayer("bob");
    EXPECT_EQ(2u, master.getPlayerCharacters().size());
    EXPECT_EQ("frantic", master.getPlayerCharacters().at("bob")) << "a newcomer drives the default character";
    master.checkAllPlayersReadyOrNot();
    master.setPlayerReady("bob", "zig");
    master.checkAllPlayersReadyOrNot();
    master.resetPlayerReady("bob");
    EXPECT_EQ("zig", master.getPlayerCharacters().at("bob")) << "not ready keeps the character";
    master.checkAllPlayersReadyOrNot();
    // The third report is "ready" because both players were ready at that point; resetting bob
    // turns the fourth back to "not ready".
    EXPECT_EQ((std::vector<std::string>{"not ready", "not ready", "ready", "not ready"}), events.events);

    master.setPlayerReady("bob", "frantic");
    // resetPlayersReady clears every ready flag but keeps the characters, so the skins listed by
    // player name are still zig for anna and frantic for bob.
    master.resetPlayersReady();
    EXPECT_FALSE(master.checkAllPlayersReady());
    EXPECT_EQ((std::vector<std::string>{"zig", "frantic"}), master.getAllPlayersSkins());
    master.removePlayer("bob");
    // Removing a player drops its ready flag along with its character.
    EXPECT_EQ(0u, master.getReadyFlags().count("bob"));
}

TEST_F(MasterTest, RoomUpdatesKeepThePlayerListAndReportReadinessAfterEachChange)
{
    master.addPlayer("host");
    update("bob", Flags::FLAG_JOINED);
    // When joined and left arrive in one update, they are reported in that order, each followed by
    // its own readiness report.
    update("eve", Flags::FLAG_JOINED | Flags::FLAG_LEFT);
    update("bob", Flags::FLAG_IS_EJECTED);
    // New host, reconfigured, reconfigure failed and closed are reported as they come, with no
    // readiness report after them.
    update("carl", Flags::FLAG_NEW_HOST | Flags::FLAG_RECONFIGURED_BY_HOST | Flags::FLAG_RECONFIGURE_FAIL |
                       Flags::FLAG_ROOM_CLOSED_BY_HOST);
    EXPECT_EQ((std::vector<std::string>{"joined bob", "not ready", "joined eve", "not ready", "left eve", "not ready",
                                        "ejected bob", "not ready", "new host carl", "reconfigured carl",
                                        "reconfigure failed carl", "closed carl"}),
              events.events);
    // Bob was ejected, eve left and carl never joined, so only the player added directly is left.
    EXPECT_EQ((std::map<std::string, std::string>{{"host", "frantic"}}), master.getPlayerCharacters());
}

TEST_F(MasterTest, RoomUpdatesWithoutAListenerChangeNothing)
{
    // Without a listener, room updates do not touch the player list either.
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
    // This controller has no lobby client, so it is not the room's host: no start happens and the
    // ready flags stay set.
    master.startSession("dam", 1, 3);
    EXPECT_TRUE(master.checkAllPlayersReady()) << "not the room's host: the flags stay";
    master.reconfigureSession(4);
    EXPECT_TRUE(events.events.empty());
}

namespace
{
    // A host in a real room of its own on kw-lobby, for the cases that need the
    // lobby client to be the room's host; the messages themselves are handed to
    // the controller directly, with rooms made up to show each rule.
    class MasterInRoomTest : public ::testing::Test
    {
    protected:
        // The room has 12 places and none held back for computer cars. Eve is added to the copy of
        // the room but never as a player, and the entry event is cleared, so each test starts with
        // no events.
        void SetUp() override
        {
            ASSERT_TRUE(master.startLobbyMaster("127.0.0.1", server.port(), "hugo", "room", 12, 0, "v1"));
            room = master.getRoomInfo();
            room.players = {"hugo", "anna", "eve"};
            master.addPlayer("anna");
            events.events.clear();
        }

        // The message goes straight to onMessage with the fixture's room, so the room's player
        // list decides who counts as a sender.
        void say(const std::string& sender, const std::string& text) { master.onMessage(nullptr, room, sender, text); }

        LogCapture log;
        LobbyProcess server{KW_LOBBY_PROGRAM};
        RecordingEvents events;
        MultiplayerControllerMaster master{&events, 350, MultiplayerCatalogue({"dam"}, {"frantic", "zig"}),
                                           std::make_shared<FastNetClock>()};
        lobbynet::RoomInfo room;
    };
}

TEST_F(MasterInRoomTest, ReadinessComesFromRoomStatesOfListedPlayers)
{
    say("anna", R"({"type":0,"isReady":true,"characterName":"zig"})");
    say("hugo", R"({"type":0,"isReady":true,"characterName":"frantic"})");
    // Hugo, the room's host, counts as a player, so anna being ready alone reports "not ready" and
    // hugo's message completes the room.
    EXPECT_EQ((std::vector<std::string>{"message from anna", "not ready", "message from hugo", "ready"}), events.events);
    say("anna", R"({"type":0,"isReady":false,"characterName":"frantic"})");
    EXPECT_EQ("not ready", events.events.back());
    EXPECT_EQ("zig", master.getPlayerCharacters().at("anna")) << "not ready keeps the character chosen";

    events.events.clear();
    say("anna", R"({"type":1,"totalTime":100.5,"bestTime":30.25,"characterName":"zig"})");
    // A type 1 message is a finish; it passes on its times but does not change readiness.
    EXPECT_EQ((std::vector<std::string>{"message from anna"}), events.events) << "a finish is no readiness change";
    EXPECT_EQ(100.5f, events.lobbyMessages.back().second.totalTime);
}

TEST_F(MasterInRoomTest, MessagesOfStrangersAndNonsenseAreDropped)
{
    // Mallory is not in the room's player list; the next three messages are empty, not JSON, or
    // missing a type.
    say("mallory", R"({"type":0,"isReady":true,"characterName":"zig"})");
    say("anna", "");
    say("anna", "{not json");
    say("anna", R"({"isReady":true})");
    EXPECT_TRUE(events.events.empty());
    EXPECT_EQ(2u, master.getPlayerCharacters().size()) << "no phantom player";

    // In the room but never reported as joined: heard, not counted.
    say("eve", R"({"type":0,"isReady":true,"characterName":"zig","playerMessage":"hi"})");
    EXPECT_EQ((std::vector<std::string>{"message from eve", "not ready"}), events.events);
    EXPECT_EQ(0u, master.getPlayerCharacters().count("eve"));
    // Anna's second piece of nonsense is only counted: a peer cannot fill the log.
    EXPECT_EQ(3u, log.count("[CRITICAL]: [MultiplayerControllerMaster::onMessage]"));
}

TEST_F(MasterInRoomTest, RaceSettingsCountOnlyFromTheRoomsHost)
{
    // Anna sends the same settings first, then hugo.
    const std::string settings = R"({"type":0,"trackName":"dam","aiCount":5,"aiStrength":2,"lapsCount":4})";
    say("anna", settings);
    say("hugo", settings);
    ASSERT_EQ(2u, events.lobbyMessages.size());
    const MultiplayerLobbyData& guest = events.lobbyMessages[0].second;
    EXPECT_EQ("", guest.trackName);
    // The three fields are unsigned, so a sum of zero means each one was zeroed for a sender who
    // is not the host.
    EXPECT_EQ(0u, guest.aiCount + guest.aiStrength + guest.lapsCount);
    const MultiplayerLobbyData& host = events.lobbyMessages[1].second;
    EXPECT_EQ("dam", host.trackName);
    EXPECT_EQ(5u, host.aiCount);
    EXPECT_EQ(2u, host.aiStrength);
    EXPECT_EQ(4u, host.lapsCount);
}
