/*
 * Cuts a buffered stream into whole top-level JSON values, one per call to next, and keeps the
 * scan state (mScan, mDepth, mInString, mEscape) between calls, so a value split across reads
 * resumes where the last call stopped. mStart marks the first byte not yet handed out. append adds
 * bytes, and the caller then calls next until it gets NeedMore.
 */
#include "net/lobbynet/JsonFramer.h"

namespace lobbynet
{
    namespace
    {
        bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
        // A bare word stops at a blank, an opening bracket or a quote. A closing bracket or a
        // comma stays part of it.
        bool endsBareWord(char c) { return isBlank(c) || c == '{' || c == '[' || c == '"'; }
    }

    JsonFramer::JsonFramer(size_t maxValueBytes) : mMaxValueBytes(maxValueBytes) {}

    void JsonFramer::append(const char* data, size_t size)
    {
        // Compaction runs before the new bytes land, so the half-of-buffer test counts only old
        // bytes.
        compact();
        mBuffer.append(data, size);
    }

    bool JsonFramer::empty() const
    {
        for(size_t i = mStart; i < mBuffer.size(); ++i)
        {
            if(!isBlank(mBuffer[i]))
                return false;
        }
        return true;
    }

    void JsonFramer::clear()
    {
        mBuffer.clear();
        mStart = mScan = 0;
        mInValue = mBare = mInString = mEscape = false;
        mDepth = 0;
    }

    void JsonFramer::compact()
    {
        // Handed-out bytes are dropped once they are most of the buffer, so a busy
        // stream neither grows without end nor moves its bytes on every read.
        if(mStart > 0 && mStart * 2 >= mBuffer.size())
        {
            // mScan moves by the same amount, so a partly scanned value resumes at the same byte.
            // Example: mStart 60 of 100 erases 60 bytes, leaving mStart 0; mStart 40 of 100 erases
            // nothing.
            mBuffer.erase(0, mStart);
            mScan -= mStart;
            mStart = 0;
        }
    }

    JsonFramer::Result JsonFramer::next(std::string& value)
    {
        // A new value starts here: leading blanks are skipped and the nesting state is reset, so
        // nothing left over from the last value carries into this one.
        if(!mInValue)
        {
            while(mStart < mBuffer.size() && isBlank(mBuffer[mStart]))
                ++mStart;
            if(mStart == mBuffer.size())
                return Result::NeedMore;
            mInValue = true;
            mScan = mStart;
            mDepth = 0;
            mInString = mEscape = false;
            const char first = mBuffer[mStart];
            mBare = first != '{' && first != '[' && first != '"';
        }

        size_t end = std::string::npos;   // one past the value's last byte
        if(mBare)
        {
            if(mScan == mStart)
                ++mScan;   // a bare word is at least its first byte, even a lone bracket closer
            while(mScan < mBuffer.size() && !endsBareWord(mBuffer[mScan]))
                ++mScan;
            end = mScan;   // at a terminator or at the end of what is buffered
        }
        else
        {
            for(; mScan < mBuffer.size(); ++mScan)
            {
                const char c = mBuffer[mScan];
                if(mInString)
                {
                    if(mEscape)
                        mEscape = false;
                    else if(c == '\\')
                        mEscape = true;
                    else if(c == '"')
                    {
                        mInString = false;
                        if(mDepth == 0)   // a top-level string ends here
                        {
                            // The end is one past the closing quote.
                            end = ++mScan;
                            break;
                        }
                    }
                }
                else if(c == '"')
                    mInString = true;
                else if(c == '{' || c == '[')
                    ++mDepth;
                else if(c == '}' || c == ']')
                {
                    // Both bracket kinds share one count and are not matched against each other,
                    // so "{]" counts as closed.
                    if(--mDepth == 0)
                    {
                        end = ++mScan;
                        break;
                    }
                }
            }
        }

        if(end == std::string::npos)
        {
            // The measure is everything from mStart on, and all of it is the unfinished value.
            // clear drops it, and scanning restarts on the next append.
            if(mBuffer.size() - mStart > mMaxValueBytes)
            {
                clear();
                return Result::Overflow;
            }
            return Result::NeedMore;
        }
        // The value is whole but too large: only it is skipped, and the bytes after it stay
        // buffered. Example: with a cap of 100, a complete 150-byte value gives Overflow, and the
        // next call reads on from byte 150.
        if(end - mStart > mMaxValueBytes)
        {
            mStart = end;
            mInValue = false;
            compact();
            return Result::Overflow;
        }
        value.assign(mBuffer, mStart, end - mStart);
        mStart = end;
        mInValue = false;
        return Result::Value;
    }
}
