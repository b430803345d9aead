// Log lines for input a peer controls and we refuse or drop: the first of each
// kind from each source is written in full, later ones are only counted and
// written as one count line at most every period. The game's network client and
// kw-lobby use it so that nothing one peer sends makes their logs grow without
// bound. With Repeat::Lines it keeps a log of what peers say instead: at most
// one line of each kind from each source every period, in full; of the lines
// held back within a period the last is written when the period is up (the
// state a peer's burst left), with the count of those not written before it. Memory is capped: past maxEntries the counts of new sources are kept
// together under "other sources". Time is passed in (milliseconds, never going
// back), so tests drive it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace lobbynet
{
    class RefusalLog
    {
    public:
        using Sink = std::function<void(const std::string& line)>;
        // What a note past its period writes: a count line (refusals, whose
        // first line said all), or its own line with the count before it.
        enum class Repeat
        {
            Counts,
            Lines
        };

        explicit RefusalLog(Sink sink, uint64_t periodMs = 10000, size_t maxEntries = 1024,
                            Repeat repeat = Repeat::Counts);

        // One refusal of kind from source at nowMs. line is what to write when it
        // is the first of its kind from that source; kind and source name it in
        // the count lines ("<kind> from <source>: N more in the last S s").
        void note(const std::string& source, const std::string& kind, const std::string& line, uint64_t nowMs);

        // Writes the counts whose period has passed, so that counts come out even
        // after the refusals stop. Cheap when nothing waits; call it from a poll.
        void flush(uint64_t nowMs);

        // The source is gone (a closed connection, a player who left): its counts
        // are written now and it is forgotten, so a new source of the same name
        // is logged in full again.
        void forget(const std::string& source, uint64_t nowMs);

        size_t entries() const { return mEntries.size(); }

    private:
        struct Entry
        {
            uint64_t count = 0;        // refusals (or lines) not yet reported
            uint64_t lastReport = 0;   // the first line or the last count line
            std::string held;          // Repeat::Lines: the last line held back
        };
        using Key = std::pair<std::string, std::string>;   // source, kind

        void report(const Key& key, Entry& entry, uint64_t nowMs);
        void forgetQuiet(uint64_t nowMs);

        Sink mSink;
        uint64_t mPeriodMs;
        Repeat mRepeat;
        size_t mMaxEntries;
        std::map<Key, Entry> mEntries;
        uint64_t mPending = 0;   // entries with a count to report
        uint64_t mLastFlush = 0;
    };
}
