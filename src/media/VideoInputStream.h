// A small seekable byte stream over one video file inside an engine data stream,
// for the AVI reader. Positions count from the file's first byte, and reads
// stop at the file's last one: a stream out of a packed archive runs on into
// the archive's next files, which are not part of the video.
#pragma once

#include <OgreDataStream.h>

#include <cstdint>

class VideoInputStream
{
public:
    // The engine stream stands at the file's first byte; the file is `size`
    // bytes long (0: it runs to the stream's end).
    explicit VideoInputStream(Ogre::DataStreamPtr stream, uint64_t size = 0);
    ~VideoInputStream();
    VideoInputStream(const VideoInputStream&) = delete;
    VideoInputStream& operator=(const VideoInputStream&) = delete;

    // Reads up to count bytes; a short read (the file's end) zeroes the rest of
    // the buffer and turns the state false.
    VideoInputStream& read(unsigned char* buffer, unsigned long long count);
    // Any position; reading beyond the file's end delivers nothing.
    VideoInputStream& seekg(unsigned long long position);
    unsigned long long tellg() const { return mPosition; }
    unsigned long long size() const { return mSize; }

    // False after close() and after a short read. Reads and seeks go on working.
    explicit operator bool() const { return mState; }
    void close();

private:
    Ogre::DataStreamPtr mStream;
    bool mState = true;
    uint64_t mBase = 0;          // the file's first byte in the engine stream
    uint64_t mSize = 0;
    uint64_t mPosition = 0;      // where the next read starts, in the file
    uint64_t mStreamPosition = 0;  // where the engine stream stands, in the file
};
