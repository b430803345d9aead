// Exactly one file of a packed archive (or one user file), read whole into
// memory, with typed little-endian reads that stop at the file's end. Every
// reader of the older game's files reads through one: a file that ends early
// makes a read fail (hasFailed) instead of reading the next file's bytes.
#pragma once

#include <OgreDataStream.h>

#include <cstdint>
#include <string>

class PFLoader;

class FileView
{
public:
    FileView() = default;
    // Empty when the archive has no such file, or when the file's bytes do not
    // all lie inside the archive (that case is logged at critical level).
    FileView(const PFLoader& archive, const std::string& folder, const std::string& fileName);
    // The whole of a stream that holds exactly one file (a user file, a test's bytes).
    FileView(const Ogre::DataStreamPtr& stream, const std::string& name);
    FileView(std::string bytes, const std::string& name);

    bool isOpen() const { return mOpen; }
    const std::string& getName() const { return mName; }
    const std::string& bytes() const { return mBytes; }
    size_t size() const { return mBytes.size(); }
    size_t tell() const { return mPosition; }
    size_t remaining() const { return mBytes.size() - mPosition; }
    bool eof() const { return mPosition >= mBytes.size(); }

    // Set by the first read that wanted more bytes than were left; stays set.
    bool hasFailed() const { return mFailed; }

    bool read(void* out, size_t count);
    bool readU8(uint8_t& value);
    bool readU16(uint16_t& value);
    bool readU32(uint32_t& value);
    bool readI32(int32_t& value);
    bool readF32(float& value);
    bool skip(size_t count);
    bool seek(size_t position);

    // One text line as the older game's text files hold them: ended by a line
    // feed (a carriage return before it is dropped) or by the file's end; longer
    // lines are cut at maxLength and the rest of the line is skipped. False at
    // the file's end.
    bool readLine(std::string& line, size_t maxLength = 1024);

    // A fresh engine stream over a copy of the bytes, for engine loaders (images).
    Ogre::DataStreamPtr createStream() const;

private:
    std::string mName;
    std::string mBytes;
    size_t mPosition = 0;
    bool mOpen = false;
    bool mFailed = false;
};
