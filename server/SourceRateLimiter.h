// How often one source address may be answered: at most a few times in a sliding
// window, an IPv6 /64 counted as one address (addressKey). kw-lobby keeps the
// room list from making it an amplifier for a forged source. Memory grows with
// the sources seen in one window and is capped; a check is a hash look-up.
#pragma once

#include <asio/ip/address.hpp>

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>
#include <unordered_map>

class SourceRateLimiter
{
public:
    using Clock = std::chrono::steady_clock;

    // maxSources: sources remembered at once; past that, a new source is refused
    // until old ones age out, so a flood of forged sources cannot eat the memory.
    SourceRateLimiter(size_t perWindow, Clock::duration window, size_t maxSources = 65536);

    // True, and the answer counted, when source (its /64 for IPv6) has had fewer
    // than perWindow answers in the window before now.
    bool allow(const asio::ip::address& source, Clock::time_point now);

private:
    void forgetOld(Clock::time_point now);

    size_t mPerWindow;
    Clock::duration mWindow;
    size_t mMaxSources;
    std::unordered_map<std::string, std::deque<Clock::time_point>> mAnswers;   // by addressKey, newest last
    Clock::time_point mLastSweep{};
};
