// One reliable request of a race session waiting for the host's acknowledgement:
// Session keeps at most 32 of them, oldest first, and sends each again, byte for
// byte, every 1,000 ms until its number is acknowledged.
#pragma once

#include <string>

namespace lobbynet
{
    struct MsgInfo
    {
        unsigned int seqIdx = 0;
        // Synchronized time of the last sending.
        unsigned long long sendTime = 0;
        // The whole envelope as first written.
        std::string data;
    };
}
