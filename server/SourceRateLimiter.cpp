/*
 * A per-source sliding-window limit. For each address key, allow keeps the times of answers given
 * within the last window and refuses once perWindow of them are there. forgetOld, called from
 * allow at most once a window, erases sources with no answer left in the window.
 */
#include "SourceRateLimiter.h"

#include "AddressKey.h"

SourceRateLimiter::SourceRateLimiter(size_t perWindow, Clock::duration window, size_t maxSources)
    : mPerWindow(perWindow), mWindow(window), mMaxSources(maxSources)
{
}

bool SourceRateLimiter::allow(const asio::ip::address& source, Clock::time_point now)
{
    // A sweep at most once a window keeps the cost per datagram constant.
    if(now - mLastSweep >= mWindow)
    {
        forgetOld(now);
        mLastSweep = now;
    }
    const std::string key = addressKey(source);
    auto found = mAnswers.find(key);
    if(found == mAnswers.end())
    {
        // When the map is full, a new source is refused without being remembered, while sources
        // already known still pass.
        if(mAnswers.size() >= mMaxSources)
            return false;
        found = mAnswers.emplace(key, std::deque<Clock::time_point>()).first;
    }
    std::deque<Clock::time_point>& times = found->second;
    while(!times.empty() && now - times.front() >= mWindow)
        times.pop_front();
    if(times.size() >= mPerWindow)
        return false;
    times.push_back(now);
    return true;
}

void SourceRateLimiter::forgetOld(Clock::time_point now)
{
    for(auto it = mAnswers.begin(); it != mAnswers.end();)
    {
        if(it->second.empty() || now - it->second.back() >= mWindow)
            it = mAnswers.erase(it);
        else
            ++it;
    }
}
