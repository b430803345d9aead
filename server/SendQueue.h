// What waits to be sent to one lobby connection, and what goes when too much
// waits. The room's own messages (greeting, replies, Update, Ejected,
// SessionStarted, the Reconfigure answers) are never dropped: the client's view
// of its room depends on each. Messages relayed from members are: past the cap,
// the oldest of the member with the most waiting goes first, so that one
// talkative member cannot push out another's finish or chat line (and a
// player's older room states, which its newer ones replace, go before anyone
// else's). Time is passed in (milliseconds), so tests drive it; LobbyConnection
// holds one, takes its front and writes it.
#pragma once

#include "SessionLauncher.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

class SendQueue
{
public:
    // Past either, relayed Messages make room. 100 messages are two seconds of
    // the paced sends: a client that reads sees chat that late at worst.
    static constexpr size_t MaxMessages = 100;
    static constexpr size_t MaxBytes = 1024 * 1024;
    // The room's own messages alone past either: nothing has been read for a long
    // while (the members' budgets keep a reading client far below this); the
    // connection ends rather than grow the server.
    static constexpr size_t MaxOwnMessages = 2000;
    static constexpr size_t MaxOwnBytes = 8 * 1024 * 1024;
    // Messages wait and the socket took nothing for this long: the client does not read.
    static constexpr uint64_t StallMs = 30000;

    struct Pushed
    {
        size_t dropped = 0;      // relayed Messages dropped to make room
        bool overflow = false;   // past the own messages' ceiling: end the connection
    };

    // One message to send: relayed from that member's connection, or the room's
    // own (relayedFrom 0).
    Pushed push(std::string text, ClientId relayedFrom, uint64_t nowMs);

    // Waiting, not counting the one being written.
    bool empty() const { return mQueue.empty(); }
    size_t size() const { return mQueue.size(); }
    size_t bytes() const { return mBytes; }
    // The oldest, to be written now (not empty): it is out of the queue, and
    // the socket is waited for until written() says it took it.
    std::string take();
    void written(uint64_t nowMs);
    void clear();

    // Messages wait (or one is being written) and the socket took nothing for StallMs.
    bool stalled(uint64_t nowMs) const
    {
        return (mWriting || !mQueue.empty()) && nowMs - mProgressMs >= StallMs;
    }

private:
    struct Entry
    {
        std::string text;
        ClientId relayedFrom;
    };

    // Drops the oldest relayed Message of the member with the most waiting; false when none may go.
    bool dropOne();

    std::deque<Entry> mQueue;
    size_t mBytes = 0;
    bool mWriting = false;
    std::unordered_map<ClientId, size_t> mRelayedBy;   // relayed Messages waiting, per member
    uint64_t mProgressMs = 0;
};
