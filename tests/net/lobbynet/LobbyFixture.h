// Shared ground of the lobby client's tests: a scripted lobby server on loopback,
// a listener that writes down every call it gets, and the steps that bring a
// client into a room. The peer's script runs on a thread of its own while the
// client blocks in its waits on the test's thread.
#pragma once

#include "PatientNetClock.h"
#include "RoomFixtures.h"
#include "ScriptedPeers.h"
#include "TestClocks.h"

#include "net/lobbynet/Lobby.h"
#include "net/lobbynet/Session.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Every call as one line: "joined room", "left 16", "update bob 2", "message bob: hi", "session start-data".
class RecordingLobbyCallback : public lobbynet::LobbyCallback
{
public:
    void onJoined(lobbynet::Lobby* lobby, const lobbynet::RoomInfo& room) override;
    void onLeft(lobbynet::Lobby* lobby, const lobbynet::RoomInfo& room, unsigned char flags) override;
    void onRoomUpdate(lobbynet::Lobby* lobby, const lobbynet::RoomInfo& room, const std::string& playerName,
                      unsigned char flags) override;
    void onMessage(lobbynet::Lobby* lobby, const lobbynet::RoomInfo& room, const std::string& sender,
                   const std::string& message) override;
    void onSessionStart(lobbynet::Lobby* lobby, const lobbynet::RoomInfo& room,
                        std::shared_ptr<lobbynet::Session> session, const std::string& data) override;

    std::vector<std::string> calls;
    // Run inside every call, after it is written down.
    std::function<void(lobbynet::Lobby*)> during;
    // What the joined call saw of the lobby: "in room" / "out", and the player name.
    std::string seenAtJoin;
    bool keepSession = false;
    std::shared_ptr<lobbynet::Session> keptSession;
    std::weak_ptr<lobbynet::Session> lastSession;
};

// Collects what the network client logs while it lives ("[CRITICAL]: " before
// critical lines); standard error gets them again afterwards.
class NetLogLines
{
public:
    NetLogLines();
    ~NetLogLines();
    std::vector<std::string> lines;
};

std::string greetingText(const std::string& versionKeys = R"("verMajor":0,"verMinor":8)");

// Runs peer on a thread while client runs here; returns when both are done.
void withPeer(const std::function<void()>& peer, const std::function<void()>& client);

// A lobby connected to peer, which greets it with greeting (or stays silent).
// The lobby's errors pass out.
std::unique_ptr<lobbynet::Lobby> connectLobby(ScriptedTcpPeer& peer, const std::optional<std::string>& greeting,
                                              std::shared_ptr<lobbynet::NetClock> clock);

// Polls receive (never blocking) until it has handled want messages in all or
// five seconds have passed; how many it handled.
int receiveUntil(lobbynet::Lobby& lobby, int want);

class LobbyTest : public ::testing::Test
{
protected:
    // Connected after a 0.8 greeting; the peer holds the connection.
    void connect();
    // Connected, then in the room "room" hosted by "me" (create) or "boss" (join) with these players.
    void enterRoom(bool create, const std::vector<std::string>& players = {"me"});
    // The next value the client sent, or "" when none came.
    std::string sent();

    ScriptedTcpPeer mPeer;
    std::shared_ptr<PatientNetClock> mClock = std::make_shared<PatientNetClock>();
    RecordingLobbyCallback mCallback;
    std::unique_ptr<lobbynet::Lobby> mLobby;
};
