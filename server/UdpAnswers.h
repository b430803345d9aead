// UDP that answers from the address it was asked at. A socket bound to a
// wildcard address (0.0.0.0 or ::) on a machine with several addresses would
// otherwise answer from whichever address the system's routes pick, and a client
// that takes answers only from the address it asked (ours does) never sees
// them. So kw-lobby's room list and session sockets learn each datagram's local
// address (IP_PKTINFO / IPV6_PKTINFO through recvmsg) and give it as the source
// of their answers (sendmsg). Linux; one system call per datagram either way.
#pragma once

#include <asio/ip/udp.hpp>

#include <cstddef>

namespace udpanswers
{
    // On a bound socket: asks the system to tell the local address of each
    // datagram when the socket is bound to a wildcard (a socket bound to one
    // address answers from it anyway), and makes its calls never wait.
    void prepare(asio::ip::udp::socket& socket, asio::error_code& error);

    // One waiting datagram into buffer: its size, its sender, and the local address
    // it came to (unspecified when not known). error is would_block when none waits.
    size_t receive(asio::ip::udp::socket& socket, char* buffer, size_t capacity, asio::ip::udp::endpoint& from,
                   asio::ip::address& local, asio::error_code& error);

    // Sends bytes to `to` from the local address `local` (unspecified: the
    // system's choice), without waiting: a datagram the system cannot take now is
    // lost, as UDP may lose it anyway.
    void send(asio::ip::udp::socket& socket, const char* bytes, size_t size, const asio::ip::udp::endpoint& to,
              const asio::ip::address& local, asio::error_code& error);
}
