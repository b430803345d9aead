/*
 * Implements the lobby client: the constructor connects and requires a Greeting that accepts the
 * version, and each room request checks its arguments, queues one JSON message through send and,
 * for create and join, blocks in awaitAnswer until a reply arrives or the polls run out. Incoming
 * bytes go through mReadBuffer into mFramer, which cuts them into whole values, while awaitAnswer
 * can also take a four-byte reply token that arrives alone. Every send first reads what the server
 * has sent, so a closed connection is seen before writing. mRoom, mPlayerName, mCallback, mInRoom
 * and mIsHost are set together by a successful awaitRoom.
 */
#include "net/lobbynet/Lobby.h"

#include "net/lobbynet/Errors.h"
#include "net/lobbynet/LobbyMessage.h"
#include "net/lobbynet/NetLog.h"
#include "net/lobbynet/Protocol.h"
#include "net/lobbynet/TcpInterface.h"

#include <cstring>

namespace lobbynet
{
    namespace
    {
        // Reads are made in pieces of this size; a value may span many of them, up
        // to the framer's cap.
        constexpr size_t ReadChunkBytes = 65536;

        // True for a read of exactly four bytes equal to one of the three tokens: a read of "ROOM"
        // matches, "ROOMS" (five bytes) does not.
        bool isReplyToken(const char* bytes, size_t size)
        {
            if(size != 4)
                return false;
            for(const char* token : {frontend::ReplyRoom, frontend::ReplyFull, frontend::ReplyName})
            {
                if(std::memcmp(bytes, token, 4) == 0)
                    return true;
            }
            return false;
        }
    }

    // A null clock falls back to the system clock, so mClock is never null afterwards; mRefusals
    // writes each of its lines through netLog with the flag true.
    Lobby::Lobby(const std::string& host, unsigned short port, std::shared_ptr<NetClock> clock)
        : mTcp(std::make_shared<TcpInterface>()),
          mHost(host),
          mClock(clock ? std::move(clock) : NetClock::system()),
          mFramer(MaxLobbyReadBytes),
          mReadBuffer(ReadChunkBytes),
          mRefusals([](const std::string& line) { netLog(line, true); })
    {
        // A host text that does not resolve gives IpAddress::None and is refused before any
        // connect is tried.
        const sf::IpAddress address(host);
        if(address == sf::IpAddress::None || !mTcp->connect(address, port, ConnectTimeoutMs))
            throw NetworkError("Lobby[Lobby]: Failed to connect to server");
        // Set before the greeting is awaited, because reads and flushes act only on a live
        // connection; any throw below leaves the constructor, so no Lobby exists.
        mConnected = true;

        // false: the greeting must be a whole JSON value, so a bare reply token is framed as data
        // here instead of being taken as the answer.
        const std::optional<Answer> greeting = awaitAnswer(false);
        if(!greeting)
            throw ProtocolError("Lobby[Lobby]: No responce from the server");
        const LobbyMessage message = LobbyMessage::read(greeting->text);
        if(message.type != LobbyMessage::Type::Greeting)
            throw ProtocolError("Lobby[Lobby]: Unrecognized greeting");
        if(!message.versionAccepted)
            throw ProtocolError("Lobby[Lobby]: Server version mismatch!");
    }

    Lobby::~Lobby()
    {
        // Only a client in a room leaves; anything leaveRoom or the listener's onLeft throws is
        // swallowed, since a destructor must not throw.
        if(mInRoom)
        {
            try
            {
                leaveRoom();
            }
            catch(...)
            {
                // A destructor reports nothing; the listener has had its onLeft or failed in it.
            }
        }
    }

    int Lobby::createRoom(const std::string& playerName, const std::string& roomName, const std::string& description,
                          unsigned playersLimit, unsigned playersReserved, const std::string& userParam,
                          LobbyCallback* callback)
    {
        if(playerName.empty())
            throw ProtocolError("Lobby[createRoom]: playerName can't be empty!");
        if(roomName.empty())
            throw ProtocolError("Lobby[createRoom]: roomName can't be empty!");
        if(!callback)
            throw ProtocolError("Lobby[createRoom]: callback can't be null!");
        if(playersLimit == 0)
            throw ProtocolError("Lobby[createRoom]: players limit can't be less than 1");
        // Example: playersLimit 4 allows playersReserved 0 to 3; 4 is refused, so at least one
        // place stays unreserved.
        if(playersReserved >= playersLimit)
            throw ProtocolError("Lobby[createRoom]: players reserved number can't be greater or equal to player limit");

        send({{"jsonClass", frontend::CreateRoom},
              {"playerName", playerName},
              {"roomName", roomName},
              {"description", description},
              {"playersLimit", playersLimit},
              {"playersReserved", playersReserved},
              {"userParam", userParam}});
        return awaitRoom(true, playerName, callback);
    }

    int Lobby::createRoom(const std::string& playerName, const std::string& roomName, const std::string& description,
                          unsigned playersLimit, unsigned playersReserved, LobbyCallback* callback)
    {
        // The overload without userParam sends an empty one.
        return createRoom(playerName, roomName, description, playersLimit, playersReserved, std::string(), callback);
    }

    int Lobby::joinRoom(const std::string& playerName, const RoomInfo& room, LobbyCallback* callback)
    {
        if(playerName.empty())
            throw ProtocolError("Lobby[joinRoom]: PlayerName can't be empty!");
        // Only the room's name is sent, yet an empty host still makes the description invalid.
        if(room.name.empty() || room.host.empty())
            throw ProtocolError("Lobby[joinRoom]: Room info is invalid!");
        if(!callback)
            throw ProtocolError("Lobby[joinRoom]: Callback can't be null!");
        if(mInRoom)
            throw ProtocolError("Lobby[joinRoom]: Already joined!");

        send({{"jsonClass", frontend::JoinRoom}, {"playerName", playerName}, {"roomName", room.name}});
        return awaitRoom(false, playerName, callback);
    }

    // Raw replies map to codes: when creating, "ROOM" gives 4 and any other token 1; when joining,
    // "FULL" gives 2, "NAME" 3 and "ROOM" 1. No answer within the polls gives 1 and leaves the
    // room state untouched.
    int Lobby::awaitRoom(bool create, const std::string& playerName, LobbyCallback* callback)
    {
        const std::optional<Answer> answer = awaitAnswer(true);
        if(!answer)
            return 1;
        if(answer->raw)
        {
            if(create)
                return answer->text == frontend::ReplyRoom ? 4 : 1;
            if(answer->text == frontend::ReplyFull)
                return 2;
            return answer->text == frontend::ReplyName ? 3 : 1;
        }
        // The first whole value is the reply, whatever it is: a notification that
        // came first is not a room, and the request counts as failed.
        if(!mRoom.deserialize(answer->text))
            return 1;
        // The listener sees the new name already, but the flags as they were.
        mPlayerName = playerName;
        mCallback = callback;
        mCallback->onJoined(this, mRoom);
        // If onJoined throws, the name, callback and room are already set, but mInRoom and mIsHost
        // keep their old values.
        mInRoom = true;
        mIsHost = create;
        return 0;
    }

    void Lobby::reconfigure(unsigned playersLimit, unsigned playersReserved)
    {
        if(!mInRoom || !mIsHost)
            throw ProtocolError("Lobby[reconfigure]: Can't reconfigure the room. I'm not the host!");
        if(playersLimit == 0)
            throw ProtocolError("Lobby[reconfigure]: players limit can't be less than 1");
        if(playersReserved >= playersLimit)
            throw ProtocolError(
                "Lobby[reconfigure]: players reserved number can't be greater or equal to player limit");
        // Host requests made from inside a room go wrapped by makeEnvelop, addressed to
        // mRoom.name.
        send(makeEnvelop({{"jsonClass", frontend::Reconfigure},
                          {"playersLimit", playersLimit},
                          {"playersReserved", playersReserved}}));
    }

    void Lobby::leaveRoom()
    {
        if(!mInRoom)
            throw ProtocolError("Lobby[leaveRoom]: Can't leave room. I'm not joined!");
        send(makeEnvelop({{"jsonClass", frontend::LeaveRoom}}));
        // onLeft runs after the leave is queued, with flags 0; mInRoom is cleared only once it
        // returns, so a listener that throws leaves the client still in the room.
        mCallback->onLeft(this, mRoom, 0);
        mInRoom = false;
    }

    void Lobby::eject(const std::string& playerName)
    {
        if(!mInRoom || !mIsHost)
            throw ProtocolError("Lobby[eject]: Can't eject a player. I'm not the host!");
        send(makeEnvelop({{"jsonClass", frontend::EjectPlayer}, {"playerName", playerName}}));
    }

    void Lobby::closeRoom()
    {
        if(!mInRoom || !mIsHost)
            throw ProtocolError("Lobby[closeRoom]: Can't close room. I'm not the host!");
        // Sent bare, not wrapped in an envelope, so it carries no room name.
        send({{"jsonClass", frontend::CloseRoom}});
    }

    void Lobby::startSession(const std::string& data)
    {
        send(makeEnvelop({{"jsonClass", frontend::StartSession}, {"data", data}}));
    }

    void Lobby::startSession()
    {
        startSession(std::string());
    }

    void Lobby::say(const std::string& message, bool toSelf)
    {
        if(!mInRoom)
            throw ProtocolError("Lobby[broadcast]: I'm not in a room!");
        // The sender is the name stored by the last successful awaitRoom.
        send(makeEnvelop(
            {{"jsonClass", frontend::Message}, {"sender", mPlayerName}, {"data", message}, {"toSelf", toSelf}}));
    }

    void Lobby::pollPing()
    {
        if(!mInRoom)
            throw ProtocolError("Lobby[pollPing]: I'm not in a room!");
    }

    int Lobby::getLastPing() const
    {
        if(!mInRoom)
            throw ProtocolError("Lobby[getLastPing]: I'm not in a room!");
        return 0;
    }

    const RoomInfo& Lobby::getRoomInfo() const { return mRoom; }
    const std::string& Lobby::getPlayerName() const { return mPlayerName; }
    bool Lobby::isHost() const { return mIsHost; }
    bool Lobby::isInRoom() const { return mInRoom; }
    bool Lobby::isConnected() const { return mConnected; }

    Json Lobby::makeEnvelop(const Json& inner) const
    {
        // The inner message travels as one compact string under "data", beside the room's name,
        // not as a nested object.
        return {{"jsonClass", frontend::Envelop}, {"roomName", mRoom.name}, {"data", dumpJson(inner)}};
    }

    size_t Lobby::getQueuedBytes() const
    {
        return mTcp->queuedBytes();
    }

    void Lobby::send(const Json& message)
    {
        // A failed send is not the caller's error: like a lost connection, it shows
        // as answers that never come (isConnected tells a caller who must know).
        // A server that has closed the connection is noticed before anything is
        // written into it, which the system would take without a word; what was
        // read on the way waits for the next receive.
        const size_t received = readSome();
        if(received > 0)
            mFramer.append(mReadBuffer.data(), received);
        if(!mConnected)
            return;
        const std::string text = dumpJson(message);
        switch(mTcp->send(text, mClock->nowMs()))
        {
            case TcpInterface::Send::Queued:
                break;
            case TcpInterface::Send::Full:
                // Full: the message is dropped and noted through refuse, but the connection stays
                // up for later sends.
                refuse("a message of ours dropped",
                       "[Lobby::send]: a message of " + std::to_string(text.size()) +
                           " bytes does not fit the send queue (" + std::to_string(mTcp->queuedBytes()) +
                           " bytes wait for the server): dropped");
                break;
            case TcpInterface::Send::Closed:
                // Closed: breakConnection ends the connection, so later sends stop at the
                // mConnected check.
                breakConnection("[Lobby::send]: the connection to the server is lost");
                break;
        }
    }

    void Lobby::flushSends()
    {
        if(!mConnected)
            return;
        switch(mTcp->flush(mClock->nowMs()))
        {
            case TcpInterface::Flush::Moving:
                break;
            case TcpInterface::Flush::Stalled:
                // The stall time is shown in whole seconds by integer division: 10000 ms and 10500
                // ms both show as 10.
                breakConnection("[Lobby::send]: the server has taken nothing of what waits to be sent for " +
                                std::to_string(LobbyQueueStallMs / 1000) + " s: the connection is dropped");
                break;
            case TcpInterface::Flush::Closed:
                breakConnection("[Lobby::send]: the connection to the server is lost");
                break;
        }
    }

    void Lobby::refuse(const std::string& kind, const std::string& line)
    {
        // The time handed to the log comes from mClock, so a manual clock in tests controls it
        // too.
        mRefusals.note("the lobby server", kind, line, mClock->nowMs());
    }

    std::optional<Lobby::Answer> Lobby::awaitAnswer(bool replyTokens)
    {
        // tries grows only on polls that read nothing, so bytes that keep arriving without
        // completing a value keep the wait going; the loop header has no increment of its own.
        for(unsigned tries = 0; tries < WaitPolls;)
        {
            // The request itself may still wait to go out.
            flushSends();
            std::string value;
            // A value already buffered, from an earlier read or from bytes a send took in, is the
            // answer before anything new is read.
            if(takeValue(value))
                return Answer{value, false};
            const size_t received = readSome();
            if(received == 0)
            {
                mClock->sleepMs(WaitPollIntervalMs);
                ++tries;
                continue;
            }
            // A token is a raw answer only when the framer holds nothing and this read is exactly
            // the token; "FULL" arriving after part of a value is appended to that value instead.
            if(replyTokens && mFramer.empty() && isReplyToken(mReadBuffer.data(), received))
                return Answer{std::string(mReadBuffer.data(), received), true};
            mFramer.append(mReadBuffer.data(), received);
        }
        // Polls ran out: awaitRoom turns this into 1 and the constructor into a ProtocolError.
        return std::nullopt;
    }
}
