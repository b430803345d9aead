// One lobby connection's incoming bytes: cut into whole JSON values of at most
// 64 KiB and handed to the room rules as requests, however the stream splits or
// joins them. Each connection of kw-lobby's server has one, and the stream fuzz
// target drives it without a socket. Each byte is scanned once.
#pragma once

#include "Rooms.h"

#include "net/lobbynet/JsonFramer.h"

#include <cstddef>

class ClientStream
{
public:
    // The most one value may hold while it is still coming.
    static constexpr size_t MaxValueBytes = 64 * 1024;

    ClientStream(Rooms& rooms, ClientId client);

    // Hands every whole request in the bytes so far to the rules. False once the
    // stream has shown it is none of our clients' (a value past the cap still
    // unfinished, bytes that are not a JSON object, a request the lobby does not
    // know): refusal() says why, the connection should end, and later bytes are ignored.
    bool feed(const char* data, size_t size);
    // Why the stream was refused; empty while it is not. The server logs it,
    // counted per address, so that reconnecting to send junk again does not
    // grow the log line by line.
    const std::string& refusal() const { return mRefusal; }

private:
    bool refuse(const std::string& why);

    Rooms& mRooms;
    ClientId mClient;
    lobbynet::JsonFramer mFramer{MaxValueBytes};
    std::string mRefusal;
};
