// What the room rules need of the sessions: one started for a room's members, or
// nothing when no session port is free. kw-lobby's server binds the port and runs
// the session host; the rules' tests and the fuzz target hand out made-up ones.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Who the lobby knows a connection by.
using ClientId = uint64_t;

// A room member at the session's start: the name it joined with and its connection.
struct LaunchMember
{
    std::string name;
    ClientId client = 0;
};

class SessionLauncher
{
public:
    struct Launched
    {
        uint16_t port = 0;
        std::string name;
        uint32_t id = 0;
    };

    virtual ~SessionLauncher() = default;
    // members in the room's order; hostPlayer is the room's host. Nothing when the
    // session cannot run (no free port): the caller refuses the start.
    virtual std::optional<Launched> launch(const std::string& roomName, const std::vector<LaunchMember>& members,
                                           const std::string& hostPlayer) = 0;
};
