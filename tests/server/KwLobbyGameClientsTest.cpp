// The real kw-lobby with the game's own clients, over a bad network: two games
// meet in a room, chat, start a session, race each other's states through it
// while a fifth of the session datagrams are lost and the rest come late and out
// of order, and part. Waits are generous and end as soon as the state is there.
#include "support/LobbyProcess.h"

#include "net/lobbynet/Lobby.h"
#include "net/lobbynet/LobbyCallback.h"
#include "net/lobbynet/RoomInfo.h"
#include "net/lobbynet/Session.h"
#include "net/lobbynet/SessionCallback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
    using Clock = std::chrono::steady_clock;
    constexpr auto WaitLimit = std::chrono::seconds(60);   // generous: the machine may be busy
    constexpr auto SendEvery = std::chrono::milliseconds(350);   // the game's send interval
    constexpr int NewerStatesToSee = 5;

    // One game's lobby listener: what the room told it.
    struct LobbyEars : lobbynet::LobbyCallback
    {
        std::vector<std::string> events;
        std::vector<std::pair<std::string, std::string>> messages;   // sender, text
        std::shared_ptr<lobbynet::Session> session;
        std::string startData;

        bool has(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }

        void onRoomUpdate(lobbynet::Lobby*, const lobbynet::RoomInfo&, const std::string& name, unsigned char flags) override
        {
            if(flags & FLAG_JOINED)
                events.push_back("joined " + name);
            if(flags & FLAG_LEFT)
                events.push_back("left " + name);
            if(flags & FLAG_ROOM_CLOSED_BY_HOST)
                events.push_back("room closed by " + name);
        }
        void onLeft(lobbynet::Lobby*, const lobbynet::RoomInfo&, unsigned char flags) override
        {
            events.push_back("out of the room, flags " + std::to_string(flags));
        }
        void onMessage(lobbynet::Lobby*, const lobbynet::RoomInfo&, const std::string& sender,
                       const std::string& message) override
        {
            messages.emplace_back(sender, message);
        }
        void onSessionStart(lobbynet::Lobby*, const lobbynet::RoomInfo&, std::shared_ptr<lobbynet::Session> started,
                            const std::string& data) override
        {
            session = std::move(started);
            startData = data;
        }
    };

    // Polls the lobby clients until done() holds; false after the wait limit.
    bool pollUntil(std::initializer_list<lobbynet::Lobby*> lobbies, const std::function<bool()>& done)
    {
        const Clock::time_point end = Clock::now() + WaitLimit;
        while(!done())
        {
            if(Clock::now() > end)
                return false;
            for(lobbynet::Lobby* lobby : lobbies)
                lobby->receive();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // One game's race: its session started up, its state ("NAME SEQ") sent every
    // send interval, and the other player's states as they arrive.
    class LossyRacer : public lobbynet::SessionCallback
    {
    public:
        LossyRacer(std::string name, std::string other) : mName(std::move(name)), mOther(std::move(other)) {}

        void onUpdate(lobbynet::Session*, const std::map<std::string, lobbynet::PlayerData>& players,
                      const lobbynet::PlayerData&) override
        {
            const auto other = players.find(mOther);
            if(other == players.end() || other->second.data.rfind(mOther + " ", 0) != 0)
                return;
            const int seq = std::atoi(other->second.data.c_str() + mOther.size() + 1);
            // The host keeps each player's newest state; a state that came late
            // on the way to us may still show an older one.
            if(seq > mNewestSeen)
            {
                mNewestSeen = seq;
                ++mNewerSeen;
            }
        }
        void onQuit(lobbynet::Session*, const std::string& name, bool timedOut) override
        {
            if(name == mOther)
                mOtherQuit = true;
            if(name == mName && timedOut)
                mTimedOut = true;
        }

        // Starts the session up and races until it has seen enough of the other
        // player's newer states and stopWhen() holds (the other has seen enough
        // too, or has quit). Returns what went wrong, or nothing.
        std::string race(lobbynet::Session& session, const std::function<bool()>& stopWhen)
        {
            try
            {
                session.startup(this, 10000);
                const Clock::time_point end = Clock::now() + WaitLimit;
                Clock::time_point nextSend = Clock::now();
                int seq = 0;
                while(session.isStarted() && Clock::now() < end)
                {
                    if(Clock::now() >= nextSend)
                    {
                        session.broadcast(mName + " " + std::to_string(++seq), mName == "alice" ? "cars" : "", false);
                        nextSend += SendEvery;
                    }
                    session.receive();
                    if(seenEnough() && stopWhen())
                        return "";
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                return mName + (mTimedOut ? " lost its session" : session.isStarted() ? " ran out of time" : " was stopped") +
                       ", saw " + std::to_string(mNewerSeen) + " newer states";
            }
            catch(const std::exception& error)
            {
                return mName + ": " + error.what();
            }
        }

        bool seenEnough() const { return mNewerSeen >= NewerStatesToSee; }
        bool otherQuit() const { return mOtherQuit; }

    private:
        std::string mName;
        std::string mOther;
        std::atomic<int> mNewerSeen{0};
        int mNewestSeen = 0;
        std::atomic<bool> mOtherQuit{false};
        bool mTimedOut = false;
    };
}

TEST(KwLobbyWithGameClients, TwoGamesMeetChatRaceOverALossyNetworkAndPart)
{
    const std::string seed = std::to_string(std::random_device()());
    SCOPED_TRACE("network seed " + seed);
    LobbyProcess server(KW_LOBBY_PROGRAM, {"--loss", "0.2", "--delay", "40", "--jitter", "30", "--seed", seed});

    // Meet: Alice creates the room, Bob finds it in the list and joins.
    LobbyEars aliceEars, bobEars;
    lobbynet::Lobby alice("127.0.0.1", server.port());
    ASSERT_EQ(alice.createRoom("alice", "track day", "v1", 12, 0, &aliceEars), 0);
    lobbynet::Lobby bob("127.0.0.1", server.port());
    const std::vector<lobbynet::RoomInfo> rooms = lobbynet::Lobby::getRooms("127.0.0.1", server.port());
    ASSERT_EQ(rooms.size(), 1u);
    ASSERT_EQ(bob.joinRoom("bob", rooms[0], &bobEars), 0);
    EXPECT_EQ(bob.getRoomInfo().players, (std::vector<std::string>{"alice", "bob"}));
    ASSERT_TRUE(pollUntil({&alice, &bob}, [&] { return aliceEars.has("joined bob"); })) << server.log();

    // Chat: Bob's line reaches Alice; Alice's comes back to her as well.
    bob.say("hi alice", false);
    alice.say("hi all", true);
    ASSERT_TRUE(pollUntil({&alice, &bob}, [&] { return aliceEars.messages.size() == 2 && bobEars.messages.size() == 1; }))
        << server.log();
    using Said = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(bobEars.messages, (Said{{"alice", "hi all"}}));
    EXPECT_EQ(aliceEars.messages.size(), 2u);
    for(const auto& line : Said{{"bob", "hi alice"}, {"alice", "hi all"}})
        EXPECT_NE(std::find(aliceEars.messages.begin(), aliceEars.messages.end(), line), aliceEars.messages.end())
            << line.first << ": " << line.second;

    // Start: both games get the session and the host's start data.
    alice.startSession("{\"aidata\":[]}");
    ASSERT_TRUE(pollUntil({&alice, &bob}, [&] { return aliceEars.session && bobEars.session; })) << server.log();
    EXPECT_EQ(aliceEars.startData, "{\"aidata\":[]}");
    EXPECT_EQ(bobEars.startData, "{\"aidata\":[]}");

    // Race: each game sends its state every 350 ms and sees the other's newer
    // ones arrive. Then Bob quits and Alice, still racing, hears it.
    LossyRacer aliceRace("alice", "bob");
    LossyRacer bobRace("bob", "alice");
    std::future<std::string> bobResult = std::async(std::launch::async, [&] {
        std::string result = bobRace.race(*bobEars.session, [&] { return aliceRace.seenEnough(); });
        bobEars.session.reset();   // its Quit
        return result;
    });
    std::future<std::string> aliceResult = std::async(std::launch::async, [&] {
        return aliceRace.race(*aliceEars.session, [&] { return aliceRace.otherQuit(); });
    });
    EXPECT_EQ(bobResult.get(), "") << server.log();
    EXPECT_EQ(aliceResult.get(), "") << server.log();
    EXPECT_TRUE(aliceRace.otherQuit());

    // Bob leaves the room too; Alice hears that from the lobby.
    bob.leaveRoom();
    EXPECT_TRUE(pollUntil({&alice}, [&] { return aliceEars.has("left bob"); })) << server.log();
    EXPECT_EQ(alice.getRoomInfo().players, std::vector<std::string>{"alice"});
    aliceEars.session.reset();
    EXPECT_TRUE(server.waitForLog("its last player is gone", 30000)) << server.log();
}

TEST(KwLobbyWithGameClients, AGuestIsPutOutOfARoomWhoseHostLeftOrDroppedOut)
{
    LobbyProcess server(KW_LOBBY_PROGRAM);
    for(const bool dropsOut : {false, true})
    {
        SCOPED_TRACE(dropsOut ? "the host's connection ends" : "the host leaves the room");
        const std::string roomName = dropsOut ? "gone" : "left";
        LobbyEars aliceEars, bobEars;
        auto alice = std::make_unique<lobbynet::Lobby>("127.0.0.1", server.port());
        ASSERT_EQ(alice->createRoom("alice", roomName, "v1", 12, 0, &aliceEars), 0);
        lobbynet::Lobby bob("127.0.0.1", server.port());
        lobbynet::RoomInfo room;
        for(const lobbynet::RoomInfo& listed : lobbynet::Lobby::getRooms("127.0.0.1", server.port()))
        {
            if(listed.name == roomName)
                room = listed;
        }
        ASSERT_EQ(bob.joinRoom("bob", room, &bobEars), 0);
        ASSERT_TRUE(pollUntil({alice.get(), &bob}, [&] { return aliceEars.has("joined bob"); })) << server.log();

        if(dropsOut)
            alice.reset();
        else
            alice->leaveRoom();
        // What the game's controller reports as the room closed by its host, and
        // its menu as the lost room, taking the player back to the rooms.
        ASSERT_TRUE(pollUntil({&bob}, [&] { return !bob.isInRoom(); })) << server.log();
        EXPECT_EQ(bobEars.events, (std::vector<std::string>{"room closed by alice", "out of the room, flags 16"}));
        EXPECT_TRUE(lobbynet::Lobby::getRooms("127.0.0.1", server.port()).empty());
    }
}
