// What waits to be sent to one lobby connection, and what goes when too much
// waits. The room's own messages (greeting, replies, Update, Ejected,
// SessionStarted, the Reconfigure answers) are never dropped: the client's view
// of its room depends on each. The Updates of one room are merged while they
// wait (RoomNews), so that however fast others come and go the room's news
// stays a few Updates and never holds back its members' words. Messages
// relayed from members are capped on their own: past the cap, the oldest of the
// member with the most waiting goes first, so that one talkative member cannot
// push out another's finish or chat line (and a player's older room states,
// which its newer ones replace, go before anyone else's). Time is passed in
// (milliseconds), so tests drive it; LobbyConnection holds one, takes its front
// and writes it.
#pragma once

#include "RoomNews.h"
#include "SessionLauncher.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

class SendQueue
{
public:
    // Past either, relayed Messages make room. 100 messages are two seconds of
    // the paced sends, and the room's news merged adds a few: a client that
    // reads sees chat that late at worst.
    static constexpr size_t MaxMessages = 100;
    static constexpr size_t MaxBytes = 1024 * 1024;
    // The room's own messages alone past either: nothing has been read for a long
    // while (its news merged and the members' budgets keep a reading client far
    // below this); the connection ends rather than grow the server.
    static constexpr size_t MaxOwnMessages = 2000;
    static constexpr size_t MaxOwnBytes = 8 * 1024 * 1024;
    // Departures of players whose Messages still wait, told after those Messages,
    // per room's news: enough for a whole room to say goodbye and go. Past it a
    // departure is merged and the player's waiting Messages go (the member's
    // game would drop them, coming from outside the room it was told).
    static constexpr size_t MaxDeferredDepartures = 12;
    // Messages wait and the socket took nothing for this long: the client does not read.
    static constexpr uint64_t StallMs = 30000;

    struct Pushed
    {
        size_t dropped = 0;      // relayed Messages dropped to make room
        size_t departed = 0;     // relayed Messages of a player who left, dropped with its departure merged
        bool overflow = false;   // past the own messages' ceiling: end the connection
    };

    // One message to send: relayed from that member's connection, or the room's
    // own (relayedFrom 0), sent as it is.
    Pushed push(std::string text, ClientId relayedFrom, uint64_t nowMs);
    // A change of the member's room, merged with the room's news that waits.
    Pushed push(std::shared_ptr<const RoomChange> change, uint64_t nowMs);

    // Waiting, not counting the one being written (room news counts once).
    bool empty() const { return mQueue.empty(); }
    size_t size() const { return mQueue.size(); }
    size_t relayed() const { return mRelayed; }
    size_t bytes() const { return mRelayedBytes + mOwnBytes; }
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
    enum class Kind
    {
        Own,
        Relayed,
        News,        // the room's news: one or more Updates
        Departure,   // a departure of news told on its own, after the player's Messages
    };
    struct Entry
    {
        Kind kind;
        std::string text;   // Own and Relayed; the player who left for Departure
        ClientId relayedFrom = 0;
        std::shared_ptr<const RoomChange> change;   // News of one change, as the rules made it
        std::shared_ptr<RoomNews> news;             // News of changes merged; Departure
        // What it counts for towards the own messages' ceiling.
        size_t count = 0;
        size_t bytes = 0;
    };

    void startWaiting(uint64_t nowMs);
    void add(Entry entry);
    void insert(size_t at, Entry entry);
    void erase(size_t at);
    // Counts an entry's news anew after it changed.
    void reweigh(Entry& entry);
    void uncount(const Entry& entry);
    // The news of room still open to later changes: not yet begun to be sent,
    // and no other own message after it (nothing is told across one: a session
    // start, say, names the players as they stood when it came). size() if none.
    size_t openNews(const std::string& room) const;
    // The entry of news's departure of player, told on its own, or size().
    size_t departureOf(const RoomNews& news, const std::string& player) const;
    // A leave or ejection for the open news at index at: told after the
    // player's words that wait behind the news, or merged, its words dropped.
    Pushed depart(size_t at, const std::shared_ptr<RoomNews>& news, std::shared_ptr<const RoomChange> change);
    // Makes room for relayed Messages past the cap; the own messages' ceiling.
    Pushed settle(Pushed pushed);
    // Drops the oldest relayed Message of the member with the most waiting; false when none may go.
    bool dropOne();

    std::deque<Entry> mQueue;
    size_t mRelayed = 0;
    size_t mRelayedBytes = 0;
    size_t mOwn = 0;   // Updates a news stands for count each
    size_t mOwnBytes = 0;
    bool mWriting = false;
    std::unordered_map<ClientId, size_t> mRelayedBy;   // relayed Messages waiting, per member
    uint64_t mProgressMs = 0;
};
