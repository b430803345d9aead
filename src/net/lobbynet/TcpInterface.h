// The one TCP connection of a lobby client: connects with a time limit, then
// reads and writes without blocking. What is sent waits in a bounded queue and
// goes out as the socket takes it, so a server that reads slowly, or not at
// all, never holds the caller; a connection whose queue has not moved for
// LobbyQueueStallMs is given up. Holds the socket and its queue and nothing
// else; the lobby client shares it through a pointer, and letting go of the
// last one closes the connection. Used on one thread only.
#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <SFML/Network/TcpSocket.hpp>

#include <cstddef>
#include <cstdint>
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
            Queued,   // the whole text is in the queue (and maybe already written)
            Full,     // the queue has no room for it: nothing of it was queued, the stream is still whole
            Closed    // the connection is gone; nothing more will go out
        };

        enum class Flush
        {
            Moving,    // the queue is empty, or the socket took bytes of it within the stall limit
            Stalled,   // the socket took nothing of the queue for LobbyQueueStallMs: the socket is closed
            Closed     // the connection is gone
        };

        // Blocks for at most timeoutMs; afterwards the socket never blocks.
        bool connect(const sf::IpAddress& address, unsigned short port, unsigned timeoutMs);

        Read read(char* buffer, size_t capacity, size_t& received);

        // Puts all of bytes (one whole message: a message is never cut by the
        // queue) behind what waits, then writes what the socket takes now.
        // nowMs: the caller's clock, for the stall limit. Never blocks.
        Send send(const std::string& bytes, uint64_t nowMs);
        // Writes what the socket takes of the queue now. Call it from every poll.
        Flush flush(uint64_t nowMs);
        // Bytes waiting to go out.
        size_t queuedBytes() const { return mQueue.size() - mWritten; }

        void close();

    private:
        // SFML keeps the system's handle to itself; the connection's options need it.
        class Socket : public sf::TcpSocket
        {
        public:
            using sf::TcpSocket::getHandle;
        };

        Socket mSocket;
        bool mClosed = true;
        // mQueue from mWritten on waits to go out.
        std::string mQueue;
        size_t mWritten = 0;
        // When the socket last took bytes, or the queue last began to fill.
        uint64_t mLastProgressMs = 0;
    };
}
