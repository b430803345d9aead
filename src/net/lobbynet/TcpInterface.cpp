#include "net/lobbynet/TcpInterface.h"

#include "net/lobbynet/Protocol.h"

namespace lobbynet
{
    bool TcpInterface::connect(const sf::IpAddress& address, unsigned short port, unsigned timeoutMs)
    {
        if(mSocket.connect(address, port, sf::milliseconds(static_cast<sf::Int32>(timeoutMs))) != sf::Socket::Done)
            return false;
        mSocket.setBlocking(false);
        return true;
    }

    TcpInterface::Read TcpInterface::read(char* buffer, size_t capacity, size_t& received)
    {
        received = 0;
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

    TcpInterface::Send TcpInterface::send(const std::string& bytes, NetClock& clock)
    {
        // A message is one JSON text with nothing around it: if only its start
        // went out, whatever we send next would be read as its rest. So a stalled
        // text is finished once the peer takes bytes again, and a text that can
        // never be finished ends the connection rather than corrupting it.
        size_t sent = 0;
        unsigned stalls = 0;
        while(sent < bytes.size())
        {
            size_t now = 0;
            const sf::Socket::Status status = mSocket.send(bytes.data() + sent, bytes.size() - sent, now);
            sent += now;
            if(status == sf::Socket::Done)
                return Send::Sent;
            if(status == sf::Socket::Partial)
            {
                stalls = 0;
                continue;
            }
            if(status != sf::Socket::NotReady)
            {
                close();
                return Send::Broken;
            }
            if(++stalls > WaitPolls)
            {
                if(sent == 0)
                    return Send::Dropped;
                close();
                return Send::Broken;
            }
            clock.sleepMs(WaitPollIntervalMs);
        }
        return Send::Sent;
    }

    void TcpInterface::close()
    {
        mSocket.disconnect();
    }
}
