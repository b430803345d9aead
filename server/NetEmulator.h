// The bad network kw-lobby can play for tests (--loss, --delay, --jitter,
// --seed): decides for each session datagram whether it is lost and how long it
// is held, and keeps the held ones until their time. No sockets and no timers:
// SessionHost hands it datagrams with its clock and asks what is due; tests drive
// it with theirs. Seeded, so the same run drops and delays the same datagrams.
#pragma once

#include "SessionHost.h"

#include <asio/ip/udp.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <queue>
#include <random>
#include <string>
#include <vector>

class NetEmulator
{
public:
    struct Datagram
    {
        asio::ip::udp::endpoint peer;   // where it comes from (inbound) or goes to
        std::shared_ptr<const std::string> bytes;
        bool inbound = false;
        // The local address it came to (inbound) or leaves from (unspecified: the system's choice).
        asio::ip::address local = asio::ip::address();
    };

    // More held datagrams than this are lost, so a flood cannot grow the queue without bound.
    static constexpr size_t MaxHeld = 8192;

    explicit NetEmulator(const NetEmOptions& options);

    // False when every option is off: the host then passes datagrams straight through.
    bool active() const;

    // Takes one datagram at nowMs: false when it is lost; otherwise it is held
    // until nowMs + delay + a uniform 0..jitter (due at once when both are 0).
    bool admit(Datagram datagram, uint64_t nowMs);
    // When the earliest held datagram is due; nothing when none is held.
    std::optional<uint64_t> nextDueMs() const;
    // Takes out the held datagrams due at nowMs, earliest first (equal times in
    // the order they were admitted).
    std::vector<Datagram> release(uint64_t nowMs);
    size_t held() const { return mHeld.size(); }

private:
    struct Held
    {
        uint64_t dueMs;
        uint64_t order;
        Datagram datagram;
    };
    struct Later
    {
        bool operator()(const Held& a, const Held& b) const
        {
            return a.dueMs != b.dueMs ? a.dueMs > b.dueMs : a.order > b.order;
        }
    };

    double mLoss;
    unsigned mDelayMs;
    unsigned mJitterMs;
    std::mt19937_64 mRandom;
    std::priority_queue<Held, std::vector<Held>, Later> mHeld;
    uint64_t mNextOrder = 0;
};
