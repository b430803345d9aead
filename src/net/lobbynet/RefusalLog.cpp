#include "net/lobbynet/RefusalLog.h"

#include <algorithm>

namespace lobbynet
{
    namespace
    {
        const char* const OtherSources = "other sources";
    }

    RefusalLog::RefusalLog(Sink sink, uint64_t periodMs, size_t maxEntries, Repeat repeat)
        : mSink(std::move(sink)), mPeriodMs(periodMs ? periodMs : 1), mRepeat(repeat),
          mMaxEntries(maxEntries ? maxEntries : 1)
    {
    }

    void RefusalLog::note(const std::string& source, const std::string& kind, const std::string& line, uint64_t nowMs)
    {
        Key key(source, kind);
        auto found = mEntries.find(key);
        if(found == mEntries.end())
        {
            if(mEntries.size() >= mMaxEntries)
                forgetQuiet(nowMs);
            if(mEntries.size() >= mMaxEntries)
            {
                // Full of sources still talking: count this one with the other
                // newcomers, whose first line has been written already.
                key.first = OtherSources;
                found = mEntries.find(key);
                if(found == mEntries.end())
                {
                    found = mEntries.emplace(key, Entry{0, nowMs}).first;
                    mSink(kind + " from " + OtherSources + " (too many sources to name each)");
                    return;
                }
            }
            else
            {
                mEntries.emplace(key, Entry{0, nowMs});
                mSink(line);
                return;
            }
        }
        Entry& entry = found->second;
        if(entry.count++ == 0)
            ++mPending;
        if(mRepeat == Repeat::Lines && found->first.first != OtherSources)
            entry.held = line;
        if(nowMs - entry.lastReport >= mPeriodMs)
            report(found->first, entry, nowMs);
    }

    void RefusalLog::flush(uint64_t nowMs)
    {
        if(mPending == 0 || nowMs - mLastFlush < mPeriodMs / 10)
            return;
        mLastFlush = nowMs;
        for(auto& [key, entry] : mEntries)
            if(entry.count > 0 && nowMs - entry.lastReport >= mPeriodMs)
                report(key, entry, nowMs);
    }

    void RefusalLog::forget(const std::string& source, uint64_t nowMs)
    {
        for(auto it = mEntries.lower_bound(Key(source, std::string())); it != mEntries.end() && it->first.first == source;)
        {
            if(it->second.count > 0)
                report(it->first, it->second, nowMs);
            it = mEntries.erase(it);
        }
    }

    void RefusalLog::report(const Key& key, Entry& entry, uint64_t nowMs)
    {
        // To the nearest second: a count written each second from a timer that
        // runs a few milliseconds late still says "1 s".
        const uint64_t seconds = std::max<uint64_t>(1, (nowMs - entry.lastReport + 500) / 1000);
        if(!entry.held.empty())
            // The last line held back, and how many went unwritten before it.
            mSink(entry.count == 1 ? entry.held
                                   : entry.held + " (" + std::to_string(entry.count - 1) + " more of this kind from " +
                                         key.first + " not logged before it)");
        else
            mSink(key.second + " from " + key.first + ": " + std::to_string(entry.count) + " more in the last " +
                  std::to_string(seconds) + " s");
        entry.held.clear();
        entry.count = 0;
        entry.lastReport = nowMs;
        --mPending;
    }

    void RefusalLog::forgetQuiet(uint64_t nowMs)
    {
        // Entries silent for ten periods have nothing left to say; a source that
        // comes back after that is written in full once more, which is still at
        // most one line per ten periods.
        for(auto it = mEntries.begin(); it != mEntries.end();)
        {
            if(it->second.count == 0 && nowMs - it->second.lastReport >= 10 * mPeriodMs)
                it = mEntries.erase(it);
            else
                ++it;
        }
    }
}
