// One datagram from the session host, read as a race session's start-up and
// receive read it: whatever the bytes, the reader gives a kind, never more than
// 64 players, and only names a player could have typed.
#include "FuzzTarget.h"

#include "net/lobbynet/SessionDatagram.h"
#include "state/PlayerNames.h"
#include "support/SessionSamples.h"

namespace
{
    bool typeable(const std::string& name)
    {
        for(char c : name)
        {
            if(!isPlayerNameCharacter(c))
                return false;
        }
        return true;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Kind = lobbynet::SessionDatagram::Kind;
    const lobbynet::SessionDatagram datagram =
        lobbynet::SessionDatagram::read(std::string(reinterpret_cast<const char*>(data), size));
    if(datagram.players.size() > lobbynet::SessionDatagram::MaxPlayerRecords)
        __builtin_trap();
    if(datagram.kind == Kind::Refused && datagram.refusal.empty())
        __builtin_trap();
    for(const auto& player : datagram.players)
    {
        if(player.first.empty() || !typeable(player.first))
            __builtin_trap();
    }
    if(!typeable(datagram.playerName) || !typeable(datagram.sender))
        __builtin_trap();
    return datagram.kind == Kind::SessionState ? 1 : 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    std::vector<std::string> seeds = sessionsamples::hostDatagrams();
    seeds.push_back("SUCC");
    return seeds;
}
