// The grid of a session start as the host's and a guest's controller build it
// from the room a lobby server reports, and a session start that comes while a
// session runs, with the lobby and session clients stood in for (no sockets):
// the room and the own name are the test's, the start-up handshake succeeds or
// fails as the test says.
#include "net/MultiplayerControllerMaster.h"
#include "net/MultiplayerControllerSlave.h"

#include "support/LogCapture.h"
#include "support/RecordingEvents.h"
#include "support/StandInController.h"

#include <gtest/gtest.h>

namespace
{
    const MultiplayerCatalogue gridCatalogue({"dam"}, {"frantic", "zig", "cyber"});

    template <class Controller>
    class StoodIn : public StandInController<Controller>
    {
    public:
        StoodIn(MultiplayerControllerEvents* events, const std::string& own)
            : StandInController<Controller>(events, own, gridCatalogue)
        {
        }
    };

    // The host hugo's and the guest anna's controllers, both told the room holds players.
    struct HostAndGuest
    {
        explicit HostAndGuest(const std::vector<std::string>& players)
        {
            for(auto* room : {&host.room, &guest.room})
            {
                room->host = "hugo";
                room->players = players;
            }
        }

        RecordingEvents hostEvents, guestEvents;
        StoodIn<MultiplayerControllerMaster> host{&hostEvents, "hugo"};
        StoodIn<MultiplayerControllerSlave> guest{&guestEvents, "anna"};
    };

    std::string startData(const std::vector<std::string>& aiCharacters)
    {
        return MultiplayerController::fillSessionStartData({{"anna", "zig"}, {"bob", "cyber"}, {"hugo", "frantic"}},
                                                           aiCharacters, "dam", 1, 3);
    }
}

TEST(MultiplayerControllerGridTest, EachNameOfTheRoomTakesOnePlaceOnTheGrid)
{
    // A server that lists a player twice, or a name that lost every character
    // on the wire: the own player must not race itself, nor anyone twice.
    const std::vector<std::string> players = {"hugo", "anna", "", "hugo", "anna", "bob"};
    LogCapture log;
    HostAndGuest room(players);
    auto& [hostEvents, guestEvents, host, guest] = room;
    host.start(startData({}));
    guest.start(startData({}));

    ASSERT_EQ(1u, hostEvents.starts.size());
    ASSERT_EQ(1u, guestEvents.starts.size());
    const std::vector<std::string> grid = {"hugo", "anna", "bob"};
    EXPECT_EQ(grid, hostEvents.starts[0].humanNames);
    EXPECT_EQ(grid, guestEvents.starts[0].humanNames);
    EXPECT_EQ(0u, hostEvents.starts[0].localGridIndex);
    EXPECT_EQ(1u, guestEvents.starts[0].localGridIndex);
    EXPECT_EQ((std::vector<std::string>{"added anna", "added bob", "start"}), hostEvents.events);
    EXPECT_EQ((std::vector<std::string>{"added hugo", "added bob", "start"}), guestEvents.events);
    EXPECT_EQ(0u, guest.getPlayersData().count("anna"));
    EXPECT_EQ(2u, guest.getPlayersData().size());
}

TEST(MultiplayerControllerGridTest, TheHostCutsItsComputerCarsToTheGridAsTheGuestsDo)
{
    // Eleven players where the start data was written for fewer: one place is
    // left, on the host's grid as on every guest's.
    std::vector<std::string> players = {"hugo", "anna", "bob"};
    for(int i = 0; i < 8; ++i)
        players.push_back("p" + std::to_string(i));
    LogCapture log;
    HostAndGuest room(players);
    auto& [hostEvents, guestEvents, host, guest] = room;
    host.getAICharacters() = {"zig", "cyber", "zig"};
    host.start(startData({}));
    guest.start(startData({"zig", "cyber", "zig"}));

    ASSERT_EQ(1u, hostEvents.starts.size());
    ASSERT_EQ(1u, guestEvents.starts.size());
    EXPECT_EQ((std::vector<std::string>{"zig"}), hostEvents.starts[0].aiCharacters);
    EXPECT_EQ((std::vector<std::string>{"zig"}), guestEvents.starts[0].aiCharacters);
    EXPECT_EQ(1u, log.count("[CRITICAL]: [MultiplayerControllerMaster::onSessionStart]: 3 computer cars do not fit"));
}

TEST(MultiplayerControllerGridTest, ASessionStartThatFailsWhileOneRunsLeavesTheControllerInTheLobbyPhase)
{
    LogCapture log;
    RecordingEvents events;
    StoodIn<MultiplayerControllerSlave> guest(&events, "anna");
    guest.room.host = "hugo";
    guest.room.players = {"hugo", "anna", "bob"};
    guest.start(startData({"zig"}));
    ASSERT_TRUE(guest.isInSession());
    guest.setStartDelayPassed(true);

    guest.startupFails = true;
    guest.start(startData({"zig"}));
    EXPECT_FALSE(guest.isInSession()) << "no session runs";
    EXPECT_FALSE(guest.isStartDelayPassed()) << "a next session waits for its own start delay";
    EXPECT_TRUE(guest.getPlayersData().empty());
    EXPECT_EQ("error session not started", events.events.back());
    EXPECT_EQ(1u, events.starts.size());
}

TEST(MultiplayerControllerGridTest, AStartRepeatedByTheSessionHostDoesNotSetTheSessionClockBack)
{
    // The session host sends Start again until it hears from the game: one
    // that arrives after the race has loaded must not restart the start
    // lights' wait, nor stamp the next states older than those sent.
    LogCapture log;
    RecordingEvents events;
    StoodIn<MultiplayerControllerSlave> guest(&events, "anna");
    guest.room.host = "hugo";
    guest.room.players = {"hugo", "anna"};
    guest.start(startData({}));
    ASSERT_TRUE(guest.isInSession());
    guest.clock().advance(7000);
    guest.onStart(nullptr);
    EXPECT_EQ(7000u, guest.getSessionTime());
    EXPECT_EQ(1u, log.count("[MultiplayerController::onStart]"));

    // A new session starts its own clock.
    guest.start(startData({}));
    EXPECT_EQ(0u, guest.getSessionTime());
}
