// The lobby's rooms as plain rules: a client's request goes in, the texts each
// client is to be sent come out, in order. kw-lobby's server feeds it what its
// connections read and writes what it hands back; tests and the fuzz target drive
// it without sockets, on a clock of their own. Nothing here blocks or owns a
// socket; a relay costs one text per member, a look-up one map search. What one
// client can make it do is bounded: its Messages and its room requests by
// budgets, the races its address runs by a cap, its refused requests' log lines
// by counting per address.
#pragma once

#include "AddressCounts.h"
#include "SessionLauncher.h"
#include "TokenBucket.h"

#include "net/lobbynet/JsonValues.h"
#include "net/lobbynet/RefusalLog.h"
#include "net/lobbynet/RoomInfo.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct RoomChange;

class Rooms
{
public:
    // The limits of what a client may ask for.
    static constexpr size_t MaxNameCharacters = 32;
    static constexpr size_t MaxTextBytes = 256;          // description, user parameter
    static constexpr size_t MaxMessageBytes = 16 * 1024;   // a Message's data
    static constexpr uint32_t MaxPlayersLimit = 12;

    // What one connection may have relayed to its room: this many Messages a
    // second, in bursts of up to MessageBurst. Past it its Messages are dropped,
    // and the log says how many once a second. The game sends one per change of
    // its player's room state (each chat keystroke is one), far below this.
    static constexpr uint32_t MessagesPerSecond = 20;
    static constexpr uint32_t MessageBurst = 40;
    // Requests that make the room tell all its members (JoinRoom, Reconfigure,
    // EjectPlayer, StartSession) or make a room (CreateRoom): a room's own
    // messages are never dropped, so these are what keeps them few. Per origin
    // (the address the server names for a connection), so that reconnecting
    // does not renew it; enough for twelve players behind one address to come in
    // together. Leaving and closing are always free.
    static constexpr uint32_t RoomRequestsPerSecond = 2;
    static constexpr uint32_t RoomRequestBurst = 30;
    // Origins whose budgets are kept at once; past that, new ones share one.
    static constexpr size_t MaxOrigins = 4096;
    // How often a refused request's kind is counted in the log after its first line.
    static constexpr uint64_t RefusalReportMs = 10000;
    // Races running at once that hosts of one origin started, the room gone or not:
    // the session ports are few, and one address must not hold them all.
    static constexpr size_t DefaultRacesPerOrigin = 4;

    struct Outgoing
    {
        ClientId to = 0;
        std::string text;
        ClientId relayedFrom = 0;   // the member whose Message this is; 0: the room's own message
        // A change of the room, told by an Update (its text; text is then
        // empty) that may merge with others waiting for the member.
        std::shared_ptr<const RoomChange> change;
    };

    // Milliseconds, never going back.
    using Clock = std::function<uint64_t()>;

    // clock: for the budgets and the log's counts (none: time stands at 0).
    explicit Rooms(SessionLauncher& launcher, Clock clock = nullptr,
                   size_t maxRacesPerOrigin = DefaultRacesPerOrigin);

    // The greeting every connection gets first.
    static std::string greeting();
    // A player or room name this lobby takes: 1 to 32 characters, none that a
    // player could not type, and no blanks around it (the game drops those).
    static bool isValidName(const std::string& name);

    // One whole JSON object a client sent. False when its "jsonClass" (or that of
    // an envelope's inner message) is none a client sends, or an envelope carries
    // no object: the connection is not one of our clients and should end. Every
    // other request is answered or refused by the rules (and logged when refused).
    bool handle(ClientId client, const lobbynet::Json& request);
    // A new connection and where it comes from (its address's counting key): its
    // room requests share that origin's budget, its refusals that origin's log
    // lines, and the races it starts as host count against that origin. A client
    // never named here is its own origin.
    void connected(ClientId client, const std::string& origin);
    // The connection is gone: the client leaves its room as by LeaveRoom.
    void disconnect(ClientId client);
    // Writes the counts of dropped and refused requests that are due and forgets
    // spent budgets; the server calls it about once a second.
    void flushLog();
    // The session ran out; its room may start another, and its host's origin one more.
    void sessionEnded(uint32_t sessionId);

    // How the log names a connection: "connection N".
    static std::string source(ClientId client);

    // The room list datagram: a JSON array of whole rooms, as many as fit in maxBytes.
    std::string roomList(size_t maxBytes) const;

    // What the requests so far have for each client, oldest first; emptied.
    std::vector<Outgoing> takeOutgoing();

    size_t roomCount() const { return mRooms.size(); }

private:
    struct Room
    {
        lobbynet::RoomInfo info;         // players in the room's order, host among them
        std::vector<ClientId> members;   // the connection of each player, same order
        std::optional<uint32_t> session;
    };
    struct Seat
    {
        std::string room;
        std::string player;
    };
    // What the rules keep of a connection beyond its seat.
    struct Client
    {
        TokenBucket messages;
        std::string origin;
    };

    void createRoom(ClientId client, const lobbynet::Json& request);
    void joinRoom(ClientId client, const lobbynet::Json& request);
    void closeRoom(ClientId client);
    // Tells the room's guests it is closed (Update with flag 16, then Ejected 16)
    // and removes it.
    void closeForGuests(Room& room, const std::string& why);
    bool envelop(ClientId client, const lobbynet::Json& request);
    void leaveRoom(ClientId client, const char* why);
    void ejectPlayer(ClientId client, Room& room, const lobbynet::Json& inner);
    void reconfigure(ClientId client, Room& room, const lobbynet::Json& inner);
    void startSession(ClientId client, Room& room, const lobbynet::Json& inner);
    void relayMessage(ClientId client, Room& room, const lobbynet::Json& inner);

    // The room the client sits in, or null.
    Room* roomOf(ClientId client);
    bool isHost(ClientId client, const Room& room) const;
    // Takes the guest at index out of the room: its seat and its place.
    void removeMember(Room& room, size_t index);
    void removeRoom(std::string name);   // by value: callers pass the room's own name

    uint64_t now() const { return mClock ? mClock() : 0; }
    Client& clientState(ClientId id);
    // True, and one taken, when the client's origin has a room request left.
    bool takeRoomRequest(ClientId id);
    // A refused request: line in full the first time for its kind and the client's
    // origin, then counted, so that a client cannot renew its log by reconnecting.
    void refuse(ClientId client, const std::string& kind, const std::string& line);
    // A room request (of type) past the origin's budget, refused in the log of where.
    void refuseOverBudget(ClientId client, const char* where, const std::string& type);
    // The answer to a Reconfigure that is not taken.
    static std::string reconfigureFailed();

    void send(ClientId to, std::string text, ClientId relayedFrom = 0);
    void sendToMembers(const Room& room, const std::string& text, std::optional<ClientId> except = std::nullopt,
                       ClientId relayedFrom = 0);
    // Tells the room's members (but except) of a change about player (its connection playerClient).
    void tellMembers(const Room& room, uint8_t flags, const std::string& player, ClientId playerClient,
                     std::optional<ClientId> except = std::nullopt);

    SessionLauncher& mLauncher;
    Clock mClock;
    std::map<std::string, Room> mRooms;   // by exact name
    std::unordered_map<ClientId, Seat> mSeats;
    std::unordered_map<ClientId, Client> mClients;
    std::unordered_map<std::string, TokenBucket> mRoomRequests;   // by origin
    size_t mMaxRacesPerOrigin;
    AddressCounts mRacesByOrigin;
    std::unordered_map<uint32_t, std::string> mRaceOrigins;   // running sessions: the origin each counts against
    lobbynet::RefusalLog mRefusals;          // by origin
    lobbynet::RefusalLog mDroppedMessages;   // the budget's count, once a second, by origin
    std::vector<Outgoing> mOutgoing;
};
