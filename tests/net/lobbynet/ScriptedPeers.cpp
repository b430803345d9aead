#include "ScriptedPeers.h"

#include <SFML/Network/SocketSelector.hpp>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

namespace
{
    using Clock = std::chrono::steady_clock;

    long long msLeft(Clock::time_point end)
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    }
}

ScriptedUdpPeer::ScriptedUdpPeer()
{
    if(mSocket.bind(sf::Socket::AnyPort, sf::IpAddress::LocalHost) != sf::Socket::Done)
        throw std::runtime_error("ScriptedUdpPeer: cannot bind");
}

std::optional<ScriptedUdpPeer::Datagram> ScriptedUdpPeer::receive(unsigned timeoutMs)
{
    sf::SocketSelector selector;
    selector.add(mSocket);
    // SFML's selector waits without end for a zero time: a look that must not block asks for a moment.
    if(!selector.wait(sf::milliseconds(static_cast<sf::Int32>(std::max(1u, timeoutMs)))))
        return std::nullopt;
    std::vector<char> buffer(65536);
    std::size_t received = 0;
    Datagram datagram;
    if(mSocket.receive(buffer.data(), buffer.size(), received, datagram.from, datagram.fromPort) != sf::Socket::Done)
        return std::nullopt;
    datagram.bytes.assign(buffer.data(), received);
    mLastFrom = datagram.from;
    mLastFromPort = datagram.fromPort;
    return datagram;
}

void ScriptedUdpPeer::sendTo(const std::string& bytes, unsigned short port, const sf::IpAddress& to)
{
    mSocket.send(bytes.data(), bytes.size(), to, port);
}

void ScriptedUdpPeer::reply(const std::string& bytes)
{
    sendTo(bytes, mLastFromPort, mLastFrom);
}

ScriptedTcpPeer::ScriptedTcpPeer()
{
    if(mListener.listen(sf::Socket::AnyPort, sf::IpAddress::LocalHost) != sf::Socket::Done)
        throw std::runtime_error("ScriptedTcpPeer: cannot listen");
}

bool ScriptedTcpPeer::accept(unsigned timeoutMs)
{
    close();
    sf::SocketSelector selector;
    selector.add(mListener);
    if(!selector.wait(sf::milliseconds(static_cast<sf::Int32>(std::max(1u, timeoutMs)))))
        return false;
    return mListener.accept(mConnection) == sf::Socket::Done;
}

void ScriptedTcpPeer::send(const std::string& bytes)
{
    std::size_t sent = 0;
    while(sent < bytes.size())
    {
        std::size_t now = 0;
        const sf::Socket::Status status = mConnection.send(bytes.data() + sent, bytes.size() - sent, now);
        sent += now;
        if(status != sf::Socket::Done && status != sf::Socket::Partial)
            return;
    }
}

std::optional<std::string> ScriptedTcpPeer::receiveValue(unsigned timeoutMs)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string value;
    for(;;)
    {
        if(mFramer.next(value) == lobbynet::JsonFramer::Result::Value)
            return value;
        const long long left = msLeft(end);
        if(left <= 0)
            return std::nullopt;
        sf::SocketSelector selector;
        selector.add(mConnection);
        if(!selector.wait(sf::milliseconds(static_cast<sf::Int32>(left))))
            return std::nullopt;
        char buffer[4096];
        std::size_t received = 0;
        if(mConnection.receive(buffer, sizeof buffer, received) != sf::Socket::Done)
            return std::nullopt;
        mFramer.append(buffer, received);
    }
}

void ScriptedTcpPeer::close()
{
    mConnection.disconnect();
    mFramer.clear();
}
