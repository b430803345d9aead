#include "net/lobbynet/TcpInterface.h"

#include "net/lobbynet/Protocol.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace lobbynet
{
    namespace
    {
        // Written bytes are cut off the front of the queue once there are this many.
        constexpr size_t CompactAfterBytes = 65536;

        // A connection can go without a word: a router on the way forgets it, a
        // cable is pulled. In a race the lobby connection may carry nothing for
        // minutes, so nothing written would show it, and a finish would go into
        // a dead connection. The system asks the server after 10 s of quiet and
        // gives the connection up when 3 asks 5 s apart go unanswered, or when
        // what was written waits 20 s for the server's word; the next read then
        // says closed.
        void watchForSilentLoss(int socket)
        {
            const int on = 1, idleS = 10, intervalS = 5, probes = 3;
            setsockopt(socket, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
#ifdef TCP_KEEPIDLE
            setsockopt(socket, IPPROTO_TCP, TCP_KEEPIDLE, &idleS, sizeof idleS);
            setsockopt(socket, IPPROTO_TCP, TCP_KEEPINTVL, &intervalS, sizeof intervalS);
            setsockopt(socket, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
#endif
#ifdef TCP_USER_TIMEOUT
            const unsigned int unansweredMs = 20000;
            setsockopt(socket, IPPROTO_TCP, TCP_USER_TIMEOUT, &unansweredMs, sizeof unansweredMs);
#endif
        }
    }

    bool TcpInterface::connect(const sf::IpAddress& address, unsigned short port, unsigned timeoutMs)
    {
        if(mSocket.connect(address, port, sf::milliseconds(static_cast<sf::Int32>(timeoutMs))) != sf::Socket::Done)
            return false;
        mSocket.setBlocking(false);
        watchForSilentLoss(mSocket.getHandle());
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
