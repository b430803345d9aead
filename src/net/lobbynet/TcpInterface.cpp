#include "net/lobbynet/TcpInterface.h"

#include "net/lobbynet/Protocol.h"
#include "net/lobbynet/SilentLoss.h"

namespace lobbynet
{
    namespace
    {
        // Written bytes are cut off the front of the queue once there are this many.
        constexpr size_t CompactAfterBytes = 65536;
    }

    bool TcpInterface::connect(const sf::IpAddress& address, unsigned short port, unsigned timeoutMs)
    {
        if(mSocket.connect(address, port, sf::milliseconds(static_cast<sf::Int32>(timeoutMs))) != sf::Socket::Done)
            return false;
        mSocket.setBlocking(false);
        // A server gone silent is given up when what we wrote waits 20 s for its word.
        watchForSilentLoss(mSocket.getHandle(), 20000);
        mClosed = false;
        return true;
    }

    TcpInterface::Read TcpInterface::read(char* buffer, size_t capacity, size_t& received)
    {
        received = 0;
        if(mClosed)
            return Read::Closed;
        switch(mSocket.receive(buffer, capacity, received))
        {
            case sf::Socket::Done:
                return received > 0 ? Read::Data : Read::Nothing;
            case sf::Socket::NotReady:
            case sf::Socket::Partial:
                return Read::Nothing;
            default:
                return Read::Closed;
        }
    }

    TcpInterface::Send TcpInterface::send(const std::string& bytes, uint64_t nowMs)
    {
        if(mClosed)
            return Send::Closed;
        // A message is one JSON text with nothing around it: if only its start
        // were queued, whatever came next would be read as its rest. So a text
        // goes in whole or not at all.
        if(bytes.size() > MaxLobbyQueueBytes - queuedBytes())
            return Send::Full;
        // The stall limit counts from when bytes begin to wait.
        if(queuedBytes() == 0)
            mLastProgressMs = nowMs;
        mQueue.append(bytes);
        return flush(nowMs) == Flush::Moving ? Send::Queued : Send::Closed;
    }

    TcpInterface::Flush TcpInterface::flush(uint64_t nowMs)
    {
        if(mClosed)
            return Flush::Closed;
        while(queuedBytes() > 0)
        {
            size_t now = 0;
            const sf::Socket::Status status = mSocket.send(mQueue.data() + mWritten, queuedBytes(), now);
            mWritten += now;
            if(now > 0)
                mLastProgressMs = nowMs;
            if(status == sf::Socket::Done || status == sf::Socket::Partial)
                continue;
            if(status != sf::Socket::NotReady)
            {
                close();
                return Flush::Closed;
            }
            break;
        }
        if(queuedBytes() == 0)
        {
            mQueue.clear();
            mWritten = 0;
            return Flush::Moving;
        }
        if(mWritten >= CompactAfterBytes)
        {
            mQueue.erase(0, mWritten);
            mWritten = 0;
        }
        if(nowMs >= mLastProgressMs && nowMs - mLastProgressMs >= LobbyQueueStallMs)
        {
            close();
            return Flush::Stalled;
        }
        return Flush::Moving;
    }

    void TcpInterface::close()
    {
        mSocket.disconnect();
        mClosed = true;
        mQueue.clear();
        mWritten = 0;
    }
}
