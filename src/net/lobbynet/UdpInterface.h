// The one UDP socket of a started race session: it sends each datagram to the
// session host (the lobby host at the session's port) and takes datagrams only
// from there. Made by Session::startup; the host is resolved once, when it is
// made, so no send ever waits on a name look-up. Never blocks, never throws
// but for a datagram too large to send.
#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <SFML/Network/UdpSocket.hpp>

#include <string>
#include <vector>

namespace lobbynet
{
    class UdpInterface
    {
    public:
        // Resolves host and binds a port of the system's choice on any local
        // address; see isReady.
        UdpInterface(const std::string& host, unsigned short port);
        UdpInterface(const UdpInterface&) = delete;
        UdpInterface& operator=(const UdpInterface&) = delete;

        // The host resolved and the socket bound.
        bool isReady() const { return mReady; }
        unsigned short getLocalPort() const { return mSocket.getLocalPort(); }

        // One datagram of exactly these bytes (an empty text too) to the session
        // host; whether the socket sent it is not reported. Longer than a
        // datagram can be: RuntimeError, nothing sent.
        void sendUpdDatagram(const std::string& text);

        enum class Read
        {
            Nothing,    // nothing waiting (or the socket failed)
            Datagram,   // text holds the bytes (none for a zero-byte datagram)
            Stranger,   // a datagram from anyone but the session host, dropped unread
        };
        // One non-blocking read. For a stranger's datagram, stranger (when
        // given) is set to its sender's "address:port".
        Read receiveDatagram(std::string& text, std::string* stranger = nullptr);

    private:
        sf::UdpSocket mSocket;
        std::string mHost;
        sf::IpAddress mAddress;
        unsigned short mPort;
        bool mReady = false;
        std::vector<char> mBuffer;
    };
}
