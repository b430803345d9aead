// kw-lobby's command line: where the lobby listens, which ports its sessions
// take, how many connections and races it holds, and the bad network it may play
// for tests.
// Read once by main; a bad option is one line of error and the program stops.
#pragma once

#include "Rooms.h"
#include "SessionHost.h"

#include "net/lobbynet/Protocol.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct LobbyOptions
{
    uint16_t port = lobbynet::frontend::DefaultPort;   // TCP and UDP; 0: a free one the system picks
    std::string bind = "127.0.0.1";
    uint16_t sessionFirst = 8801;      // session ports, both ends included; 0-0: the system picks each
    uint16_t sessionLast = 8899;
    size_t maxClients = 1000;
    size_t maxPerAddress = 16;         // open lobby connections from one IP address
    size_t maxRacesPerAddress = Rooms::DefaultRacesPerOrigin;   // running races hosts of one IP address started
    NetEmOptions netem;
    bool help = false;                 // --help: print the usage and stop

    // The options of args (the program name left out), or nothing with a one-line
    // error naming the option that is unknown, lacks its value or has a bad one.
    static std::optional<LobbyOptions> parse(const std::vector<std::string>& args, std::string& error);
    static std::string usage();
};
