// The lobby's rooms as plain rules: a client's request goes in, the texts each
// client is to be sent come out, in order. kw-lobby's server feeds it what its
// connections read and writes what it hands back; tests and the fuzz target drive
// it without sockets. Nothing here blocks or owns a socket; a relay costs one
// text per member, a look-up one map search.
#pragma once

#include "SessionLauncher.h"

#include "net/lobbynet/JsonValues.h"
#include "net/lobbynet/RoomInfo.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class Rooms
{
public:
    // The limits of what a client may ask for.
    static constexpr size_t MaxNameCharacters = 32;
    static constexpr size_t MaxTextBytes = 256;          // description, user parameter
    static constexpr size_t MaxMessageBytes = 16 * 1024;   // a Message's data
    static constexpr uint32_t MaxPlayersLimit = 12;

    struct Outgoing
    {
        ClientId to = 0;
        std::string text;
    };

    explicit Rooms(SessionLauncher& launcher);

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
    // The connection is gone: the client leaves its room as by LeaveRoom.
    void disconnect(ClientId client);
    // The session ran out; its room may start another.
    void sessionEnded(uint32_t sessionId);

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

    void createRoom(ClientId client, const lobbynet::Json& request);
    void joinRoom(ClientId client, const lobbynet::Json& request);
    void closeRoom(ClientId client);
    bool envelop(ClientId client, const lobbynet::Json& request);
    void leaveRoom(ClientId client, const char* why);
    void ejectPlayer(ClientId client, Room& room, const lobbynet::Json& inner);
    void reconfigure(ClientId client, Room& room, const lobbynet::Json& inner);
    void startSession(Room& room, const lobbynet::Json& inner);
    void relayMessage(ClientId client, Room& room, const lobbynet::Json& inner);

    // The room the client sits in, or null.
    Room* roomOf(ClientId client);
    bool isHost(ClientId client, const Room& room) const;
    // Takes the player at index out of the room: its seat, its place and the host
    // role, which goes to the next player. Returns the new host's name when the host changed.
    std::optional<std::string> removeMember(Room& room, size_t index);
    void removeRoom(std::string name);   // by value: callers pass the room's own name

    void send(ClientId to, std::string text);
    void sendToMembers(const Room& room, const std::string& text, std::optional<ClientId> except = std::nullopt);
    std::string update(const Room& room, uint8_t flags, const std::string& player) const;

    SessionLauncher& mLauncher;
    std::map<std::string, Room> mRooms;   // by exact name
    std::unordered_map<ClientId, Seat> mSeats;
    std::vector<Outgoing> mOutgoing;
};
