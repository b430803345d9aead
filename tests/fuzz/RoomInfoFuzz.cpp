// A room description as the lobby server sends it: the input is the text of one
// room object, read into a description that already holds a room. A refused
// object must leave that room as it was; an accepted one must come back the same
// through the text kw-lobby writes.
#include "FuzzTarget.h"

#include "net/lobbynet/RoomFixtures.h"

#include <cstdlib>

namespace
{
    bool same(const lobbynet::RoomInfo& a, const lobbynet::RoomInfo& b)
    {
        return a.name == b.name && a.host == b.host && a.description == b.description &&
               a.playersLimit == b.playersLimit && a.playersNumber == b.playersNumber &&
               a.playersReserved == b.playersReserved && a.userParam == b.userParam && a.players == b.players;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const lobbynet::RoomInfo before = makeRoom("held", "ann", {"ann", "bob"}, 1);
    lobbynet::RoomInfo room = before;
    if(!room.deserialize(std::string(reinterpret_cast<const char*>(data), size)))
    {
        if(!same(room, before))
            std::abort();
        return 0;
    }
    // Without a "players" list the count stands alone, and the written form,
    // which always lists the players, would not match it.
    if(room.players.size() != room.playersNumber)
        return 0;
    lobbynet::RoomInfo again = before;
    if(!again.deserialize(lobbynet::dumpJson(room.toJson())) || !same(again, room))
        std::abort();
    return 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    return {
        R"({"name":"room","host":"ann","description":"a room","playersLimit":12,"playersNumber":2,)"
        R"("playersReserved":3,"userParam":"","players":["ann","bob"]})",
        R"({"name":"r","host":"h","description":"","playersLimit":4.7,"playersNumber":3,"playersReserved":0,"userParam":"x"})",
        R"({"name":"[b]o{b}","host":"h","description":"\u00e9t\u00e9","playersLimit":1,"playersNumber":0,)"
        R"("playersReserved":0,"userParam":"","players":[],"extra":{"a":[1,2]}})",
    };
}
