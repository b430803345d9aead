/*
 * Holds a whole file's bytes in memory, taken from an archive entry, a stream or a string, and
 * reads them in order. The little-endian number reads, skip and seek share one position and a
 * failure flag. Once a read or skip fails, every later one fails too. readLine splits text, and
 * createStream hands out a copy as an engine stream.
 */
#include "state/FileView.h"

#include "state/GameLog.h"
#include "state/PFLoader.h"

#include <OgreLogManager.h>

#include <cstring>

FileView::FileView(const PFLoader& archive, const std::string& folder, const std::string& fileName)
    : mName(fileName)
{
    Ogre::DataStreamPtr stream = archive.getFile(folder, fileName);
    if(!stream || !stream->isReadable())
        return;

    // The size comes from the entry table: check it against what the archive
    // really holds before anything is allocated.
    const size_t size = archive.getFileSize(folder, fileName);
    const size_t offset = stream->tell();
    const size_t archiveSize = stream->size();
    // Written as a subtraction so offset + size cannot overflow: an archive of 100 bytes with the
    // entry at 90 allows at most 10 bytes, so a size of 20 is refused.
    if(offset > archiveSize || size > archiveSize - offset)
    {
        logCritical("FileView::FileView", folder + "/" + fileName + " lies beyond the end of " +
            archive.getFileName());
        stream->close();
        return;
    }
    mBytes.resize(size);
    const size_t got = size ? stream->read(&mBytes[0], size) : 0;
    stream->close();
    if(got != size)
    {
        logCritical("FileView::FileView", folder + "/" + fileName + " could not be read whole from " +
            archive.getFileName());
        mBytes.clear();
        return;
    }
    // The view counts as open only when every byte arrived.
    mOpen = true;
}

FileView::FileView(const Ogre::DataStreamPtr& stream, const std::string& name) : mName(name)
{
    if(!stream || !stream->isReadable())
        return;
    mBytes = stream->getAsString();
    mOpen = true;
}

FileView::FileView(std::string bytes, const std::string& name)
    : mName(name), mBytes(std::move(bytes)), mOpen(true)
{
}

bool FileView::read(void* out, size_t count)
{
    // The failure flag persists: after one short read even a read that would fit fails. The
    // position is not moved on failure.
    if(mFailed || count > remaining())
    {
        mFailed = true;
        return false;
    }
    if(count)
        std::memcpy(out, mBytes.data() + mPosition, count);
    mPosition += count;
    return true;
}

bool FileView::readU8(uint8_t& value)
{
    return read(&value, 1);
}

bool FileView::readU16(uint16_t& value)
{
    unsigned char b[2];
    if(!read(b, 2))
        return false;
    // Little-endian: bytes 0x34, 0x12 give 0x1234.
    value = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return true;
}

bool FileView::readU32(uint32_t& value)
{
    unsigned char b[4];
    if(!read(b, 4))
        return false;
    value = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    return true;
}

bool FileView::readI32(int32_t& value)
{
    uint32_t bits;
    if(!readU32(bits))
        return false;
    // The unsigned bits are reinterpreted, so 0xFFFFFFFF gives -1.
    value = static_cast<int32_t>(bits);
    return true;
}

bool FileView::readF32(float& value)
{
    uint32_t bits;
    if(!readU32(bits))
        return false;
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool FileView::skip(size_t count)
{
    if(mFailed || count > remaining())
    {
        mFailed = true;
        return false;
    }
    mPosition += count;
    return true;
}

bool FileView::seek(size_t position)
{
    // Seeking exactly to the end is allowed; beyond it sets the failure flag, though seek itself
    // ignores an earlier failure.
    if(position > mBytes.size())
    {
        mFailed = true;
        return false;
    }
    mPosition = position;
    return true;
}

bool FileView::readLine(std::string& line, size_t maxLength)
{
    line.clear();
    if(eof())
        return false;
    const size_t end = mBytes.find('\n', mPosition);
    const size_t stop = (end == std::string::npos) ? mBytes.size() : end;
    // Text beyond maxLength is dropped, yet the position still moves past the whole line.
    line.assign(mBytes, mPosition, std::min(stop - mPosition, maxLength));
    mPosition = (end == std::string::npos) ? mBytes.size() : end + 1;
    // One trailing carriage return is removed, so CRLF text reads like LF text.
    if(!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

Ogre::DataStreamPtr FileView::createStream() const
{
    // The stream owns a fresh copy and frees it when closed, so it stays valid after the view is
    // gone.
    auto stream = std::make_shared<Ogre::MemoryDataStream>(mName, mBytes.size(), true, true);
    if(!mBytes.empty())
        std::memcpy(stream->getPtr(), mBytes.data(), mBytes.size());
    return stream;
}
