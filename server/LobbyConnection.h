// One client's TCP connection to kw-lobby: reads requests into the room rules
// through its ClientStream, and writes what the rules send it one message per
// write, at least 20 ms apart, so a client that takes one read for one message
// still sees each alone. Lives on the server's event loop; its handlers keep it
// alive until they have run. Memory: a read buffer plus what waits to be sent,
// held by its SendQueue (relayed Messages make room past the cap, the room's
// Updates merge while they wait; a client that reads nothing for 30 s is
// dropped by the server).
#pragma once

#include "ClientStream.h"
#include "SendQueue.h"

#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include <array>
#include <chrono>
#include <memory>
#include <string>

class LobbyConnection : public std::enable_shared_from_this<LobbyConnection>
{
public:
    static constexpr std::chrono::milliseconds SendGap{20};

    class Listener
    {
    public:
        virtual ~Listener() = default;
        // The rules took what the connection read; their answers are waiting.
        virtual void onRequests(LobbyConnection& connection) = 0;
        // The connection ended on the client's side or for what it sent (logged by now).
        virtual void onClosed(LobbyConnection& connection) = 0;
    };

    // address: the peer's, as the accept gave it; the connection is known by it to its end.
    LobbyConnection(asio::ip::tcp::socket socket, ClientId id, const asio::ip::address& address, Rooms& rooms,
                    Listener& listener);

    // Starts reading. Nothing is sent until send is called (the greeting included).
    void start();
    // Queues one message, relayed from that member's connection or the room's own
    // (relayedFrom 0). What the queue dropped to make room is in the result; past
    // its overflow the caller should drop the client.
    SendQueue::Pushed send(std::string text, ClientId relayedFrom = 0);
    // Queues a change of the client's room, merged with the room's news that waits.
    SendQueue::Pushed send(std::shared_ptr<const RoomChange> change);
    // Messages wait and the socket has taken nothing for SendQueue::StallMs.
    bool stalled() const;
    size_t waiting() const { return mQueue.size(); }
    size_t relayedWaiting() const { return mQueue.relayed(); }
    // Ends the connection at once, unsent messages dropped; the listener is not called.
    void close();

    // Why the client's stream was refused (the connection then ends); empty when it was not.
    const std::string& refusal() const { return mStream.refusal(); }
    ClientId id() const { return mId; }
    const asio::ip::address& address() const { return mAddress; }

private:
    void read();
    void pump();
    // Closed from this side of the connection's life: the listener hears of it.
    void end();
    static uint64_t nowMs();

    asio::ip::tcp::socket mSocket;
    asio::steady_timer mGapTimer;
    ClientId mId;
    asio::ip::address mAddress;
    ClientStream mStream;
    Listener& mListener;
    std::array<char, 8192> mReadBuffer{};
    SendQueue mQueue;
    std::string mWritingText;   // taken from the queue, being written
    bool mWriting = false;
    bool mWaiting = false;   // the gap timer runs
    bool mClosed = false;
    std::chrono::steady_clock::time_point mNextWrite{};
};
