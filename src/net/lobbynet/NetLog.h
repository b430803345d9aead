// Where the network clients write the few lines of their own (a broken stream,
// a datagram from a stranger, a value refused). The game points it at its engine
// log; kw-lobby and tools leave it on standard error. One sink for the process,
// set once at start-up, before any client exists.
#pragma once

#include <functional>
#include <string>

namespace lobbynet
{
    using NetLogSink = std::function<void(const std::string& line, bool critical)>;

    void setNetLogSink(NetLogSink sink);
    // Critical lines get the "[CRITICAL]: " prefix from the sink, as every error line of the game does.
    void netLog(const std::string& line, bool critical = false);
}
