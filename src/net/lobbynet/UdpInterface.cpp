/*
 * Sends to one host address and port through a non-blocking UDP socket bound to a port the system
 * picks, and reads back only what that peer sends. The constructor leaves mReady false when the
 * host does not resolve or the bind fails. Each accepted datagram is copied out of a buffer of
 * MaxDatagramBytes.
 */
#include "net/lobbynet/UdpInterface.h"

#include "net/lobbynet/Errors.h"
#include "net/lobbynet/Protocol.h"

namespace lobbynet
{
    UdpInterface::UdpInterface(const std::string& host, unsigned short port)
        : mHost(host), mAddress(host), mPort(port), mBuffer(MaxDatagramBytes)
    {
        // An unresolved host skips the bind, so isReady stays false.
        if(mAddress == sf::IpAddress::None)
            return;
        mSocket.setBlocking(false);
        mReady = mSocket.bind(sf::Socket::AnyPort) == sf::Socket::Done;
    }

    void UdpInterface::sendUpdDatagram(const std::string& text)
    {
        if(text.size() > MaxDatagramBytes)
            throw RuntimeError("UdpInterface[sendUpdDatagram]: to large datagram!");
        // A lost datagram is the protocol's business: reliable requests are resent.
        mSocket.send(text.data(), text.size(), mAddress, mPort);
    }

    UdpInterface::Read UdpInterface::receiveDatagram(std::string& text, std::string* stranger)
    {
        text.clear();
        std::size_t received = 0;
        sf::IpAddress from;
        unsigned short fromPort = 0;
        // Any status but Done (nothing waiting, or an error) reads as Nothing, with text left
        // empty.
        if(mSocket.receive(mBuffer.data(), mBuffer.size(), received, from, fromPort) != sf::Socket::Done)
            return Read::Nothing;
        // The address and the port must both match: a datagram from the right machine on another
        // port counts as a stranger's.
        if(from != mAddress || fromPort != mPort)
        {
            // Anyone can aim datagrams at this port; the session logs them, bounded.
            if(stranger)
                *stranger = from.toString() + ":" + std::to_string(fromPort);
            return Read::Stranger;
        }
        text.assign(mBuffer.data(), received);
        return Read::Datagram;
    }
}
