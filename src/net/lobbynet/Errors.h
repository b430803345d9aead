// The one family of errors the lobby and session clients throw. Callers catch it
// as a whole (as RuntimeError or std::runtime_error); no caller treats a subclass
// on its own. Every text begins with the class and the operation that failed in
// square brackets ("Lobby[createRoom]: playerName can't be empty!").
#pragma once

#include <stdexcept>
#include <string>

namespace lobbynet
{
    // A datagram too large to send, a session start-up that fails, an unknown datagram.
    class RuntimeError : public std::runtime_error
    {
    public:
        explicit RuntimeError(const std::string& text) : std::runtime_error(text) {}
    };

    // The lobby connection cannot be made.
    class NetworkError : public RuntimeError
    {
    public:
        explicit NetworkError(const std::string& text) : RuntimeError(text) {}
    };

    // A bad argument, an operation in the wrong state, a bad greeting, an unknown
    // lobby message, a UDP socket that cannot be opened.
    class ProtocolError : public RuntimeError
    {
    public:
        explicit ProtocolError(const std::string& text) : RuntimeError(text) {}
    };

    // The room list cannot be requested or does not arrive.
    class ServerError : public RuntimeError
    {
    public:
        explicit ServerError(const std::string& text) : RuntimeError(text) {}
    };
}
