// The one TCP connection of a lobby client: connects with a time limit, then
// reads and writes without blocking. Holds the socket and nothing else; the lobby
// client shares it through a pointer, and letting go of the last one closes the
// connection. Used on one thread only.
#pragma once

#include "net/lobbynet/NetClock.h"

#include <SFML/Network/IpAddress.hpp>
#include <SFML/Network/TcpSocket.hpp>

#include <cstddef>
#include <string>

namespace lobbynet
{
    class TcpInterface
    {
    public:
        enum class Read
        {
            Data,      // received holds the bytes read
            Nothing,   // nothing there yet
            Closed     // the peer closed the connection, or the socket failed: nothing more will come
        };

        enum class Send
        {
            Sent,      // every byte went out
            Dropped,   // nothing went out before the peer stopped taking bytes: the stream is still whole
            Broken     // the connection is gone, or a text went out only in part (the socket is then closed)
        };

        // Blocks for at most timeoutMs; afterwards the socket never blocks.
        bool connect(const sf::IpAddress& address, unsigned short port, unsigned timeoutMs);

        Read read(char* buffer, size_t capacity, size_t& received);

        // Sends all of bytes. While the peer takes no more, pauses on clock and
        // tries again, up to the blocking waits' number of tries.
        Send send(const std::string& bytes, NetClock& clock);

        void close();

    private:
        sf::TcpSocket mSocket;
    };
}
