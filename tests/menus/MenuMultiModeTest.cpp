// The lobby mode against the real lobby server on loopback, with the game's own
// controllers as the other players: entering a room as host or guest (and every
// way that fails, each with its reason), the room's events on the screen, the
// screen's messages reaching the others, readiness for the race, the places held
// for computer cars, the room lost (ejected, closed, the server gone) and the
// room refilled after a race.
#include "MenuFixture.h"

#include "menus/LobbyCatalogue.h"
#include "menus/MenuMultiMode.h"
#include "menus/UIMainMenuMulti.h"
#include "net/MultiplayerControllerMaster.h"
#include "net/MultiplayerControllerSlave.h"
#include "net/lobbynet/Lobby.h"
#include "support/LobbyProcess.h"
#include "support/RecordingEvents.h"
#include "support/RecordingModes.h"
#include "support/SilentAudio.h"
#include "vehicles/KWAICar.h"
#include "vehicles/KWPlayerCar.h"

#include <SFML/Network/TcpListener.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace
{
    // Opens up the lobby mode's loading and its room for the tests. room() is only valid after
    // load() has built the screen.
    class TestMode : public MenuMultiMode
    {
    public:
        using MenuMultiMode::MenuMultiMode;
        // The lobby mode's own loading, without the engine set-up of a menu around it.
        void load() { doInitData(nullptr); }
        const LobbyRoom& room() const { return *getScreen()->getRoom(); }
    };

    // Members are built in declaration order, so the lobby server process starts first and is
    // destroyed last, outliving every client. The destructor's leave() tears the mode down before
    // any member goes.
    class MenuMultiModeTest : public ::testing::Test
    {
    protected:
        // Sounds stay silent for the whole suite.
        static void SetUpTestSuite() { SilentAudio::use(); }

        // The game state points the mode at the loopback server, on the port the launched process
        // reports, in room "room". It sets the desert track, three opponents and the character
        // "frantic", which the race test later checks that no computer car gets.
        MenuMultiModeTest() : factory(journal)
        {
            MenuFixture::freshTempRes();
            switcher = std::make_unique<GameModeSwitcher>(sample.context(), factory);
            GameState& state = sample.state;
            state.mServerName = "127.0.0.1";
            state.mLobbyPort = server->port();
            state.mRoomName = "room";
            state.setRaceParameters("desert track", Novice);
            state.setAICount(3);
            state.getPlayerCar().setCharacterName("frantic");
        }
        ~MenuMultiModeTest() override { leave(); }

        // The game's lobby mode entering the room as host or guest under a name.
        TestMode& enter(bool host, const std::string& nick)
        {
            // Any earlier mode is destroyed first, and the resource group is emptied so the new
            // screen loads its own textures.
            leave();
            MenuFixture::freshTempRes();
            sample.state.mIsHost = host;
            sample.state.mNickName = nick;
            // The mode takes its role as host or guest, and its name, from the game state set just
            // above.
            mode = std::make_unique<TestMode>(switcher->getContext(), &surface.metrics);
            mode->load();
            return *mode;
        }
        // The mode gone, and a switch it asked for dropped (this switcher runs no lobby).
        void leave()
        {
            // The screen is destroyed before the mode is released. frameEnded then drops any
            // switch the mode requested, so requested() starts at -1 for the next case.
            if(mode)
                mode->getScreen()->destroy(nullptr);
            mode.reset();
            switcher->frameEnded();
        }
        // A guest of the game's own kind, joining under a name.
        MultiplayerControllerSlave& join(const std::string& nick)
        {
            // Replaces any earlier guest. Its events are recorded in guestEvents, and it checks
            // peers' names against the sample catalogue.
            guest = std::make_unique<MultiplayerControllerSlave>(&guestEvents, 350, catalogue());
            EXPECT_TRUE(guest->startLobbySlave("127.0.0.1", server->port(), nick, "room")) << guest->getLastError();
            return *guest;
        }
        MultiplayerCatalogue catalogue()
        {
            return LobbyCatalogue::read(sample.state.getSTRKartwell()).forPeers();
        }
        // Frames of the mode (and polls of the other players) until done, for at most 20 s.
        bool until(const std::function<bool()>& done)
        {
            // Polls without sleeping. The other players are polled only here, so anything waiting
            // on them must be checked inside this loop. Returns false after 20 s.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while(std::chrono::steady_clock::now() < deadline)
            {
                if(mode)
                    mode->frameStarted(Ogre::FrameEvent());
                if(guest)
                    guest->receiveData();
                // The raw lobby host is polled only while it is still in a room.
                if(other && other->isInRoom())
                    other->receive();
                if(done())
                    return true;
            }
            return false;
        }
        // Returns -1 when no switch is pending, otherwise the mode that was asked for.
        int requested() const { return switcher->isSwitchRequested() ? int(switcher->getRequestedMode()) : -1; }
        // The track stays empty, so a host treats this as a guest's state and does not take it as
        // a race.
        static MultiplayerLobbyData roomState(bool ready, const std::string& character, const std::string& chat)
        {
            MultiplayerLobbyData data;
            data.isReady = ready;
            data.characterName = character;
            data.playerMessage = chat;
            return data;
        }

        // The server starts as the first member, so its port is known when the constructor sets
        // it.
        std::unique_ptr<LobbyProcess> server =
            std::make_unique<LobbyProcess>(KW_LOBBY_PROGRAM, std::vector<std::string>{"--bind", "127.0.0.1"});
        MenuFixture::SampleState sample;
        RecordingModes::Journal journal;
        RecordingModes::Factory factory;
        std::unique_ptr<GameModeSwitcher> switcher;
        OverlayFixture::Screen surface;
        std::unique_ptr<TestMode> mode;
        RecordingEvents guestEvents;
        std::unique_ptr<MultiplayerControllerSlave> guest;
        // A host that is no game: it may eject and close, as the game never does.
        lobbynet::LobbyCallback quiet;
        std::unique_ptr<lobbynet::Lobby> other;
    };
}

TEST_F(MenuMultiModeTest, TheHostsRoomFollowsAGuestAndBothHearEachOther)
{
    TestMode& host = enter(true, "boss");
    ASSERT_TRUE(host.isLobbyStarted()) << host.getLobbyError();
    // The host's mode drives a master controller.
    EXPECT_EQ(host.getController().get(), dynamic_cast<MultiplayerControllerMaster*>(host.getController().get()));
    EXPECT_EQ("boss", host.room().row(0).name);
    EXPECT_EQ(3u, host.room().race().computerCars) << "the options' opponents hold places";
    EXPECT_EQ(3u, host.getController()->getRoomInfo().playersReserved) << "and the room holds as many";

    join("kid");
    // The guest shows on row 1 once the mode's frames have polled its join.
    ASSERT_TRUE(until([&] { return host.room().row(1).name == "kid"; }));
    EXPECT_TRUE(sample.log.contains("[UIMainMenuMulti::addEvent]: player [kid] joined"));
    // The host answers a newcomer with its state and its race.
    ASSERT_TRUE(until([&] { return !guestEvents.lobbyMessages.empty(); }));
    const auto& [sender, race] = guestEvents.lobbyMessages.front();
    EXPECT_EQ("boss", sender);
    EXPECT_EQ("desert track", race.trackName);
    EXPECT_EQ(3u, race.aiCount);

    // The guest's ready flag, character and chat show on its row.
    guest->sendLobbyMessage(roomState(true, "cyber", "hello"), true, 1);
    ASSERT_TRUE(until([&] { return host.room().row(1).message == "hello"; }));
    EXPECT_EQ(LobbyRoom::Lamp::Ready, host.room().row(1).lamp);
    EXPECT_EQ("cyber", host.room().row(1).character);
    EXPECT_FALSE(host.room().mayStart()) << "the host is not ready yet";

    // What the screen says when its lamp is clicked.
    ASSERT_TRUE(host.say(host.room().readyMessage()));
    ASSERT_TRUE(until([&] { return host.room().mayStart(); }));
    EXPECT_TRUE(sample.log.contains("[UIMainMenuMulti::addEvent]: every player is ready: the race may start"));
    // The guest going unready takes the start away again.
    guest->sendLobbyMessage(roomState(false, "cyber", ""), true, 1);
    ASSERT_TRUE(until([&] { return !host.room().mayStart(); }));

    // Five places held for computer cars reach the guest as the room's reserved count.
    host.reserve(5);
    ASSERT_TRUE(until([&] { return guest->getRoomInfo().playersReserved == 5; }));
    EXPECT_TRUE(until([&] { return sample.log.contains("[UIMainMenuMulti::addEvent]: Reconfigure: boss"); }));

    // "Race": the computer cars get characters no player drives.
    guest->sendLobbyMessage(roomState(true, "cyber", ""), true, 1);
    ASSERT_TRUE(until([&] { return host.room().mayStart(); }));
    // Two computer cars run in this race, so the master gives out two characters, none of them a
    // player's: "cyber" is the guest's and "frantic" is the host's.
    sample.state.setAICountInRace(2);
    host.startSession();
    auto* master = dynamic_cast<MultiplayerControllerMaster*>(host.getController().get());
    ASSERT_EQ(2u, master->getAICharacters().size());
    for(const std::string& character : master->getAICharacters())
    {
        EXPECT_NE("cyber", character);
        EXPECT_NE("frantic", character);
    }
    EXPECT_FALSE(master->checkAllPlayersReady()) << "the start data went out";
    // No critical or error line came out along the way.
    EXPECT_EQ(0u, sample.log.criticalCount()) << MenuFixture::criticalLines(sample.log);
}

// A guest's room messages come one per key it types, and each would be an
// event line in the host's log: the log keeps at most one of a kind a second
// from each sender, and the state its burst left.
TEST_F(MenuMultiModeTest, AGuestsMessagesReachTheHostsLogAtMostOnceASecondEndingWithTheLast)
{
    TestMode& host = enter(true, "boss");
    ASSERT_TRUE(host.isLobbyStarted()) << host.getLobbyError();
    join("kid");
    ASSERT_TRUE(until([&] { return host.room().row(1).name == "kid"; }));
    const auto start = std::chrono::steady_clock::now();
    const char* const characters[] = {"cyber", "frantic"};
    for(int i = 0; i < 16; ++i)   // inside the lobby's budget of 20 a second
        guest->sendLobbyMessage(roomState(false, characters[i % 2], "line " + std::to_string(i)), true, 1);
    ASSERT_TRUE(until([&] { return host.room().row(1).message == "line 15"; }));
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    // At most one line per second from each sender, plus one for the first message and one for the
    // last. For example, after 3 s there are at most 5 lines of each kind.
    const size_t most = 2 + static_cast<size_t>(seconds.count());
    for(const char* line : {"[MultiplayerControllerMaster::onMessage]: message [",
                            "[UIMainMenuMulti::addEvent]: player [kid] select character: "})
    {
        EXPECT_GE(sample.log.count(line), 1u) << line;
        EXPECT_LE(sample.log.count(line), most) << line << " in " << seconds.count() << " s";
    }
    // The last one comes out when its second is up.
    const std::string said = "[UIMainMenuMulti::addEvent]: player [kid] select character: ";
    // Returns the last select-character line in the log.
    const auto last = [&] {
        std::string found;
        for(const std::string& line : sample.log.lines())
            if(line.compare(0, said.size(), said) == 0)
                found = line;
        return found;
    };
    // The trailing line must appear once its second is over and must name the final character.
    EXPECT_TRUE(until([&] { return sample.log.count(said) >= 2 && last().compare(said.size(), 7, "frantic") == 0; }))
        << last();
}

TEST_F(MenuMultiModeTest, AGuestTakesTheHostsRaceAndIsPutOutWhenTheHostLeaves)
{
    // A master controller outside the mode hosts the room and holds two places for computer cars.
    // The kid's mode joins it as a guest.
    MultiplayerControllerMaster boss(nullptr, 350, catalogue());
    ASSERT_TRUE(boss.startLobbyMaster("127.0.0.1", server->port(), "boss", "room", 10, 2, "v"));
    TestMode& kid = enter(false, "kid");
    ASSERT_TRUE(kid.isLobbyStarted()) << kid.getLobbyError();
    EXPECT_EQ(kid.getController().get(), dynamic_cast<MultiplayerControllerSlave*>(kid.getController().get()));
    EXPECT_EQ("boss", kid.room().row(1).name);
    EXPECT_EQ(2u, kid.room().race().computerCars) << "the places the room holds, not the guest's own opponents";
    // The guest's game state takes the same count.
    EXPECT_EQ(2u, sample.state.getAICountInRace());

    MultiplayerLobbyData race = roomState(false, "cyber", "hi");
    race.trackName = "speedway track";
    race.aiCount = 4;
    race.aiStrength = 2;
    race.lapsCount = 6;
    // The host sends a race together with a chat line.
    boss.sendLobbyMessage(race, true, 1);
    ASSERT_TRUE(until([&] {
        // The host outside the mode is polled here, since until() does not poll it.
        boss.receiveData();
        return kid.room().row(1).message == "hi";
    }));
    // The guest's game state holds the night variant of the speedway, plus the laps and computer
    // cars from the message.
    EXPECT_EQ("speedway night track", sample.state.mTrackName);
    EXPECT_EQ(6u, sample.state.mLapsCount);
    EXPECT_EQ(4u, sample.state.getAICountInRace());
    EXPECT_TRUE(sample.log.contains("[UIMainMenuMulti::addEvent]: player [boss] set AI strentgh: 2"));

    // The room closes with its host: no guest's game can take the race over, so
    // every guest goes back to the rooms screen, told why.
    MultiplayerControllerSlave& other = join("other");
    ASSERT_TRUE(until([&] { return kid.room().row(2).name == "other"; }));
    // Clearing the host's lobby puts both guests out. The mode asks for the single-player menu and
    // keeps the reason.
    boss.clearLobby();
    ASSERT_TRUE(until([&] { return requested() != -1; }));
    EXPECT_EQ(int(MenuSinglePlayer), requested());
    EXPECT_EQ("the host closed the room", kid.getLobbyError());
    EXPECT_TRUE(until([&] { return !other.isInLobbyRoom(); }));
}

TEST_F(MenuMultiModeTest, EnteringFailsWithTheReasonAndTheModeSaysSo)
{
    MultiplayerControllerMaster alone(nullptr, 350, catalogue()), boss(nullptr, 350, catalogue());
    // Eleven places held for computer cars: the host alone fills the room.
    ASSERT_TRUE(alone.startLobbyMaster("127.0.0.1", server->port(), "alone", "full", 1, 11, "v"));
    // A second room, "room", with all twelve places open, used for the name clashes.
    ASSERT_TRUE(boss.startLobbyMaster("127.0.0.1", server->port(), "boss", "room", 12, 0, "v"));
    unsigned short silent = 0;
    {
        // A listener is bound to a free loopback port and closed at the end of this block, leaving
        // a port where nothing answers.
        sf::TcpListener listener;
        ASSERT_EQ(sf::Socket::Done, listener.listen(sf::Socket::AnyPort, sf::IpAddress::LocalHost));
        silent = listener.getLocalPort();
    }
    const struct
    {
        const char* what;
        bool host;
        std::string nick, room;
        unsigned int port;
        std::string reason;
    } cases[] = {
        {"no room of that name", false, "kid", "nowhere", server->port(), "room not found"},
        {"a full room", false, "kid", "full", server->port(), "room not joined"},
        {"a name taken in the room", false, "boss", "room", server->port(), "room not joined"},
        {"a room name taken", true, "kid", "room", server->port(), "room not created"},
        {"no server at that address", true, "kid", "room", silent, "Failed to connect to server"},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The log is cleared per case, so the check sees only this attempt.
        sample.log.clear();
        sample.state.mRoomName = c.room;
        sample.state.mLobbyPort = c.port;
        // enter() first destroys the previous case's mode.
        TestMode& mode = enter(c.host, c.nick);
        EXPECT_FALSE(mode.isLobbyStarted());
        EXPECT_EQ(c.reason, mode.getLobbyError()) << "where the client raised it is for the log";
        EXPECT_TRUE(sample.log.contains("[MenuMultiMode::doInitData]: no room entered: ")) << c.what;
    }
}

TEST_F(MenuMultiModeTest, ARoomLostSendsThePlayerToTheRoomsScreenWithTheReason)
{
    const struct
    {
        const char* what;
        std::function<void()> lose;
        std::string reason;
    } cases[] = {
        {"ejected", [this] { other->eject("kid"); }, "the host sent you out of the room"},
        {"closed", [this] { other->closeRoom(); }, "the host closed the room"},
        {"the host left", [this] { other->leaveRoom(); }, "the host closed the room"},
        {"the host's game gone", [this] { other.reset(); }, "the host closed the room"},
        {"the server gone", [this] { server.reset(); }, "the connection to the lobby was lost"},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Restarts the server when an earlier case has dropped it.
        if(!server)
            server = std::make_unique<LobbyProcess>(KW_LOBBY_PROGRAM, std::vector<std::string>{"--bind", "127.0.0.1"});
        sample.state.mLobbyPort = server->port();
        other = std::make_unique<lobbynet::Lobby>("127.0.0.1", server->port());
        // createRoom reports 0 on success. The room holds no places for computer cars.
        ASSERT_EQ(0, other->createRoom("boss", "room", "", 12, 0, &quiet));
        TestMode& kid = enter(false, "kid");
        ASSERT_TRUE(kid.isLobbyStarted()) << kid.getLobbyError();
        ASSERT_TRUE(until([&] { return kid.room().row(1).name == "boss"; }));
        // No switch is requested before the room is lost.
        EXPECT_EQ(-1, requested());

        c.lose();
        ASSERT_TRUE(until([&] { return requested() != -1; }));
        EXPECT_EQ(int(MenuSinglePlayer), requested());
        EXPECT_EQ(c.reason, kid.getLobbyError());
        EXPECT_TRUE(sample.log.contains("[MenuMultiMode::frameStarted]: out of the room: " + c.reason));
        // The mode and the host go before the next case builds its own.
        leave();
        other.reset();
    }
}

TEST_F(MenuMultiModeTest, BackFromARaceTheRoomIsRefilledAndTheModeListensAgain)
{
    // A raw lobby client hosts. A guest controller joins before any mode exists, its events going
    // to the race's recorder.
    other = std::make_unique<lobbynet::Lobby>("127.0.0.1", server->port());
    ASSERT_EQ(0, other->createRoom("boss", "room", "", 12, 0, &quiet));
    RecordingEvents race;
    auto controller = std::make_shared<MultiplayerControllerSlave>(&race, 350, catalogue());
    ASSERT_TRUE(controller->startLobbySlave("127.0.0.1", server->port(), "kid", "room"));
    // The join's own events are cleared, so only later events count.
    race.events.clear();
    MultiplayerSessionStartInfo info;
    // The race's players and their characters, handed to the mode when it comes back from a race.
    info.humanNames = {"boss", "kid"};
    info.playerCharacters = {{"boss", "cyber"}, {"kid", "frantic"}};
    sample.state.mIsHost = false;

    MenuFixture::freshTempRes();
    // This constructor takes over the controller that is already in the room instead of joining
    // again.
    mode = std::make_unique<TestMode>(switcher->getContext(), controller, info, &surface.metrics);
    mode->load();
    EXPECT_TRUE(mode->isLobbyStarted());
    // Loading points the controller's events at the mode.
    EXPECT_EQ(static_cast<MultiplayerControllerEvents*>(mode.get()), controller->getEvents());
    EXPECT_EQ("kid", mode->room().row(0).name);
    EXPECT_EQ("boss", mode->room().row(1).name);
    EXPECT_EQ("cyber", mode->room().row(1).character) << "the character of the race just run";
    EXPECT_EQ(LobbyRoom::Lamp::Idle, mode->room().row(1).lamp) << "everyone must be ready again";

    // A ready state from the host reaches the mode, not the race's recorder.
    other->say(MultiplayerController::fillLobbyMessage(roomState(true, "cyber", "again?")), true);
    ASSERT_TRUE(until([&] { return mode->room().row(1).message == "again?"; }));
    EXPECT_TRUE(race.events.empty()) << "the race hears nothing of the lobby";
    leave();
    EXPECT_EQ(nullptr, controller->getEvents()) << "a mode that is gone is not called";
    EXPECT_TRUE(controller->isInLobbyRoom()) << "the controller stays in the room with its other owner";
}

TEST_F(MenuMultiModeTest, BackFromARaceInWhichTheRoomClosedThePlayerGoesToTheRoomsScreen)
{
    other = std::make_unique<lobbynet::Lobby>("127.0.0.1", server->port());
    ASSERT_EQ(0, other->createRoom("boss", "room", "", 12, 0, &quiet));
    RecordingEvents race;
    auto controller = std::make_shared<MultiplayerControllerSlave>(&race, 350, catalogue());
    ASSERT_TRUE(controller->startLobbySlave("127.0.0.1", server->port(), "kid", "room"));
    // The host leaves while the race, not the lobby mode, listens.
    other->leaveRoom();
    // Only the controller is polled, until it learns the room is gone.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while(controller->isInLobbyRoom() && std::chrono::steady_clock::now() < deadline)
        controller->receiveData();
    ASSERT_FALSE(controller->isInLobbyRoom());
    MultiplayerSessionStartInfo info;
    info.humanNames = {"boss", "kid"};
    // The local player was second on the grid.
    info.localGridIndex = 1;
    sample.state.mIsHost = false;

    MenuFixture::freshTempRes();
    mode = std::make_unique<TestMode>(switcher->getContext(), controller, info, &surface.metrics);
    mode->load();
    // Loading finds the controller outside the room, so the mode asks for the single-player menu
    // with the reason.
    ASSERT_TRUE(until([&] { return requested() != -1; }));
    EXPECT_EQ(int(MenuSinglePlayer), requested());
    EXPECT_EQ("the host closed the room", mode->getLobbyError());
}
