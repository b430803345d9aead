// The client end of the lobby protocol: one TCP connection to the lobby server
// and this client's view of the room it is in. Connects and checks the server's
// version when constructed, creates or joins one room, sends chat and host
// requests, turns the server's notifications into LobbyCallback calls when
// polled (receive), and makes the Session when the room's session starts. A
// static call fetches the room list over UDP without a connection.
// No thread: requests that expect a reply block the caller (101 tries 100 ms
// apart, the connect itself at most 5 s); receive never waits, and no send
// does: what is sent waits in the connection's queue and goes out with each
// poll (receive, and the waits), and a server that takes none of it for 10 s
// counts as lost. Refused messages of the server are logged through a
// RefusalLog: the first of each kind, then counts.
#pragma once

#include "net/lobbynet/JsonFramer.h"
#include "net/lobbynet/LobbyCallback.h"
#include "net/lobbynet/NetClock.h"
#include "net/lobbynet/RefusalLog.h"
#include "net/lobbynet/RoomInfo.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lobbynet
{
    class LobbyMessage;
    class TcpInterface;

    class Lobby
    {
    public:
        // clock: where the waits' pauses come from (tests hand in a manual one);
        // the sessions this lobby makes use it too.
        Lobby(const std::string& host, unsigned short port, std::shared_ptr<NetClock> clock = NetClock::system());
        // Leaves the room first when in one (onLeft with flags 0), swallowing any error.
        ~Lobby();
        Lobby(const Lobby&) = delete;
        Lobby& operator=(const Lobby&) = delete;

        // 0 created (in the room as its host), 4 reply "ROOM", 1 anything else.
        int createRoom(const std::string& playerName, const std::string& roomName, const std::string& description,
                       unsigned playersLimit, unsigned playersReserved, const std::string& userParam,
                       LobbyCallback* callback);
        int createRoom(const std::string& playerName, const std::string& roomName, const std::string& description,
                       unsigned playersLimit, unsigned playersReserved, LobbyCallback* callback);
        // 0 joined (as a guest), 2 reply "FULL", 3 reply "NAME", 1 anything else.
        int joinRoom(const std::string& playerName, const RoomInfo& room, LobbyCallback* callback);
        void reconfigure(unsigned playersLimit, unsigned playersReserved);
        void leaveRoom();
        void eject(const std::string& playerName);
        void closeRoom();
        void startSession(const std::string& data);
        void startSession();
        void say(const std::string& message, bool toSelf);

        // Handles every message that can be read now; how many it handled.
        int receive();
        void pollPing();
        int getLastPing() const;

        static std::vector<RoomInfo> getRooms(const std::string& host, unsigned short port,
                                              std::shared_ptr<NetClock> clock = NetClock::system());

        const RoomInfo& getRoomInfo() const;
        const std::string& getPlayerName() const;
        bool isHost() const;
        bool isInRoom() const;
        // False once the server has closed the connection, or the stream broke (a
        // value past the read size), or the server took nothing of what waits to
        // be sent for 10 s: nothing more will arrive, and what is sent goes nowhere.
        bool isConnected() const;
        // Bytes sent but not yet taken by the connection.
        size_t getQueuedBytes() const;

    private:
        // An answer awaited after a request: the text of the first whole value,
        // or one of the four-byte replies when it came alone (raw).
        struct Answer
        {
            std::string text;
            bool raw = false;
        };

        Json makeEnvelop(const Json& inner) const;
        // Into the connection's queue; never waits.
        void send(const Json& message);
        // What waits goes out as far as the connection takes it; a stalled or
        // failed connection is lost.
        void flushSends();
        // A message of the server (or a send of ours it left no room for) that
        // is not acted on: logged through mRefusals.
        void refuse(const std::string& kind, const std::string& line);
        // Up to WaitPolls tries WaitPollIntervalMs apart; nothing when they run out.
        // replyTokens: a read of exactly "ROOM", "FULL" or "NAME" with nothing
        // buffered before it is an answer of its own.
        std::optional<Answer> awaitAnswer(bool replyTokens);
        int awaitRoom(bool create, const std::string& playerName, LobbyCallback* callback);
        // One read into mReadBuffer: how many bytes (0 for none, and always once
        // the connection is gone).
        size_t readSome();
        // The next whole value buffered, if any; past the size cap the connection is dropped.
        bool takeValue(std::string& value);
        void breakConnection(const std::string& why);
        void handle(LobbyMessage& message);

        std::shared_ptr<TcpInterface> mTcp;
        std::string mHost;
        RoomInfo mRoom;
        std::string mPlayerName;
        LobbyCallback* mCallback = nullptr;
        bool mInRoom = false;
        bool mIsHost = false;
        bool mConnected = false;
        std::shared_ptr<NetClock> mClock;
        JsonFramer mFramer;
        std::vector<char> mReadBuffer;
        RefusalLog mRefusals;
    };
}
