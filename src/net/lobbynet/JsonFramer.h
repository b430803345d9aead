// Cuts a TCP byte stream into whole top-level JSON values, so that two messages
// arriving in one read are both seen and one message split over several reads
// waits for its rest. Used by the lobby client on what the server sends and by
// kw-lobby on what each client sends.
//
// It only finds where a value ends (nesting of {} and [] outside strings, with
// backslash escapes); parsing the value is the caller's. A value that does not
// start with { or [ (a bare word, a number) runs to the next blank or bracket,
// and one at the end of the buffered bytes counts as whole: no peer of ours
// sends such values, and the caller refuses them when it parses. Each byte is
// scanned once, however many reads a value comes in.
#pragma once

#include <cstddef>
#include <string>

namespace lobbynet
{
    class JsonFramer
    {
    public:
        enum class Result
        {
            Value,      // a whole value was taken out
            NeedMore,   // nothing whole yet (or nothing at all)
            Overflow    // the unfinished value outgrew the cap: the buffer was dropped
        };

        // maxValueBytes: the most one unfinished value may hold before the stream
        // is given up as broken.
        explicit JsonFramer(size_t maxValueBytes);

        void append(const char* data, size_t size);
        void append(const std::string& bytes) { append(bytes.data(), bytes.size()); }

        // Takes the next whole value out of the buffer into value (without the
        // blanks around it). On Overflow everything buffered is dropped and the
        // framer starts afresh with the bytes that come next.
        Result next(std::string& value);

        // Nothing but blanks buffered.
        bool empty() const;
        size_t bufferedBytes() const { return mBuffer.size() - mStart; }
        void clear();

    private:
        void compact();

        size_t mMaxValueBytes;
        std::string mBuffer;
        size_t mStart = 0;       // first byte not yet handed out
        size_t mScan = 0;        // first byte not yet scanned (of the value at mStart)
        bool mInValue = false;   // mStart is the first byte of a value being scanned
        bool mBare = false;      // that value is a bare word rather than an object or array
        int mDepth = 0;
        bool mInString = false;
        bool mEscape = false;
    };
}
