// One race session of kw-lobby: the session host on one UDP port, made by the
// lobby when a room's host starts the session and dropped when its last player
// is gone. It knows the room's members and the address of each member's lobby
// connection, takes a member's Ready only from that address, binds the member to
// the port of its first Ready, relays every player's state to all at a fixed
// tick and answers clock and reliable requests. Runs on the lobby's event loop
// (one thread, no locks).
#pragma once

#include <asio/io_context.hpp>
#include <asio/ip/address.hpp>
#include <asio/ip/udp.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A member of the room at the session's start, and where its lobby connection comes from.
struct SessionMember
{
    std::string name;
    asio::ip::address address;
};

// The bad network kw-lobby can play for tests: applied to every session datagram
// it sends and receives. All zero: off.
struct NetEmOptions
{
    double loss = 0.0;       // probability of dropping each datagram
    unsigned delayMs = 0;    // each datagram is held this long ...
    unsigned jitterMs = 0;   // ... plus a uniform 0..jitterMs
    uint64_t seed = 0;       // of the random choices, so a run can be repeated
};

class SessionHost
{
public:
    // Called once the session has ended by itself (its last player gone, or no
    // member joined within 30 s), posted to the event loop after the host has
    // stopped, so the handler may destroy it.
    using EndedHandler = std::function<void(uint32_t sessionId)>;

    // socket: bound to the session's port. hostPlayer: the room's host, whose
    // updates carry the shared data.
    SessionHost(asio::io_context& io, asio::ip::udp::socket socket, uint32_t sessionId, std::string sessionName,
                std::vector<SessionMember> members, std::string hostPlayer, const NetEmOptions& netem,
                EndedHandler onEnded);
    ~SessionHost();
    SessionHost(const SessionHost&) = delete;
    SessionHost& operator=(const SessionHost&) = delete;

    // Starts receiving; the 30 s wait for a first member runs from here.
    void start();
    // Closes the socket and cancels every timer; the ended handler is not called.
    void stop();

    uint16_t port() const;
    uint32_t id() const;
    const std::string& name() const;

private:
    struct State;
    std::unique_ptr<State> mState;
};
