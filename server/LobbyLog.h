// kw-lobby's own log lines, "[Class::method]: " and the text, through the one
// sink of the network code (net/lobbynet/NetLog.h): standard error in kw-lobby,
// a test's recorder in the tests. For the server's classes; no state of its own.
#pragma once

#include "net/lobbynet/NetLog.h"

#include <string>

// where: "Class::method".
inline void lobbyLog(const char* where, const std::string& line, bool critical = false)
{
    lobbynet::netLog(std::string("[") + where + "]: " + line, critical);
}
