/*
 * Keeps the lobby's rooms, their members' seats and per-client budgets, and turns each parsed
 * request into replies and room changes queued as Outgoing entries, which the caller collects with
 * takeOutgoing. handle sorts requests: CreateRoom and JoinRoom come bare and spend the origin's
 * room-request budget first, while the others must come inside an Envelop for the room the sender
 * sits in. mSeats maps a client to its room and player name, and each Room keeps members and
 * info.players as parallel vectors, so index i of one matches index i of the other. Refusals and
 * dropped Messages go to rate-limited logs keyed by origin, and race starts are counted per origin
 * until the launched session ends.
 */
#include "Rooms.h"

#include "LobbyLog.h"
#include "RoomChange.h"
#include "net/lobbynet/Protocol.h"
#include "state/PlayerNames.h"

#include <algorithm>
#include <cstring>

using lobbynet::Json;
namespace frontend = lobbynet::frontend;

namespace
{
    // The refusal log's source for what every host meets alike.
    const char* const AllHosts = "every host";

    // A name or text from a client as it may appear in a log line: quoted, its
    // control characters escaped, and cut short, so no client can forge or flood lines.
    std::string logText(const std::string& text)
    {
        // Example: a 60-byte name is logged as its first 48 bytes, quoted and escaped, followed by
        // "...".
        constexpr size_t shown = 48;
        if(text.size() <= shown)
            return lobbynet::dumpJson(Json(text));
        return lobbynet::dumpJson(Json(text.substr(0, shown))) + "...";
    }

    std::string jsonClassOf(const Json& object)
    {
        std::string name;
        // A missing or non-string jsonClass leaves the name empty, which matches no request type.
        lobbynet::getString(object, "jsonClass", name);
        return name;
    }

    bool isOneOf(const std::string& name, std::initializer_list<const char*> names)
    {
        return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
    }

    size_t utf8Characters(const std::string& text)
    {
        // The JSON parser only lets valid UTF-8 through, so counting lead bytes counts characters.
        return static_cast<size_t>(
            std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    }
}

Rooms::Rooms(SessionLauncher& launcher, Clock clock, size_t maxRacesPerOrigin)
    : mLauncher(launcher)
    , mClock(std::move(clock))
    , mMaxRacesPerOrigin(maxRacesPerOrigin)
    , mRefusals([](const std::string& line) { lobbynet::netLog(line); }, RefusalReportMs)
    , mDroppedMessages([](const std::string& line) { lobbynet::netLog(line); }, 1000)
{
}

std::string Rooms::source(ClientId client)
{
    // Serves both as the text that names a client in log lines and as a client's default origin
    // until connected sets another.
    return "connection " + std::to_string(client);
}

Rooms::Client& Rooms::clientState(ClientId id)
{
    auto found = mClients.find(id);
    // Created on first use with a full Message budget, and with its own source as origin until
    // connected says otherwise.
    if(found == mClients.end())
        found = mClients.emplace(id, Client{TokenBucket(MessagesPerSecond, MessageBurst, now()), source(id)}).first;
    return found->second;
}

void Rooms::connected(ClientId id, const std::string& origin)
{
    clientState(id).origin = origin;
}

bool Rooms::takeRoomRequest(ClientId id)
{
    const uint64_t nowMs = now();
    // A copy, because it may be cleared below to pick the shared bucket without changing the
    // client's origin.
    std::string origin = clientState(id).origin;
    auto found = mRoomRequests.find(origin);
    if(found == mRoomRequests.end())
    {
        if(mRoomRequests.size() >= MaxOrigins)
        {
            // flushLog erases buckets that have refilled completely, which may make room for this
            // origin.
            flushLog();
            // Still full of origins that spent their budgets lately: the newcomers share one.
            if(mRoomRequests.size() >= MaxOrigins)
                origin.clear();
        }
        found = mRoomRequests.find(origin);
        if(found == mRoomRequests.end())
            found = mRoomRequests.emplace(origin, TokenBucket(RoomRequestsPerSecond, RoomRequestBurst, nowMs)).first;
    }
    // Every CreateRoom, JoinRoom and host request from the same origin draws from this one bucket,
    // whatever connection it comes on.
    return found->second.take(nowMs);
}

void Rooms::refuse(ClientId client, const std::string& kind, const std::string& line)
{
    // Noted under the client's origin, so many connections from one address share one counted log
    // entry.
    mRefusals.note(clientState(client).origin, kind, line, now());
}

void Rooms::refuseOverBudget(ClientId client, const char* where, const std::string& type)
{
    // Example: where "Rooms::handle" becomes the prefix "[Rooms::handle]: " on both the summary
    // and the full line.
    const std::string place = std::string("[") + where + "]: ";
    refuse(client, place + "room requests over the budget refused",
           place + source(client) + " sent " + type + " over its budget of " + std::to_string(RoomRequestsPerSecond) +
               " room requests a second (bursts of " + std::to_string(RoomRequestBurst) + "): refused");
}

std::string Rooms::reconfigureFailed()
{
    // The failure answer to Reconfigure, sent both when the new places do not fit and when the
    // budget is spent.
    Json suck = Json::object();
    suck["jsonClass"] = frontend::ReconfigureSuck;
    return lobbynet::dumpJson(suck);
}

void Rooms::flushLog()
{
    // Besides reporting the counted refusals, this drops idle budgets, so mRoomRequests shrinks
    // back below MaxOrigins.
    const uint64_t nowMs = now();
    mRefusals.flush(nowMs);
    mDroppedMessages.flush(nowMs);
    // A budget back to its whole burst is the same as none.
    for(auto it = mRoomRequests.begin(); it != mRoomRequests.end();)
    {
        if(it->second.full(nowMs))
            it = mRoomRequests.erase(it);
        else
            ++it;
    }
}

std::string Rooms::greeting()
{
    Json message = Json::object();
    // The Greeting carries only the protocol version.
    message["jsonClass"] = frontend::Greeting;
    message["verMajor"] = frontend::VersionMajor;
    message["verMinor"] = frontend::VersionMinor;
    return lobbynet::dumpJson(message);
}

bool Rooms::isValidName(const std::string& name)
{
    const size_t characters = utf8Characters(name);
    // Example: a name of 1 to MaxNameCharacters characters is accepted only if sanitizePlayerName
    // returns it unchanged, so names with anything the sanitiser would strip are refused.
    return characters >= 1 && characters <= MaxNameCharacters && sanitizePlayerName(name) == name;
}

bool Rooms::handle(ClientId client, const Json& request)
{
    const std::string type = jsonClassOf(request);
    if(type == frontend::CreateRoom || type == frontend::JoinRoom)
    {
        // Refused before it is read: the client still gets its answer, the room nothing.
        if(!takeRoomRequest(client))
        {
            refuseOverBudget(client, "Rooms::handle", type);
            // ReplyRoom is the same refusal a bad CreateRoom or JoinRoom gets.
            send(client, frontend::ReplyRoom);
        }
        else if(type == frontend::CreateRoom)
            createRoom(client, request);
        else
            joinRoom(client, request);
    }
    else if(type == frontend::CloseRoom)
        closeRoom(client);
    else if(type == frontend::Envelop)
        return envelop(client, request);
    else if(isOneOf(type, {frontend::Reconfigure, frontend::LeaveRoom, frontend::EjectPlayer, frontend::StartSession,
                           frontend::Message, frontend::GetRooms}))
        refuse(client, "[Rooms::handle]: requests outside their envelope ignored",
               "[Rooms::handle]: " + source(client) + " sent " + type + " outside its envelope (or over TCP): ignored");
    else
        return false;
    // Returns true for every request it recognised, refused or not; only an unknown type returns
    // false.
    return true;
}

void Rooms::createRoom(ClientId client, const Json& request)
{
    std::string player, roomName, description, userParam;
    uint32_t limit = 0, reserved = 0;
    const bool complete = lobbynet::getString(request, "playerName", player) &&
                          lobbynet::getString(request, "roomName", roomName) &&
                          lobbynet::getString(request, "description", description) &&
                          lobbynet::getUInt32(request, "playersLimit", limit) &&
                          lobbynet::getUInt32(request, "playersReserved", reserved) &&
                          lobbynet::getString(request, "userParam", userParam);
    // The first failing check decides the logged reason; every refusal gets the same ReplyRoom.
    const char* refusal = nullptr;
    if(!complete)
        refusal = "the request lacks a value or has one of the wrong type";
    else if(mSeats.count(client))
        refusal = "the client is in a room already";
    else if(!isValidName(player))
        refusal = "the player name is refused";
    else if(!isValidName(roomName))
        refusal = "the room name is refused";
    else if(description.size() > MaxTextBytes || userParam.size() > MaxTextBytes)
        refusal = "the description or user parameter is too long";
    else if(limit < 1 || limit > MaxPlayersLimit || reserved >= limit)
        refusal = "the players limit or reserved count is out of range";
    else if(mRooms.count(roomName))
        refusal = "the room name is in use";
    if(refusal)
    {
        refuse(client, std::string("[Rooms::createRoom]: CreateRoom refused (") + refusal + ")",
               "[Rooms::createRoom]: room " + logText(roomName) + " refused to " + logText(player) + " (" +
                   source(client) + "): " + refusal);
        send(client, frontend::ReplyRoom);
        return;
    }

    // The creator becomes the host and sole member, with its seat recorded, so members and
    // info.players both start with one entry.
    Room& room = mRooms[roomName];
    room.info.name = roomName;
    room.info.host = player;
    room.info.description = description;
    room.info.playersLimit = limit;
    room.info.playersReserved = reserved;
    room.info.userParam = userParam;
    room.info.players = {player};
    room.info.playersNumber = 1;
    room.members = {client};
    mSeats[client] = Seat{roomName, player};
    lobbyLog("Rooms::createRoom",
             "room " + logText(roomName) + " created by " + logText(player) + ", " + std::to_string(limit) +
             " places, " + std::to_string(reserved) + " reserved");
    // The creator gets the room itself as its reply; nobody else is in it to be told.
    send(client, lobbynet::dumpJson(room.info.toJson()));
}

void Rooms::joinRoom(ClientId client, const Json& request)
{
    std::string player, roomName;
    const bool complete =
        lobbynet::getString(request, "playerName", player) && lobbynet::getString(request, "roomName", roomName);
    // The room is looked up only when both values were read, so roomName is never used unread.
    const auto found = complete ? mRooms.find(roomName) : mRooms.end();
    const char* reply = nullptr;
    const char* refusal = nullptr;
    // Unlike createRoom, the reply tells the client why: ReplyName for a refused or taken name,
    // ReplyFull for a full room, ReplyRoom otherwise.
    if(!complete)
        reply = frontend::ReplyRoom, refusal = "the request lacks a value or has one of the wrong type";
    else if(mSeats.count(client))
        reply = frontend::ReplyRoom, refusal = "the client is in a room already";
    else if(!isValidName(player))
        reply = frontend::ReplyName, refusal = "the player name is refused";
    else if(found == mRooms.end())
        reply = frontend::ReplyRoom, refusal = "there is no such room";
    else if(std::count(found->second.info.players.begin(), found->second.info.players.end(), player))
        reply = frontend::ReplyName, refusal = "the player name is taken";
    else if(found->second.info.playersNumber + static_cast<uint64_t>(found->second.info.playersReserved) >=
            found->second.info.playersLimit)
        reply = frontend::ReplyFull, refusal = "the room is full";
    if(reply)
    {
        refuse(client, std::string("[Rooms::joinRoom]: JoinRoom refused (") + refusal + ")",
               "[Rooms::joinRoom]: " + logText(player) + " (" + source(client) + ") refused room " + logText(roomName) +
                   ": " + refusal);
        send(client, reply);
        return;
    }

    Room& room = found->second;
    // Appended to both parallel vectors together, so the new player's index matches its client.
    room.info.players.push_back(player);
    room.info.playersNumber = static_cast<uint32_t>(room.info.players.size());
    room.members.push_back(client);
    mSeats[client] = Seat{roomName, player};
    lobbyLog("Rooms::joinRoom", logText(player) + " joined room " + logText(roomName));
    // The joiner learns the room from its reply; an Update of its own join would
    // make the game list it twice.
    send(client, lobbynet::dumpJson(room.info.toJson()));
    // The joiner is left out of this change, since its reply already shows the room with it in.
    tellMembers(room, frontend::FlagJoined, player, client, client);
}

void Rooms::closeRoom(ClientId client)
{
    Room* room = roomOf(client);
    if(!room || !isHost(client, *room))
    {
        refuse(client, "[Rooms::closeRoom]: CloseRoom refused (not a room's host)",
               "[Rooms::closeRoom]: " + source(client) + " is not a room's host: CloseRoom ignored");
        return;
    }
    // Only the seated host may close; anyone else is refused in the log only, with no reply.
    closeForGuests(*room, "closed by its host " + logText(room->info.host));
}

void Rooms::closeForGuests(Room& room, const std::string& why)
{
    // Built once and sent to every guest; the host's own game gets neither message.
    const std::string closed = RoomChange::updateText(room.info, frontend::FlagRoomClosedByHost, room.info.host);
    Json ejected = Json::object();
    ejected["jsonClass"] = frontend::Ejected;
    ejected["flags"] = frontend::FlagRoomClosedByHost;
    const std::string ejectedText = lobbynet::dumpJson(ejected);
    for(size_t i = 0; i < room.members.size(); ++i)
    {
        // Guests are told by player name, with info.players[i] and members[i] naming the same
        // seat.
        if(room.info.players[i] != room.info.host)
        {
            // The Update is what the game reports as the room closed; Ejected puts it out.
            send(room.members[i], closed);
            send(room.members[i], ejectedText);
        }
        // Every seat is erased, the host's too, so nobody is left seated in a room that no longer
        // exists.
        mSeats.erase(room.members[i]);
    }
    lobbyLog("Rooms::closeForGuests", "room " + logText(room.info.name) + " " + why);
    // A session the room started goes on: it has its own life.
    removeRoom(room.info.name);
}

bool Rooms::envelop(ClientId client, const Json& request)
{
    std::string roomName, data;
    // false, as handle returns for an unknown type: no data text, or data that is not a JSON
    // object.
    if(!lobbynet::getString(request, "data", data))
        return false;
    const std::optional<Json> inner = lobbynet::parseJsonObject(data);
    if(!inner)
        return false;
    const std::string type = jsonClassOf(*inner);
    if(!isOneOf(type, {frontend::Reconfigure, frontend::LeaveRoom, frontend::EjectPlayer, frontend::StartSession,
                       frontend::Message}))
    {
        // Top-level requests wrapped in an Envelop are recognised but ignored, and still count as
        // handled.
        if(isOneOf(type, {frontend::CreateRoom, frontend::JoinRoom, frontend::CloseRoom, frontend::Envelop,
                          frontend::GetRooms}))
        {
            refuse(client, "[Rooms::envelop]: enveloped requests ignored",
                   "[Rooms::envelop]: " + source(client) + " enveloped " + type + ": ignored");
            return true;
        }
        return false;
    }

    // A request counts only for the room the sender sits in.
    lobbynet::getString(request, "roomName", roomName);
    Room* room = roomOf(client);
    // The sender must be seated in exactly the room the envelope names.
    if(!room || room->info.name != roomName)
    {
        refuse(client, "[Rooms::envelop]: requests for a room the client is not in ignored",
               "[Rooms::envelop]: " + source(client) + " sent " + type + " for room " + logText(roomName) +
                   ", which it is not in: ignored");
        return true;
    }
    // LeaveRoom and Message are open to every member; the other three need the host and spend the
    // room-request budget.
    if(type == frontend::LeaveRoom)
        leaveRoom(client, "left");
    else if(type == frontend::Message)
        relayMessage(client, *room, *inner);
    else if(!isHost(client, *room))
        refuse(client, "[Rooms::envelop]: a host's requests from a guest ignored",
               "[Rooms::envelop]: " + logText(mSeats[client].player) + " (" + source(client) + ") sent " + type +
                   " but is not the host of room " + logText(roomName) + ": ignored");
    else if(!takeRoomRequest(client))
    {
        refuseOverBudget(client, "Rooms::envelop", type);
        // Only Reconfigure has a failure reply, so only it answers a spent budget; over-budget
        // ejections and starts are refused in the log only.
        if(type == frontend::Reconfigure)
            send(client, reconfigureFailed());
    }
    else if(type == frontend::Reconfigure)
        reconfigure(client, *room, *inner);
    else if(type == frontend::EjectPlayer)
        ejectPlayer(client, *room, *inner);
    else
        startSession(client, *room, *inner);
    return true;
}

void Rooms::disconnect(ClientId client)
{
    // Leaving first tells the room, or closes it when this client hosts it, while the client's
    // seat still exists.
    if(mSeats.count(client))
        leaveRoom(client, "dropped out of");
    const auto found = mClients.find(client);
    if(found == mClients.end())
        return;
    // An address's log entries outlive its connections (the next one may be the
    // same client back); only a client that is its own origin takes them along.
    if(found->second.origin == source(client))
    {
        const uint64_t nowMs = now();
        mRefusals.forget(source(client), nowMs);
        mDroppedMessages.forget(source(client), nowMs);
    }
    mClients.erase(found);
}

void Rooms::leaveRoom(ClientId client, const char* why)
{
    Room* room = roomOf(client);
    if(!room)
        return;
    // The seat says the client is in this room, so members holds it and index is valid in both
    // parallel vectors.
    const size_t index = static_cast<size_t>(std::find(room->members.begin(), room->members.end(), client) -
                                             room->members.begin());
    const std::string player = room->info.players[index];
    lobbyLog("Rooms::leaveRoom", logText(player) + " " + why + " room " + logText(room->info.name));
    if(isHost(client, *room))
    {
        // The host's game holds the race settings and drives the computer cars,
        // which no guest's game can take over: without it the room is a dead end.
        closeForGuests(*room, std::string("closed: its host ") + logText(player) + " " + why + " it");
        return;
    }
    // The leaver is out of members before the change is made, so it is not told of its own
    // leaving.
    removeMember(*room, index);
    tellMembers(*room, frontend::FlagLeft, player, client);
}

void Rooms::ejectPlayer(ClientId client, Room& room, const Json& inner)
{
    std::string player;
    lobbynet::getString(inner, "playerName", player);
    const auto at = std::find(room.info.players.begin(), room.info.players.end(), player);
    // Refused when the name is not in the room, or names the host's own seat: a host cannot eject
    // itself.
    if(at == room.info.players.end() || room.members[static_cast<size_t>(at - room.info.players.begin())] == client)
    {
        refuse(client, "[Rooms::ejectPlayer]: EjectPlayer refused (not a guest there)",
               "[Rooms::ejectPlayer]: the host of room " + logText(room.info.name) + " (" + source(client) +
                   ") cannot eject " + logText(player) + ": not a guest there");
        return;
    }
    const size_t index = static_cast<size_t>(at - room.info.players.begin());
    // Read before removeMember, which erases that index.
    const ClientId target = room.members[index];
    removeMember(room, index);
    Json ejected = Json::object();
    ejected["jsonClass"] = frontend::Ejected;
    ejected["flags"] = frontend::FlagIsEjected;
    // The ejected client gets Ejected directly; the remaining members get the room change.
    send(target, lobbynet::dumpJson(ejected));
    tellMembers(room, frontend::FlagIsEjected, player, target);
    lobbyLog("Rooms::ejectPlayer", logText(player) + " ejected from room " + logText(room.info.name));
}

void Rooms::reconfigure(ClientId client, Room& room, const Json& inner)
{
    uint32_t limit = 0, reserved = 0;
    const bool fits = lobbynet::getUInt32(inner, "playersLimit", limit) &&
                      lobbynet::getUInt32(inner, "playersReserved", reserved) && limit >= 1 &&
                      limit <= MaxPlayersLimit && reserved < limit &&
                      room.info.playersNumber + static_cast<uint64_t>(reserved) <= limit;
    if(!fits)
    {
        refuse(client, "[Rooms::reconfigure]: Reconfigure refused (the places do not fit)",
               "[Rooms::reconfigure]: room " + logText(room.info.name) + " (" + source(client) +
                   ") keeps its places: the new ones do not fit");
        send(client, reconfigureFailed());
        return;
    }
    room.info.playersLimit = limit;
    room.info.playersReserved = reserved;
    lobbyLog("Rooms::reconfigure",
             "room " + logText(room.info.name) + " now has " + std::to_string(limit) + " places, " +
             std::to_string(reserved) + " reserved");
    Json succ = Json::object();
    succ["jsonClass"] = frontend::ReconfigureSucc;
    succ["room"] = room.info.toJson();
    send(client, lobbynet::dumpJson(succ));
    // A flagless change naming the host, told to everyone but the host, which has ReconfigureSucc.
    tellMembers(room, 0, room.info.host, 0, client);
}

void Rooms::startSession(ClientId client, Room& room, const Json& inner)
{
    // One session per room at a time; sessionEnded clears it.
    if(room.session)
    {
        refuse(client, "[Rooms::startSession]: StartSession refused (a session runs)",
               "[Rooms::startSession]: room " + logText(room.info.name) + " has a session running: start refused");
        return;
    }
    std::string data;
    lobbynet::getString(inner, "data", data);
    std::vector<LaunchMember> members;
    // Built from the parallel vectors, so each name is paired with its own connection.
    for(size_t i = 0; i < room.members.size(); ++i)
        members.push_back(LaunchMember{room.info.players[i], room.members[i]});
    // Counted against the host's origin until the race ends, whatever becomes of the room.
    const std::string origin = clientState(client).origin;
    // take reserves one race for the origin; each failure path after it must give it back, as the
    // failed launch does.
    if(!mRacesByOrigin.take(origin, mMaxRacesPerOrigin))
    {
        refuse(client, "[Rooms::startSession]: StartSession refused (races over --max-races-per-address)",
               "[Rooms::startSession]: room " + logText(room.info.name) + " (" + source(client) +
                   ") cannot start its session: " + origin + " runs " + std::to_string(mMaxRacesPerOrigin) +
                   " races already (--max-races-per-address)");
        return;
    }
    const std::optional<SessionLauncher::Launched> launched = mLauncher.launch(room.info.name, members, room.info.host);
    if(!launched)
    {
        mRacesByOrigin.giveBack(origin);
        // The ports run out for every host at once: the first failed start in
        // full, the others (whichever address they come from) counted.
        mRefusals.note(AllHosts, "[Rooms::startSession]: StartSession refused (no session port is free)",
                       "[Rooms::startSession]: room " + logText(room.info.name) + " (" + source(client) +
                           ") cannot start its session: no session port is free",
                       now());
        return;
    }
    // The id maps back to the origin, so sessionEnded can give the race back even if the room has
    // been closed meanwhile.
    mRaceOrigins[launched->id] = origin;
    room.session = launched->id;
    lobbyLog("Rooms::startSession",
             "room " + logText(room.info.name) + " started session " + std::to_string(launched->id) + " on port " +
             std::to_string(launched->port) + " for " + std::to_string(members.size()) + " players");
    Json started = Json::object();
    started["jsonClass"] = frontend::SessionStarted;
    started["port"] = launched->port;
    started["name"] = launched->name;
    started["id"] = launched->id;
    started["data"] = data;
    // Every member, the host included, is told the port, name and id, with the host's data passed
    // on unread.
    sendToMembers(room, lobbynet::dumpJson(started));
}

void Rooms::relayMessage(ClientId client, Room& room, const Json& inner)
{
    std::string data;
    bool toSelf = false;
    if(!lobbynet::getString(inner, "data", data))
    {
        refuse(client, "[Rooms::relayMessage]: Messages without data text dropped",
               "[Rooms::relayMessage]: a message without data text from " + source(client) + " in room " +
                   logText(room.info.name) + ": dropped");
        return;
    }
    if(data.size() > MaxMessageBytes)
    {
        refuse(client, "[Rooms::relayMessage]: Messages too long dropped",
               "[Rooms::relayMessage]: a message of " + std::to_string(data.size()) + " bytes from " + source(client) +
                   " in room " + logText(room.info.name) + ": dropped");
        return;
    }
    // The seat is known to exist, since envelop found the client's room through it.
    const std::string& player = mSeats[client].player;
    Client& sender = clientState(client);
    // Each connection has its own Message bucket, apart from the origin's room-request budget.
    if(!sender.messages.take(now()))
    {
        mDroppedMessages.note(sender.origin,
                              "[Rooms::relayMessage]: Messages over the budget of " +
                                  std::to_string(MessagesPerSecond) + " a second dropped",
                              "[Rooms::relayMessage]: " + logText(player) + " (" + source(client) +
                                  ") sends more than " + std::to_string(MessagesPerSecond) +
                                  " Messages a second (bursts of " + std::to_string(MessageBurst) +
                                  "): the rest are dropped, counted here once a second",
                              now());
        return;
    }
    lobbynet::getBool(inner, "toSelf", toSelf);
    Json message = Json::object();
    message["jsonClass"] = frontend::Message;
    // The connection's own name, whatever the client wrote: nobody speaks for another.
    message["sender"] = player;
    message["data"] = data;
    // Without toSelf the sender is left out; the relayed-from client is recorded either way.
    sendToMembers(room, lobbynet::dumpJson(message), toSelf ? std::nullopt : std::optional<ClientId>(client), client);
}

Rooms::Room* Rooms::roomOf(ClientId client)
{
    const auto seat = mSeats.find(client);
    if(seat == mSeats.end())
        return nullptr;
    const auto room = mRooms.find(seat->second.room);
    // A seat that names a room no longer present counts as no room.
    return room == mRooms.end() ? nullptr : &room->second;
}

bool Rooms::isHost(ClientId client, const Room& room) const
{
    const auto seat = mSeats.find(client);
    // The host is recognised by player name in that room; names are unique in a room, since
    // joinRoom refuses a taken name.
    return seat != mSeats.end() && seat->second.room == room.info.name && seat->second.player == room.info.host;
}

void Rooms::removeMember(Room& room, size_t index)
{
    mSeats.erase(room.members[index]);
    // Both vectors lose the same index, so they stay aligned, and playersNumber follows their
    // size.
    room.members.erase(room.members.begin() + static_cast<std::ptrdiff_t>(index));
    room.info.players.erase(room.info.players.begin() + static_cast<std::ptrdiff_t>(index));
    room.info.playersNumber = static_cast<uint32_t>(room.info.players.size());
}

// Takes the name by value: callers pass room.info.name, which lives in the entry being erased, so
// a reference would dangle during the erase.
void Rooms::removeRoom(std::string name)
{
    mRooms.erase(name);
}

void Rooms::sessionEnded(uint32_t sessionId)
{
    const auto race = mRaceOrigins.find(sessionId);
    if(race != mRaceOrigins.end())
    {
        // Gives back the one race the start reserved; an id without a record gives nothing back.
        mRacesByOrigin.giveBack(race->second);
        mRaceOrigins.erase(race);
    }
    for(auto& entry : mRooms)
    {
        // Scans every room, because the map is keyed by name; a room closed since the start has no
        // entry to clear.
        if(entry.second.session == sessionId)
        {
            entry.second.session.reset();
            lobbyLog("Rooms::sessionEnded", "room " + logText(entry.first) + " may start a session again");
        }
    }
}

std::string Rooms::roomList(size_t maxBytes) const
{
    std::string list = "[";
    for(const auto& entry : mRooms)
    {
        const std::string room = lobbynet::dumpJson(entry.second.info.toJson());
        // Whole rooms only, and room left for the separator and the closing bracket.
        if(list.size() + room.size() + 2 > maxBytes)
            break;
        // A comma goes before every room but the first, when the list is more than its opening
        // bracket.
        if(list.size() > 1)
            list += ',';
        list += room;
    }
    return list + "]";
}

std::vector<Rooms::Outgoing> Rooms::takeOutgoing()
{
    std::vector<Outgoing> out;
    // Swapping hands the caller everything queued so far and leaves mOutgoing empty for the next
    // request.
    out.swap(mOutgoing);
    return out;
}

void Rooms::send(ClientId to, std::string text, ClientId relayedFrom)
{
    // Plain text with no RoomChange attached.
    mOutgoing.push_back(Outgoing{to, std::move(text), relayedFrom, nullptr});
}

void Rooms::sendToMembers(const Room& room, const std::string& text, std::optional<ClientId> except,
                          ClientId relayedFrom)
{
    for(ClientId member : room.members)
    {
        if(member != except)
            send(member, text, relayedFrom);
    }
}

void Rooms::tellMembers(const Room& room, uint8_t flags, const std::string& player, ClientId playerClient,
                        std::optional<ClientId> except)
{
    const auto change = std::make_shared<const RoomChange>(room.info, flags, player, playerClient);
    for(ClientId member : room.members)
    {
        if(member != except)
            mOutgoing.push_back(Outgoing{member, {}, 0, change});
    }
}
