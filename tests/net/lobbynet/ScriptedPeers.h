// Small peers on loopback for the network clients' tests: each sends exactly the
// bytes a case needs, when the case says, and hands back what the client sent.
// A test usually runs the peer's script on a thread of its own while the client,
// which blocks in its waits, runs on the test's thread.
#pragma once

#include "net/lobbynet/JsonFramer.h"

#include <SFML/Network/IpAddress.hpp>
#include <SFML/Network/TcpListener.hpp>
#include <SFML/Network/TcpSocket.hpp>
#include <SFML/Network/UdpSocket.hpp>

#include <optional>
#include <string>

class ScriptedUdpPeer
{
public:
    struct Datagram
    {
        std::string bytes;
        sf::IpAddress from;
        unsigned short fromPort = 0;
    };

    // Bound to 127.0.0.1 on a free port.
    ScriptedUdpPeer();
    unsigned short port() const { return mSocket.getLocalPort(); }

    // The next datagram within timeoutMs of real time, or nothing.
    std::optional<Datagram> receive(unsigned timeoutMs = 2000);
    void sendTo(const std::string& bytes, unsigned short port, const sf::IpAddress& to = sf::IpAddress::LocalHost);
    // To whoever sent the last datagram received.
    void reply(const std::string& bytes);

private:
    sf::UdpSocket mSocket;
    sf::IpAddress mLastFrom;
    unsigned short mLastFromPort = 0;
};

class ScriptedTcpPeer
{
public:
    // Listening on 127.0.0.1 on a free port.
    ScriptedTcpPeer();
    unsigned short port() const { return mListener.getLocalPort(); }

    // Takes the next connection (dropping any earlier one); false after timeoutMs.
    bool accept(unsigned timeoutMs = 2000);
    // One write of exactly these bytes.
    void send(const std::string& bytes);
    // The next whole JSON value the client sent within timeoutMs, or nothing.
    std::optional<std::string> receiveValue(unsigned timeoutMs = 2000);
    // Closes the connection; the listener stays.
    void close();

private:
    sf::TcpListener mListener;
    sf::TcpSocket mConnection;
    lobbynet::JsonFramer mFramer{1 << 22};
};
