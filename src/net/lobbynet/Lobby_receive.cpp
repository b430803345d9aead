// Lobby: reading the server's stream and turning its notifications into calls.
#include "net/lobbynet/Lobby.h"

#include "net/lobbynet/Errors.h"
#include "net/lobbynet/LobbyMessage.h"
#include "net/lobbynet/NetLog.h"
#include "net/lobbynet/Protocol.h"
#include "net/lobbynet/Session.h"
#include "net/lobbynet/TcpInterface.h"

namespace lobbynet
{
    // Polls the server without blocking and returns how many notifications it handled; the game
    // calls it again and again. Complete values already framed are handed out before the socket is
    // read again, so bytes buffered before a close are still delivered.
    int Lobby::receive()
    {
        // Precondition: the client is in a room. Otherwise it throws ProtocolError.
        if(!mInRoom)
            throw ProtocolError("Lobby[broadcast]: I'm not in a room!");
        flushSends();
        mRefusals.flush(mClock->nowMs());
        int count = 0;
        for(;;)
        {
            std::string value;
            // The socket is read only when the framer has no complete value left.
            if(!takeValue(value))
            {
                const size_t received = readSome();
                // Zero means nothing is waiting now, the server closed, or the connection was
                // already broken. In each case the count so far is returned and the next poll
                // tries again.
                if(received == 0)
                    return count;
                mFramer.append(mReadBuffer.data(), received);
                continue;
            }
            LobbyMessage message = LobbyMessage::read(value);
            handle(message);
            ++count;
            // A handler that left the room, or an Ejected, ends the poll here.
            if(!mInRoom)
                return count;
        }
    }

    // Turns one parsed message into one listener call. Ejected also clears mInRoom, which makes
    // receive stop after this message.
    void Lobby::handle(LobbyMessage& message)
    {
        switch(message.type)
        {
            case LobbyMessage::Type::Update:
                // A swap takes the new room without copying it. The message, a local in receive,
                // keeps the old room and drops it.
                mRoom.swap(message.room);
                mCallback->onRoomUpdate(this, mRoom, message.sender, message.flags);
                break;
            case LobbyMessage::Type::SessionStarted:
            {
                // The session goes to the lobby host on the port the server named. It is owned by
                // a shared pointer with SessionDeleter, and ownership moves to the listener.
                std::shared_ptr<Session> session(
                    new Session(mHost, message.port, mPlayerName, message.name, message.id, mClock),
                    details::SessionDeleter());
                mCallback->onSessionStart(this, mRoom, std::move(session), message.data);
                break;
            }
            case LobbyMessage::Type::Ejected:
                // The listener hears onLeft while the lobby still counts itself in the room.
                mCallback->onLeft(this, mRoom, message.flags);
                mInRoom = false;
                break;
            case LobbyMessage::Type::Message:
                mCallback->onMessage(this, mRoom, message.sender, message.data);
                break;
            case LobbyMessage::Type::ReconfigureSucc:
            {
                mRoom.swap(message.room);
                // A copy, so the sender name handed over does not alias mRoom.host.
                const std::string host = mRoom.host;
                mCallback->onRoomUpdate(this, mRoom, host, LobbyCallback::FLAG_RECONFIGURED_BY_HOST);
                break;
            }
            case LobbyMessage::Type::ReconfigureSuck:
            {
                // On a failed reconfigure, mRoom is left as it was, and the client names itself as
                // the sender.
                const std::string self = mPlayerName;
                mCallback->onRoomUpdate(this, mRoom, self, LobbyCallback::FLAG_RECONFIGURE_FAIL);
                break;
            }
            case LobbyMessage::Type::Refused:
                refuse(message.jsonClass + " refused: " + message.refusal,
                       "[Lobby::receive]: " + message.jsonClass + " refused: " + message.refusal);
                // The room's session started where this client cannot follow: the
                // listener hears of a start without a session, and so of its failure.
                if(message.jsonClass == frontend::SessionStarted)
                    mCallback->onSessionStart(this, mRoom, nullptr, message.data);
                break;
            case LobbyMessage::Type::Greeting:
            case LobbyMessage::Type::Unknown:
                // A Greeting at this point, or an unrecognised type, is a protocol error.
                throw ProtocolError("Lobby[receive]: Unknown message type");
        }
    }

    // Returns the number of bytes placed in mReadBuffer. It returns 0 when the client is not
    // connected, when nothing is waiting, or when the server closed. A close breaks the
    // connection, so later calls return 0 at once.
    size_t Lobby::readSome()
    {
        if(!mConnected)
            return 0;
        size_t received = 0;
        switch(mTcp->read(mReadBuffer.data(), mReadBuffer.size(), received))
        {
            case TcpInterface::Read::Data:
                return received;
            case TcpInterface::Read::Nothing:
                return 0;
            case TcpInterface::Read::Closed:
                breakConnection("[Lobby::receive]: the server closed the connection");
                return 0;
        }
        // Reached only for a result outside the three listed.
        return 0;
    }

    // True with one complete value. False when the framer needs more bytes, or when it overflowed,
    // which drops the connection.
    bool Lobby::takeValue(std::string& value)
    {
        switch(mFramer.next(value))
        {
            case JsonFramer::Result::Value:
                return true;
            case JsonFramer::Result::NeedMore:
                return false;
            case JsonFramer::Result::Overflow:
                // What follows would be read from the middle of that value: the
                // stream cannot be trusted any more.
                breakConnection("[Lobby::receive]: a message longer than " + std::to_string(MaxLobbyReadBytes) +
                                " bytes: the connection is dropped");
                return false;
        }
        return false;
    }

    // Only the first call closes and logs, so a close after an overflow is logged once.
    void Lobby::breakConnection(const std::string& why)
    {
        if(!mConnected)
            return;
        mConnected = false;
        // Values already buffered were sent before the end and are still handed out.
        mTcp->close();
        netLog(why, true);
    }
}
