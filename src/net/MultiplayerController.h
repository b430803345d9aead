// The game's side of the network client: owns the lobby client and, during a
// race, the session client, is their listener, and turns their callbacks and
// texts into game records for one MultiplayerControllerEvents listener. Shared
// by the lobby mode and the networked race mode; MultiplayerControllerMaster
// hosts the room, MultiplayerControllerSlave joins one. No thread: the running
// mode polls receiveData once a frame (in the lobby phase each poll sleeps
// 10 ms); the start operations and the session start-up block while they wait.
#pragma once

#include "app/MultiplayerSessionStartInfo.h"
#include "net/MultiplayerCatalogue.h"
#include "net/MultiplayerLobbyData.h"
#include "net/MultiplayerSessionData.h"
#include "net/lobbynet/JsonValues.h"
#include "net/lobbynet/LobbyCallback.h"
#include "net/lobbynet/NetClock.h"
#include "net/lobbynet/RefusalLog.h"
#include "net/lobbynet/RoomInfo.h"
#include "net/lobbynet/SessionCallback.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class MultiplayerControllerEvents;

namespace lobbynet
{
    class Lobby;
    class Session;
}

class MultiplayerController : public lobbynet::LobbyCallback, public lobbynet::SessionCallback
{
public:
    // The room has 12 places; computer cars hold some of them.
    static constexpr unsigned RoomPlaces = 12;
    static constexpr unsigned MaxAICars = 11;
    static constexpr unsigned MaxAIStrength = 3;
    static constexpr unsigned MinLaps = 1;
    static constexpr unsigned MaxLaps = 10;
    // What a peer's own car may report and still be believed.
    static constexpr uint32_t MaxLap = 1000;
    static constexpr float MaxDistanceFromOrigin = 100000.0f;   // 100 km
    static constexpr float RotationLengthTolerance = 0.01f;
    // The session clock that must pass before a race's start lights may run.
    static constexpr uint64_t StartDelayMs = 10000;
    static constexpr unsigned long long SessionStartupTimeoutMs = 10000;
    static constexpr unsigned LobbyPollSleepMs = 10;
    static const char* const DefaultCharacter;   // "frantic"
    static const char* const DefaultTrack;       // "dam"

    // catalogue: the tracks and characters a peer may name. clock: the send
    // interval, the session clock and the lobby poll's pause (tests drive it);
    // the lobby clients this controller makes use it too.
    MultiplayerController(MultiplayerControllerEvents* events, unsigned sendIntervalMs,
                          const MultiplayerCatalogue& catalogue,
                          std::shared_ptr<lobbynet::NetClock> clock = lobbynet::NetClock::system());
    // Leaves the session (its Quit is reported through onQuit) and then the room.
    ~MultiplayerController() override;
    MultiplayerController(const MultiplayerController&) = delete;
    MultiplayerController& operator=(const MultiplayerController&) = delete;

    // Lobby callbacks; onRoomUpdate, onMessage and onSessionStart are the variants'.
    void onJoined(lobbynet::Lobby* lobby, const lobbynet::RoomInfo& room) override;
    // Remembers a room that its host closed (or left, which closes it too), so
    // that a mode that did not hear the close itself (a race) can say why the
    // room is gone.
    void onLeft(lobbynet::Lobby*, const lobbynet::RoomInfo&, unsigned char flags) override;
    bool wasRoomClosed() const { return mRoomClosed; }

    // Connect and create the room, or connect, find the room by name and join
    // it. Block while they wait; false on any failure (getLastError says why).
    virtual bool startLobbyMaster(std::string host, unsigned short port, std::string playerName,
                                  std::string roomName, unsigned limit, unsigned reserved,
                                  const std::string& description) = 0;
    virtual bool startLobbySlave(std::string host, unsigned short port, std::string playerName,
                                 std::string roomName) = 0;

    // Session callbacks. onStart starts the session clock: a repeated Start
    // of the same session changes nothing.
    void onStart(lobbynet::Session* session) override;
    void onUpdate(lobbynet::Session* session, const std::map<std::string, lobbynet::PlayerData>& players,
                  const lobbynet::PlayerData& shared) override;
    // Tells the listener once of each player who leaves the race: a repeated
    // Quit, or one naming nobody in the race, is only logged. What comes from
    // that player afterwards (its last state, or the host's computer cars,
    // sent before the Quit and delivered behind it) is late, not broken: it is
    // dropped without a word and counted in one line when the session ends.
    void onQuit(lobbynet::Session* session, const std::string& name, bool timedOut) override;

    // The per-frame poll: the lobby (and the session in a race); its callbacks
    // run inside. Never throws: network errors are logged.
    void receiveData();
    unsigned getLobbyPing();
    unsigned getSessionPing() const;
    // Whether the lobby client is still in its room (not once ejected or the
    // room closed, nor before a room was entered) and still connected to the
    // lobby server. The lobby mode leaves a room it is no longer in.
    bool isInLobbyRoom() const;
    bool isLobbyConnected() const;
    // The lobby client's room and player name; empty without a lobby client.
    // Virtual, with isLobbyHost and startupSession, so that a test can stand in
    // for the lobby and session servers without sockets.
    virtual const lobbynet::RoomInfo& getRoomInfo() const;
    virtual const std::string& getPlayerName() const;
    // Says the lobby message to the room, trying up to tries times; whether it went out.
    bool sendLobbyMessage(const MultiplayerLobbyData& data, bool toSelf, unsigned tries);
    // The race's per-step send: at most one session update per send interval.
    void updateSessionData(const MultiplayerSessionData& own, const std::vector<MultiplayerSessionData>& aiCars);
    // Leaves the session and goes back to the lobby phase in the same room.
    // Virtual because the mode switcher calls it: the shell sits below the
    // network code and reaches it through the table, never by linking it.
    virtual void clearSession();
    void clearLobby();

    // The listener: each mode that uses the controller sets itself; the mode
    // switcher sets null while it hands the controller on.
    void setEvents(MultiplayerControllerEvents* events) { mEvents = events; }
    MultiplayerControllerEvents* getEvents() const { return mEvents; }
    // The race holds its start lights until this is set.
    bool isStartDelayPassed() const { return mStartDelayPassed; }
    void setStartDelayPassed(bool passed) { mStartDelayPassed = passed; }
    bool isInSession() const { return mInSession; }
    const std::map<std::string, MultiplayerSessionData>& getPlayersData() const { return mPlayersData; }
    const std::vector<MultiplayerSessionData>& getAIData() const { return mAIData; }
    // Car states dropped this session for coming after their sender quit it.
    unsigned getLateStates() const { return mLateStates; }
    // Milliseconds since the session started (since construction before that).
    uint64_t getSessionTime() const;
    // The last error reported to the listener or met by a start operation,
    // in words a player can read; empty when there was none.
    const std::string& getLastError() const { return mLastError; }
    // Something a peer sent that the game refuses or drops: a critical line
    // "[where]: message" for the first of each kind from each source (a
    // player's name, the lobby server, the session host), then a count at most
    // every 10 s, so that nothing a peer sends makes the log grow without bound.
    void noteRefusal(const char* where, const std::string& source, const std::string& kind,
                     const std::string& message);
    // A line about what a room member sent (its lobby Messages, its chat in a
    // race): "[where]: message", written at most once a second for each sender,
    // where and topic, the rest counted. A member inside its lobby budget may
    // send 20 Messages a second, and every other member's log would grow with them.
    void logPeerLine(const char* where, const std::string& sender, const std::string& message,
                     const char* topic = "lines");
    static constexpr uint64_t PeerLineGapMs = 1000;

    // The game's texts inside the lobby and session messages.
    // Car state packet (a JSON object's text), stamped with the session clock.
    std::string fillDataPacket(const MultiplayerSessionData& data) const;
    static std::string fillDataPacket(const MultiplayerSessionData& data, uint64_t timestamp);
    // Fills data from a packet's text; false, and data unchanged, when it is no
    // JSON object, lacks a member or has one of another type, or reports a car
    // no game could have.
    static bool parseDataPacket(MultiplayerSessionData& data, const std::string& packet);
    // The host's computer cars, as one text: an array of car state packets.
    static std::string fillSharedData(const std::vector<MultiplayerSessionData>& aiCars, uint64_t timestamp);
    // Applies the array to aiCars when it has exactly one packet per car; false otherwise.
    static bool parseSharedData(const std::string& text, std::vector<MultiplayerSessionData>& aiCars);
    static std::string fillLobbyMessage(const MultiplayerLobbyData& data);
    // Fills data after the message's type's defaults; ids the catalogue does not
    // know keep the defaults, numbers are held to the game's ranges, chat is
    // cleaned as chat (sanitizeChatText), not as a name. False, and data unchanged, for a text without an object
    // or a numeric "type".
    static bool parseLobbyMessage(const std::string& text, MultiplayerLobbyData& data,
                                  const MultiplayerCatalogue& catalogue);
    // The session start data the host sends: players in name order, computer cars, race settings.
    static std::string fillSessionStartData(const std::map<std::string, std::string>& playerCharacters,
                                            const std::vector<std::string>& aiCharacters,
                                            const std::string& trackName, unsigned aiStrength, unsigned lapsCount);
    // Reads it into info's playerCharacters, aiCharacters, trackName, aiStrength
    // and lapsCount (the rest is untouched). False, and info unchanged, unless
    // the text holds an object with "humandata" and "aidata" arrays and a
    // "hostinfo" object.
    static bool parseSessionStartData(const std::string& text, const MultiplayerCatalogue& catalogue,
                                      MultiplayerSessionStartInfo& info);

protected:
    // Normal-level line of the engine log; dropped before the log exists.
    static void logMessage(const std::string& line);
    // Peer text made safe for one log line: control characters blanked, and
    // past MaxLoggedPeerBytes cut, with the text's length said, so that a
    // peer's long message does not become as long a line (every lobby message
    // is logged).
    static std::string printable(const std::string& text);
    static constexpr size_t MaxLoggedPeerBytes = 2048;
    // Stores the text for getLastError and tells the listener, if one is set.
    void reportError(const std::string& text);
    // A new lobby client for host:port on this controller's clock (connects; throws the client's errors).
    std::shared_ptr<lobbynet::Lobby> connectLobby(const std::string& host, unsigned short port) const;
    virtual bool isLobbyHost() const;
    // The session client's start-up handshake (blocks while it waits); throws
    // the client's errors.
    virtual void startupSession(lobbynet::Session& session);
    // Tells the listener of each flag of a room update that mask lets through,
    // in the order ejected, joined, left, new host, reconfigured, reconfigure
    // failed, closed. For a player ejected, joined or left, change(flag) runs
    // before the event and settle() after it.
    void reportRoomUpdate(const std::string& name, unsigned char flags, unsigned char mask,
                          const std::function<void(unsigned char)>& change = {},
                          const std::function<void()>& settle = {});
    // A lobby message from sender, read for the listener: nothing (logged) from
    // a name that is not in the room or from a text that is not a lobby
    // message; race settings only from the room's host.
    bool readLobbyMessage(const char* where, const lobbynet::RoomInfo& room, const std::string& sender,
                          const std::string& text, MultiplayerLobbyData& data);
    // The grid of a session start: the room's players (the first 12 names, each
    // once, none empty), the own place among them and the host flag. False,
    // with the error logged and reported, when the own player is not among them.
    bool placeOnGrid(const char* where, const lobbynet::RoomInfo& room, MultiplayerSessionStartInfo& info);
    // Cuts the computer cars to those that fit the grid beside humans players.
    static void fitAICars(const char* where, std::vector<std::string>& aiCharacters, size_t humans);
    // Starts the session up and, once it runs, gives every other player of the
    // grid a session-data entry and reports the start. A start-up that fails is
    // logged and reported as onError: the controller stays in the lobby phase.
    void enterSession(const char* where, std::shared_ptr<lobbynet::Session> session,
                      const MultiplayerSessionStartInfo& info);
    // Lets the session go (its Quit is reported through onQuit) and goes back
    // to the lobby phase; says how many late states were dropped, if any.
    void leaveSession(const char* where);

    MultiplayerControllerEvents* mEvents;
    std::shared_ptr<lobbynet::Lobby> mLobby;
    std::shared_ptr<lobbynet::Session> mSession;
    bool mInSession = false;
    bool mRoomClosed = false;
    std::map<std::string, MultiplayerSessionData> mPlayersData;
    std::vector<MultiplayerSessionData> mAIData;
    // The host of the room when the session started: the driver of its computer
    // cars, whose states come as the session's shared data.
    std::string mSessionHost;
    // Who quit the running session, and the late states dropped since it started.
    std::set<std::string> mQuitPlayers;
    unsigned mLateStates = 0;
    bool mStartDelayPassed = false;
    // Time since the last session update went out.
    lobbynet::NetTimer mSendTimer;
    // The session clock: restarted when the session starts, once a session.
    lobbynet::NetTimer mSessionTimer;
    bool mSessionClockStarted = false;
    unsigned mSendIntervalMs;
    MultiplayerCatalogue mCatalogue;
    std::shared_ptr<lobbynet::NetClock> mClock;
    std::string mLastError;
    lobbynet::RefusalLog mRefusals;
    lobbynet::RefusalLog mPeerLines;
};
