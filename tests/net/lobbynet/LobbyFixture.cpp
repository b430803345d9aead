/*
 * Holds the shared helpers of the lobby client tests. Each RecordingLobbyCallback method writes
 * its call down as one line, then runs the optional during hook with the lobby. NetLogLines routes
 * the network log into a vector while it lives. withPeer runs a scripted server on a second thread
 * while the client blocks on this one, and connectLobby and LobbyTest::enterRoom build on it:
 * connect, then send a room reply once the client's request has been read.
 */
#include "LobbyFixture.h"

#include "net/lobbynet/NetLog.h"
#include "net/lobbynet/RoomInfo.h"

#include <chrono>
#include <cstdio>
#include <thread>

using namespace lobbynet;

void RecordingLobbyCallback::onJoined(Lobby* lobby, const RoomInfo& room)
{
    calls.push_back("joined " + room.name);
    // Records the lobby as seen inside the call, e.g. "in room as me", to show what state the
    // lobby has when it reports a join.
    seenAtJoin = std::string(lobby->isInRoom() ? "in room" : "out") + " as " + lobby->getPlayerName();
    if(during)
        during(lobby);
}

void RecordingLobbyCallback::onLeft(Lobby* lobby, const RoomInfo&, unsigned char flags)
{
    calls.push_back("left " + std::to_string(flags));
    if(during)
        during(lobby);
}

void RecordingLobbyCallback::onRoomUpdate(Lobby* lobby, const RoomInfo& room, const std::string& playerName,
                                     unsigned char flags)
{
    // The room handed over is the lobby's own, already changed.
    EXPECT_EQ(&lobby->getRoomInfo(), &room);
    calls.push_back("update " + playerName + " " + std::to_string(flags));
    if(during)
        during(lobby);
}

void RecordingLobbyCallback::onMessage(Lobby* lobby, const RoomInfo&, const std::string& sender, const std::string& message)
{
    calls.push_back("message " + sender + ": " + message);
    if(during)
        during(lobby);
}

void RecordingLobbyCallback::onSessionStart(Lobby* lobby, const RoomInfo&, std::shared_ptr<Session> session,
                                       const std::string& data)
{
    // lastSession is a weak pointer and empties once nothing else holds the session; keepSession
    // makes keptSession hold it.
    calls.push_back(std::string(session ? "session " : "no session ") + data);
    lastSession = session;
    if(keepSession)
        keptSession = session;
    if(during)
        during(lobby);
}

NetLogLines::NetLogLines()
{
    setNetLogSink([this](const std::string& line, bool critical) {
        lines.push_back(std::string(critical ? "[CRITICAL]: " : "") + line);
    });
}

NetLogLines::~NetLogLines()
{
    // The destructor installs a stderr printer, not whatever sink was set before the constructor
    // ran.
    setNetLogSink([](const std::string& line, bool critical) {
        std::fprintf(stderr, "%s%s\n", critical ? "[CRITICAL]: " : "", line.c_str());
    });
}

std::string greetingText(const std::string& versionKeys)
{
    // With the default keys this gives
    // {"jsonClass":"FrontendMessage$Greeting","verMajor":0,"verMinor":8}.
    return R"({"jsonClass":"FrontendMessage$Greeting",)" + versionKeys + "}";
}

void withPeer(const std::function<void()>& peer, const std::function<void()>& client)
{
    std::thread script(peer);
    try
    {
        client();
    }
    catch(...)
    {
        // The thread is joined before the rethrow, because destroying a joinable std::thread calls
        // std::terminate.
        script.join();
        throw;
    }
    script.join();
}

std::unique_ptr<Lobby> connectLobby(ScriptedTcpPeer& peer, const std::optional<std::string>& greeting,
                                    std::shared_ptr<NetClock> clock)
{
    std::unique_ptr<Lobby> lobby;
    withPeer(
        [&] {
            // ASSERT only leaves this lambda; on failure the greeting is not sent and the client's
            // wait runs out.
            ASSERT_TRUE(peer.accept());
            if(greeting)
                peer.send(*greeting);
        },
        [&] { lobby = std::make_unique<Lobby>("127.0.0.1", peer.port(), std::move(clock)); });
    return lobby;
}

int receiveUntil(Lobby& lobby, int want)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int handled = 0;
    while(handled < want && std::chrono::steady_clock::now() < end)
    {
        // receive does not block and returns how many messages it handled; polling stops at want
        // or after five seconds.
        handled += lobby.receive();
        if(handled < want)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return handled;
}

void LobbyTest::connect()
{
    mLobby = connectLobby(mPeer, greetingText(), mClock);
}

void LobbyTest::enterRoom(bool create, const std::vector<std::string>& players)
{
    connect();
    const std::string reply = roomText("room", create ? "me" : "boss", players);
    int code = -1;
    withPeer(
        [&] {
            // The client's create or join request is read off the stream first, so the reply comes
            // after it and the request is not left for a test's later sent().
            sent();
            mPeer.send(reply);
        },
        [&] {
            RoomInfo room;
            room.name = "room";
            room.host = "boss";
            code = create ? mLobby->createRoom("me", "room", "about room", 12, 3, &mCallback)
                          : mLobby->joinRoom("me", room, &mCallback);
        });
    // enterRoom expects 0 from createRoom or joinRoom, as the code for entering the room.
    ASSERT_EQ(0, code);
    // Clears the join's calls so tests see only what happens after entering.
    mCallback.calls.clear();
}

std::string LobbyTest::sent()
{
    // value_or("") turns no value into "", so a test can compare with "" when nothing is expected.
    return mPeer.receiveValue().value_or("");
}
