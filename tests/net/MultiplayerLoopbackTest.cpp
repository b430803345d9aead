// A host and two guests in one process against the real kw-lobby on loopback:
// the room (create, join, chat, ready, reserved places), the session start with
// the same grid on every client, car states both ways at the send interval,
// the guests' computer cars following the host, and a guest leaving. Each
// client is polled on a thread of its own while the clients wait on each other
// (a session starts only once every player's client has answered), as separate
// games would.
#include "net/MultiplayerControllerMaster.h"
#include "net/MultiplayerControllerSlave.h"

#include "support/LobbyProcess.h"
#include "support/LogCapture.h"
#include "support/RecordingEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace
{
    const MultiplayerCatalogue loopbackCatalogue({"dam", "desert track"}, {"frantic", "zig", "cyber", "zag"});
    constexpr unsigned SendInterval = 350;

    // One game: a controller, what it heard, and the state packets it saw from
    // each other car, in the order they arrived.
    struct Client
    {
        RecordingEvents events;
        std::shared_ptr<MultiplayerController> controller;
        std::map<std::string, std::vector<uint64_t>> stamps;   // player name -> packet time stamps
        std::vector<std::vector<uint64_t>> aiStamps;
        MultiplayerSessionData own;
        std::vector<MultiplayerSessionData> aiCars;   // the host drives these

        // One frame of a race: send (at most once per interval), then poll.
        void raceFrame()
        {
            controller->updateSessionData(own, aiCars);
            controller->receiveData();
            for(const auto& [name, car] : controller->getPlayersData())
            {
                std::vector<uint64_t>& seen = stamps[name];
                if(car.timestamp != 0 && (seen.empty() || seen.back() != car.timestamp))
                    seen.push_back(car.timestamp);
            }
            const std::vector<MultiplayerSessionData>& ai = controller->getAIData();
            aiStamps.resize(ai.size());
            for(size_t i = 0; i < ai.size(); ++i)
            {
                if(ai[i].timestamp != 0 && (aiStamps[i].empty() || aiStamps[i].back() != ai[i].timestamp))
                    aiStamps[i].push_back(ai[i].timestamp);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };

    // Polls every client on its own thread until each one's own condition
    // holds and the others' do too, or 60 s have passed. A client's condition
    // reads only that client, so no client is touched by two threads.
    bool runTogether(std::vector<Client*> clients, const std::function<void(Client&)>& frame,
                     const std::function<bool(Client&)>& done)
    {
        std::vector<std::atomic<bool>> finished(clients.size());
        std::atomic<bool> timedOut{false};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        auto allFinished = [&] {
            for(const std::atomic<bool>& f : finished)
                if(!f)
                    return false;
            return true;
        };
        std::vector<std::thread> threads;
        for(size_t i = 0; i < clients.size(); ++i)
        {
            threads.emplace_back([&, i] {
                while(!allFinished())
                {
                    if(std::chrono::steady_clock::now() > deadline)
                    {
                        timedOut = true;
                        return;
                    }
                    frame(*clients[i]);
                    if(!finished[i] && done(*clients[i]))
                        finished[i] = true;
                }
            });
        }
        for(std::thread& t : threads)
            t.join();
        return !timedOut;
    }

    void lobbyFrame(Client& client) { client.controller->receiveData(); }

    MultiplayerLobbyData roomState(const std::string& character, bool ready, const std::string& chat)
    {
        MultiplayerLobbyData data;
        data.characterName = character;
        data.isReady = ready;
        data.playerMessage = chat;
        return data;
    }
}

TEST(MultiplayerLoopback, HostAndTwoGuestsMeetRaceAndPart)
{
    LogCapture log;
    LobbyProcess server(KW_LOBBY_PROGRAM);
    const unsigned short port = server.port();

    Client host, anna, bob;
    host.controller = std::make_shared<MultiplayerControllerMaster>(&host.events, SendInterval, loopbackCatalogue);
    anna.controller = std::make_shared<MultiplayerControllerSlave>(&anna.events, SendInterval, loopbackCatalogue);
    bob.controller = std::make_shared<MultiplayerControllerSlave>(&bob.events, SendInterval, loopbackCatalogue);
    auto& master = static_cast<MultiplayerControllerMaster&>(*host.controller);

    // The room: 10 places for players, 2 held for computer cars.
    ASSERT_TRUE(master.startLobbyMaster("127.0.0.1", port, "hugo", "Kartwell", 10, 2, "v1")) << master.getLastError();
    EXPECT_EQ((std::vector<std::string>{"entered Kartwell as hugo with"}), host.events.events);
    EXPECT_FALSE(anna.controller->startLobbySlave("127.0.0.1", port, "anna", "kartwell"))
        << "room names are matched exactly";
    EXPECT_TRUE(anna.events.has("error room not found"));
    ASSERT_TRUE(anna.controller->startLobbySlave("127.0.0.1", port, "anna", "Kartwell"));
    ASSERT_TRUE(bob.controller->startLobbySlave("127.0.0.1", port, "bob", "Kartwell"));
    EXPECT_TRUE(bob.events.has("entered Kartwell as bob with hugo anna"));
    ASSERT_TRUE(runTogether({&host, &anna, &bob}, lobbyFrame,
                            [](Client& c) { return c.events.has("joined bob") || c.events.has("entered Kartwell as bob with hugo anna"); }));
    EXPECT_EQ(3u, master.getPlayerCharacters().size());
    EXPECT_EQ(2u, host.controller->getRoomInfo().playersReserved);

    // Chat and choices: every room state reaches everyone, the sender included.
    ASSERT_TRUE(anna.controller->sendLobbyMessage(roomState("zig", false, "hi [all]"), true, 10));
    ASSERT_TRUE(runTogether({&host, &anna, &bob}, lobbyFrame,
                            [](Client& c) { return c.events.has("message from anna"); }));
    for(Client* c : {&host, &anna, &bob})
    {
        ASSERT_EQ(1u, c->events.lobbyMessages.size());
        EXPECT_EQ("hi [all]", c->events.lobbyMessages[0].second.playerMessage) << "chat is text, not a name";
        EXPECT_EQ("zig", c->events.lobbyMessages[0].second.characterName);
    }

    // The reserved places follow the host's computer cars.
    master.reconfigureSession(3);
    ASSERT_TRUE(runTogether({&host, &anna, &bob}, lobbyFrame,
                            [](Client& c) { return c.controller->getRoomInfo().playersReserved == 3; }));
    EXPECT_TRUE(host.events.has("reconfigured hugo"));

    // Ready: only once all three are.
    ASSERT_TRUE(host.controller->sendLobbyMessage(roomState("cyber", true, ""), true, 10));
    ASSERT_TRUE(anna.controller->sendLobbyMessage(roomState("zig", true, ""), true, 10));
    ASSERT_TRUE(runTogether({&host, &anna, &bob}, lobbyFrame,
                            [](Client& c) {
                                return c.events.count("message from anna") == 2 && c.events.has("message from hugo");
                            }));
    EXPECT_EQ(0u, host.events.count("ready"));
    master.startSession("dam", 2, 4);
    EXPECT_EQ(2u, std::count_if(master.getReadyFlags().begin(), master.getReadyFlags().end(),
                                [](const auto& f) { return f.second; }))
        << "not everybody is ready: no start";
    ASSERT_TRUE(bob.controller->sendLobbyMessage(roomState("ghost", true, ""), true, 10));
    ASSERT_TRUE(runTogether({&host, &anna, &bob}, lobbyFrame,
                            [](Client& c) { return c.events.has("message from bob"); }));
    EXPECT_EQ(1u, host.events.count("ready"));
    EXPECT_EQ("frantic", master.getPlayerCharacters().at("bob")) << "an unknown character races the default one";

    // The start: everyone gets the same grid.
    master.getAICharacters() = {"zag", "cyber", "zig"};
    master.startSession("dam", 2, 4);
    ASSERT_TRUE(runTogether({&host, &anna, &bob}, lobbyFrame, [](Client& c) {
        return c.events.has("start") || c.events.has("error session not started");
    }));
    std::vector<std::string> grid;
    for(Client* c : {&host, &anna, &bob})
    {
        ASSERT_EQ(1u, c->events.starts.size()) << c->controller->getPlayerName();
        const MultiplayerSessionStartInfo& info = c->events.starts[0];
        if(grid.empty())
            grid = info.humanNames;
        EXPECT_EQ(grid, info.humanNames);
        EXPECT_EQ(c->controller->getPlayerName(), info.humanNames.at(info.localGridIndex));
        EXPECT_EQ((std::map<std::string, std::string>{{"anna", "zig"}, {"bob", "frantic"}, {"hugo", "cyber"}}),
                  info.playerCharacters);
        EXPECT_EQ((std::vector<std::string>{"zag", "cyber", "zig"}), info.aiCharacters);
        EXPECT_EQ(c == &host, info.isHost);
        EXPECT_EQ(c == &host ? "" : "dam", info.trackName);
        EXPECT_EQ(c == &host ? 0u : 2u, info.aiStrength);
        EXPECT_EQ(c == &host ? 0u : 4u, info.lapsCount);
        EXPECT_TRUE(c->controller->isInSession());
        EXPECT_EQ(2u, c->controller->getPlayersData().size());
    }
    EXPECT_EQ(3u, anna.controller->getAIData().size());
    EXPECT_TRUE(host.controller->getAIData().empty()) << "the host drives its computer cars itself";
    EXPECT_EQ(3u, grid.size());

    // The race: own car states both ways, and the host's computer cars to the guests.
    host.own.lap = 1;
    anna.own.lap = 2;
    bob.own.lap = 3;
    host.aiCars.assign(3, MultiplayerSessionData());
    for(unsigned i = 0; i < 3; ++i)
        host.aiCars[i].lapPosition = 0.25f * (i + 1);
    auto enoughSeen = [](Client& c) {
        if(c.stamps.size() != 2)
            return false;
        for(const auto& seen : c.stamps)
            if(seen.second.size() < 4)
                return false;
        for(const auto& seen : c.aiStamps)
            if(seen.size() < 4)
                return false;
        return true;
    };
    ASSERT_TRUE(runTogether({&host, &anna, &bob}, [](Client& c) { c.raceFrame(); }, enoughSeen));
    const std::map<std::string, uint32_t> laps = {{"hugo", 1}, {"anna", 2}, {"bob", 3}};
    for(Client* c : {&host, &anna, &bob})
    {
        for(const auto& [name, car] : c->controller->getPlayersData())
            EXPECT_EQ(laps.at(name), car.lap) << name << " as " << c->controller->getPlayerName() << " saw it";
        for(const auto& [name, seen] : c->stamps)
        {
            for(size_t i = 1; i < seen.size(); ++i)
                EXPECT_GT(seen[i] - seen[i - 1], SendInterval)
                    << name << " sent faster than the interval, as " << c->controller->getPlayerName() << " saw it";
        }
        EXPECT_LE(1u, c->events.updates);
    }
    for(Client* guest : {&anna, &bob})
    {
        ASSERT_EQ(3u, guest->controller->getAIData().size());
        for(unsigned i = 0; i < 3; ++i)
            EXPECT_EQ(0.25f * (i + 1), guest->controller->getAIData()[i].lapPosition);
        for(const std::vector<uint64_t>& seen : guest->aiStamps)
            for(size_t i = 1; i < seen.size(); ++i)
                EXPECT_GT(seen[i] - seen[i - 1], SendInterval);
    }

    // Bob leaves the race and the room; the others hear it.
    bob.controller->clearSession();
    bob.controller->clearLobby();
    ASSERT_TRUE(runTogether({&host, &anna}, [](Client& c) { c.raceFrame(); },
                            [](Client& c) { return c.events.has("quit bob") && c.events.has("left bob"); }));
    EXPECT_EQ(1u, host.controller->getPlayersData().size());
    EXPECT_EQ(2u, master.getPlayerCharacters().size());
    EXPECT_EQ(0u, log.count("[MultiplayerController::receiveData]")) << "no network error on the way";
}
