/*
 * Wraps an engine data stream as a bounded, seekable byte stream. The constructor fixes the file's
 * base and length, seekg only moves a logical position, and read seeks the engine stream only when
 * needed, stops at the file's end and zero-fills what it cannot deliver.
 */
#include "media/VideoInputStream.h"

#include <algorithm>
#include <cstring>

VideoInputStream::VideoInputStream(Ogre::DataStreamPtr stream, uint64_t size)
    : mStream(std::move(stream))
{
    if(!mStream)
    {
        mState = false;
        return;
    }
    mBase = mStream->tell();
    // A stream already past its end gives a length of 0 instead of an unsigned underflow.
    const uint64_t available = mStream->size() > mBase ? mStream->size() - mBase : 0;
    mSize = size == 0 ? available : std::min<uint64_t>(size, available);
}

VideoInputStream::~VideoInputStream()
{
    close();
}

VideoInputStream& VideoInputStream::read(unsigned char* buffer, unsigned long long count)
{
    uint64_t got = 0;
    if(mStream && mPosition < mSize)
    {
        const uint64_t wanted = std::min<uint64_t>(count, mSize - mPosition);
        // The engine stream is moved only after a seekg has made the two positions differ; reads
        // that follow one another need no seek.
        if(mStreamPosition != mPosition)
            mStream->seek(static_cast<size_t>(mBase + mPosition));
        got = mStream->read(buffer, static_cast<size_t>(wanted));
        mPosition += got;
        mStreamPosition = mPosition;
    }
    if(got < count)
    {
        // Zeroing the rest of the buffer keeps stale bytes from reaching the reader past the
        // file's end.
        std::memset(buffer + got, 0, static_cast<size_t>(count - got));
        mState = false;
    }
    return *this;
}

VideoInputStream& VideoInputStream::seekg(unsigned long long position)
{
    mPosition = position;
    return *this;
}

void VideoInputStream::close()
{
    mState = false;
    if(mStream)
        mStream->close();
    // A closed engine stream cannot be read again: later reads deliver nothing.
    mStream.reset();
}
