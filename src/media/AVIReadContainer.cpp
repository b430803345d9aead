/*
 * Walks the RIFF tree of one AVI file and records where each video and audio chunk lies. parseRiff
 * visits each top-level "AVI " or "AVIX" list. parseAviWithFrameList reads the header list through
 * parseHdrlList and parseStrl, skips an optional "INFO" list and "JUNK" chunk, bounds "movi", and
 * passes "idx1" to parseIndex, which filters entries through addFrame. Every header goes through
 * readHeader against a limit, and the ends mRiffEnd, mListEnd and mStrlEnd are set by each level
 * before it descends. readFrame later reads one chunk back from a recorded position.
 */
#include "media/AVIReadContainer.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

const uint32_t AVIReadContainer::VIDEOFRAME_CC = makeFourcc("00dc");
const uint32_t AVIReadContainer::AUDIOFRAME_CC = makeFourcc("01wb");

namespace
{
    uint32_t u32At(const unsigned char* bytes)
    {
        return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
               static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    }

    uint16_t u16At(const unsigned char* bytes)
    {
        return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    }

    // The main AVI header and a stream header: the fields the reader uses.
    constexpr unsigned int MainHeaderSize = 56;
    constexpr unsigned int StreamHeaderSize = 56;
    constexpr unsigned int AudioFormatSize = 20;
    constexpr uint32_t HasIndexFlag = 0x10;
    // Chunk ids carry the stream's number in two digits.
    constexpr int MaxStreams = 100;
}

std::string fourccToString(unsigned int fourcc)
{
    char text[5] = {static_cast<char>(fourcc & 0xFF), static_cast<char>(fourcc >> 8 & 0xFF),
                    static_cast<char>(fourcc >> 16 & 0xFF), static_cast<char>(fourcc >> 24 & 0xFF), '\0'};
    return std::string(text);
}

AVIReadContainer::AVIReadContainer()
    : mOut(&std::cout)
    , mErr(&std::cerr)
{
}

AVIReadContainer::~AVIReadContainer() = default;

void AVIReadContainer::initStream(Ogre::DataStreamPtr stream, uint64_t size)
{
    mStream = std::make_shared<VideoInputStream>(std::move(stream), size);
}

void AVIReadContainer::setDiagnostics(std::ostream& out, std::ostream& err)
{
    mOut = &out;
    mErr = &err;
}

// The test is written so that limit - at cannot wrap; for example, at 100, limit 104 and count 8
// fail because 4 < 8. mAtEnd is rewritten on every call, and atEnd and printError rely on that to
// tell a short file from a wrong element.
bool AVIReadContainer::readHeader(void* header, unsigned int count, uint64_t limit)
{
    unsigned char* bytes = static_cast<unsigned char*>(header);
    const uint64_t at = mStream->tellg();
    mAtEnd = at > limit || limit - at < count;
    if(mAtEnd)
    {
        std::fill(bytes, bytes + count, 0);
        return false;
    }
    mStream->read(bytes, count);
    return static_cast<bool>(*mStream);
}

// The fields are filled even on failure. After a limit failure they are 0, so printError still has
// something to show.
bool AVIReadContainer::readList(RiffList& list, uint64_t limit)
{
    unsigned char bytes[12];
    const bool ok = readHeader(bytes, sizeof bytes, limit);
    list.fourcc = u32At(bytes);
    list.size = u32At(bytes + 4);
    list.type = u32At(bytes + 8);
    return ok;
}

bool AVIReadContainer::readChunk(RiffChunk& chunk, uint64_t limit)
{
    unsigned char bytes[8];
    const bool ok = readHeader(bytes, sizeof bytes, limit);
    chunk.fourcc = u32At(bytes);
    chunk.size = u32At(bytes + 4);
    return ok;
}

bool AVIReadContainer::parseRiff(FrameList& videoFrames, FrameList& audioFrames)
{
    bool result = false;
    if(!mStream)
        return false;
    // These flags are reset on each walk, so each kind of out-of-range frame is reported at most
    // once per walk.
    mVideoOutsideMovi = mAudioOutsideMovi = false;
    const uint64_t fileEnd = mStream->size();
    while(*mStream)
    {
        const uint64_t at = mStream->tellg();
        RiffList riff;
        // A size below 4 could not hold the type. Together with the 8-byte header, this check puts
        // end at least 12 bytes past at, so the loop always moves forward.
        if(!readList(riff, fileEnd) || riff.fourcc != RIFF_CC || (riff.type != AVI_CC && riff.type != AVIX_CC) ||
           riff.size < 4)
            break;
        // Sizes count from the header's end: summing in 64 bits, no size can
        // move the walk backwards.
        const uint64_t end = at + 8 + riff.size;
        // Only mRiffEnd is clamped to the file; the seek below uses the unclamped end. A list at 0
        // with size 1000 ends at 1008. If that lies past the file, the next pass stops, either
        // through the stream state or through readList against fileEnd.
        mRiffEnd = std::min(end, fileEnd);
        // The call comes before || so every list is walked even after an earlier one succeeded.
        // The frame lists keep growing across lists.
        result = parseAviWithFrameList(videoFrames, audioFrames, CinepakWithADPCM) || result;
        mStream->seekg(end);
    }
    return result;
}

bool AVIReadContainer::parseAviWithFrameList(FrameList& videoFrames, FrameList& audioFrames, Codecs codec)
{
    // done checks the whole lists, so an "AVIX" list that fails still reports true when earlier
    // lists filled both.
    const auto done = [&] { return !videoFrames.empty() && !audioFrames.empty(); };

    uint64_t at = mStream->tellg();
    RiffList list;
    if(!readList(list, mRiffEnd) || list.fourcc != LIST_CC || list.type != HDRL_CC || list.size < 4)
    {
        printError(list, HDRL_CC);
        return done();
    }
    const uint64_t hdrlEnd = at + 8 + list.size;
    mListEnd = std::min(hdrlEnd, mRiffEnd);
    if(!parseHdrlList(codec))
        return done();

    // At most one "INFO" list and then at most one "JUNK" chunk before "movi".
    mStream->seekg(hdrlEnd);
    at = mStream->tellg();
    bool ok = readList(list, mRiffEnd);
    if(ok && list.fourcc == LIST_CC && list.type == INFO_CC)
    {
        mStream->seekg(at + 8 + list.size);
        at = mStream->tellg();
        ok = readList(list, mRiffEnd);
    }
    // "JUNK" is a chunk, but a list header begins with the same fourcc and size, so at + 8 +
    // list.size still finds its end.
    if(ok && list.fourcc == JUNK_CC)
    {
        mStream->seekg(at + 8 + list.size);
        at = mStream->tellg();
        ok = readList(list, mRiffEnd);
    }
    if(!ok || list.fourcc != LIST_CC || list.type != MOVI_CC || list.size < 4)
    {
        printError(list, MOVI_CC);
        return done();
    }

    // mMoviStart is the position of the "movi" type, which is where index offsets count from.
    mMoviStart = at + 8;
    mMoviEnd = std::min<uint64_t>(mMoviStart + list.size, mRiffEnd);
    if(!mHasIndex)
    {
        *mErr << "Failed to parse avi: index was not found\n";
        return done();
    }
    mStream->seekg(mMoviStart + list.size);
    RiffChunk chunk;
    if(!readChunk(chunk, mRiffEnd) || chunk.fourcc != IDX1_CC)
    {
        printError(chunk, IDX1_CC);
        *mErr << "Failed to parse avi: index was not found\n";
    }
    else if(!parseIndex(chunk.size, videoFrames, audioFrames))
        *mErr << "Failed to parse avi: index was not found\n";
    return done();
}

bool AVIReadContainer::parseHdrlList(Codecs codec)
{
    RiffChunk chunk;
    if(!readChunk(chunk, mListEnd) || chunk.fourcc != AVIH_CC)
    {
        printError(chunk, AVIH_CC);
        return false;
    }
    const uint64_t p = mStream->tellg();
    const uint64_t avihEnd = std::min<uint64_t>(p + chunk.size, mListEnd);
    unsigned char header[MainHeaderSize];
    if(!readHeader(header, sizeof header, avihEnd))
    {
        printError(chunk, AVIH_CC);
        return false;
    }
    const uint32_t flags = u32At(header + 12);
    const uint32_t streams = u32At(header + 24);
    mHasIndex = (flags & HasIndexFlag) != 0;
    mWidth = u32At(header + 32);
    mHeight = u32At(header + 36);
    if(streams == 0)
        return false;

    // Each stream list must lie inside the header list: the count cannot make
    // the walk read on, and a list that is not there is reported once.
    uint64_t next = p + chunk.size;
    bool result = false;
    for(uint32_t i = 0; i < streams && i < MaxStreams; ++i)
    {
        mStream->seekg(next);
        const uint64_t at = next;
        RiffList list;
        if(!readList(list, mListEnd) || list.fourcc != LIST_CC || list.type != STRL_CC || list.size < 4)
        {
            printError(list, STRL_CC);
            break;
        }
        // next uses the unclamped size. mStrlEnd bounds the reads inside this stream list, and a
        // following list past mListEnd fails in readList.
        next = at + 8 + list.size;
        mStrlEnd = std::min(next, mListEnd);
        result = parseStrl(static_cast<char>(i), codec);
    }
    return result;
}

bool AVIReadContainer::parseStrl(char streamIndex, Codecs codec)
{
    RiffChunk chunk;
    if(!readChunk(chunk, mStrlEnd) || chunk.fourcc != STRH_CC)
        return false;
    const uint64_t headerStart = mStream->tellg();
    const uint64_t headerEnd = std::min<uint64_t>(headerStart + chunk.size, mStrlEnd);
    unsigned char header[StreamHeaderSize];
    if(!readHeader(header, sizeof header, headerEnd))
        return false;

    // Every stream header is kept before the codec checks, so streams this reader ignores are
    // still listed.
    StreamInfo info;
    info.type = u32At(header);
    info.handler = u32At(header + 4);
    info.scale = u32At(header + 20);
    info.rate = u32At(header + 24);
    info.length = u32At(header + 32);
    info.sampleSize = u32At(header + 44);
    info.headerSize = chunk.size;
    mStreams.push_back(info);

    if(codec != CinepakWithADPCM)
        return false;

    if(info.type == VIDS_CC && info.handler == CINEPAK_CC)
    {
        // The id is the stream number in two digits followed by "dc": stream 0 gives "00dc", and
        // stream 3 gives "03dc".
        const int index = static_cast<unsigned char>(streamIndex);
        const char tens = static_cast<char>('0' + index / 10);
        const char ones = static_cast<char>('0' + index % 10);
        const uint32_t chunkId = static_cast<uint32_t>(static_cast<unsigned char>(tens)) |
                                 static_cast<uint32_t>(static_cast<unsigned char>(ones)) << 8 |
                                 static_cast<uint32_t>('d') << 16 | static_cast<uint32_t>('c') << 24;
        // The first video stream found wins; a later "AVIX" list with the same number passes
        // silently. With rate 15 and scale 1, the frame rate is 15.0.
        if(mVideoChunkId == 0)
        {
            mVideoChunkId = chunkId;
            mFramesPerSecond = info.rate == 0 || info.scale == 0
                                   ? 0.0
                                   : static_cast<double>(info.rate) / static_cast<double>(info.scale);
        }
        else if(mVideoChunkId != chunkId)
        {
            // An "AVIX" list repeats the same stream: that one is not another stream.
            char line[128];
            std::snprintf(line, sizeof line,
                          "More than one video stream found within AVI/AVIX list. Stream %c%cdc would be ignored\n",
                          tens, ones);
            *mErr << line;
        }
        return true;
    }

    // Audio: the handler field means nothing for audio (today's tools write 1).
    if(info.type == AUDS_CC)
    {
        // The block size comes from the stream header's sample size, not from the format chunk's
        // blockAlign.
        mAudioBlockSize = info.sampleSize;
        // The format chunk follows the stream header as long as it says it is:
        // 64 bytes in the older game's files, 56 in today's.
        mStream->seekg(headerStart + chunk.size);
        RiffChunk format;
        if(!readChunk(format, mStrlEnd) || format.fourcc != STRF_CC)
            return false;
        const uint64_t formatStart = mStream->tellg();
        unsigned char bytes[AudioFormatSize] = {};
        // At most 20 bytes are read, and a shorter chunk leaves the rest zero. A 16-byte format
        // chunk gives extraSize and samplesPerBlock 0, and a zero-size chunk reads nothing and
        // gives all-zero fields.
        const unsigned int stored = static_cast<unsigned int>(std::min<uint64_t>(format.size, AudioFormatSize));
        if(stored > 0 && !readHeader(bytes, stored, std::min<uint64_t>(formatStart + format.size, mStrlEnd)))
            return false;
        mAudioFormat.formatTag = u16At(bytes);
        mAudioFormat.channels = u16At(bytes + 2);
        mAudioFormat.samplesPerSec = u32At(bytes + 4);
        mAudioFormat.avgBytesPerSec = u32At(bytes + 8);
        mAudioFormat.blockAlign = u16At(bytes + 12);
        mAudioFormat.bitsPerSample = u16At(bytes + 14);
        mAudioFormat.extraSize = u16At(bytes + 16);
        mAudioFormat.samplesPerBlock = u16At(bytes + 18);
        mAudioIsADPCM = mAudioFormat.formatTag == 2;
        return true;
    }
    return false;
}

void AVIReadContainer::addFrame(FrameList& frames, uint64_t offset, uint32_t size, bool& diagnosed)
{
    // Offsets count from the "movi" type; the first chunk starts 4 bytes on.
    const uint64_t position = mMoviStart + offset;
    // The comparisons are ordered so that no subtraction wraps, and they require the 8-byte chunk
    // header plus size to fit. For example, mMoviStart 2048, offset 4 and size 100 give position
    // 2052, which is accepted only when mMoviEnd is at least 2160. An offset below 4 would point
    // into the "movi" type.
    if(offset >= 4 && position < mMoviEnd && mMoviEnd - position >= 8 && mMoviEnd - position - 8 >= size)
    {
        frames.emplace_back(position, size);
        return;
    }
    // diagnosed is the caller's per-kind flag, so only the first bad entry of each kind is
    // reported, while every bad entry is dropped.
    if(!diagnosed)
        *mErr << "Frame offset points outside movi section.\n";
    diagnosed = true;
}

bool AVIReadContainer::parseIndex(unsigned int size, FrameList& videoFrames, FrameList& audioFrames)
{
    if(!*mStream)
        return false;
    const uint64_t start = mStream->tellg();
    const uint64_t declaredEnd = start + size;
    const bool truncated = declaredEnd > mRiffEnd;
    const uint64_t end = std::min(declaredEnd, mRiffEnd);
    bool result = false;
    unsigned char entry[16];
    // Each entry is 16 bytes, and a trailing partial entry is left unread.
    while(mStream->tellg() < end && end - mStream->tellg() >= sizeof entry)
    {
        if(!readHeader(entry, sizeof entry, end))
            break;
        const uint32_t id = u32At(entry);
        const uint32_t offset = u32At(entry + 8);
        const uint32_t entrySize = u32At(entry + 12);
        // The id != 0 test stops entries from matching while no video stream was found. Audio is
        // matched against the fixed "01wb".
        if(id == mVideoChunkId && id != 0)
            addFrame(videoFrames, offset, entrySize, mVideoOutsideMovi);
        else if(id == AUDIOFRAME_CC)
            addFrame(audioFrames, offset, entrySize, mAudioOutsideMovi);
        // result only records that at least one entry was read, whatever its id.
        result = true;
    }
    // An index the file does not hold whole is a failure; the entries it did
    // hold stay listed.
    return result && !truncated && *mStream;
}

std::vector<unsigned char> AVIReadContainer::readFrame(FrameList::const_iterator entry)
{
    std::vector<unsigned char> bytes;
    readFrame(*entry, bytes);
    return bytes;
}

// bytes is cleared first so every false return leaves it empty. The limit is the file's end, and
// the check against entry.second keeps the read within what addFrame admitted inside "movi".
bool AVIReadContainer::readFrame(const FrameList::value_type& entry, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    if(!mStream)
        return false;
    mStream->seekg(entry.first);
    RiffChunk chunk;
    if(!readChunk(chunk, mStream->size()) || chunk.size > entry.second)
        return false;
    bytes.resize(chunk.size);
    if(chunk.size > 0 && !readHeader(bytes.data(), chunk.size, mStream->size()))
    {
        bytes.clear();
        return false;
    }
    return true;
}

// The message depends on why the last read failed: a list of the wrong type, another element where
// a list was expected, or the data ending. It goes to mOut, not mErr.
void AVIReadContainer::printError(RiffList& list, unsigned int expected)
{
    char line[160];
    if(!atEnd() && list.fourcc == LIST_CC)
        std::snprintf(line, sizeof line, "Unexpected list type. Expected: %s. Got: %s.\n",
                      fourccToString(expected).c_str(), fourccToString(list.type).c_str());
    else if(!atEnd())
        std::snprintf(line, sizeof line, "Unexpected element. Expected: %s. Got: %s.\n",
                      fourccToString(LIST_CC).c_str(), fourccToString(list.fourcc).c_str());
    else
        std::snprintf(line, sizeof line, "Unexpected end of file while searching for %s list\n",
                      fourccToString(expected).c_str());
    *mOut << line;
}

void AVIReadContainer::printError(RiffChunk& chunk, unsigned int expected)
{
    char line[160];
    if(!atEnd())
        std::snprintf(line, sizeof line, "Unexpected element. Expected: %s. Got: %s.\n",
                      fourccToString(expected).c_str(), fourccToString(chunk.fourcc).c_str());
    else
        std::snprintf(line, sizeof line, "Unexpected end of file while searching for %s chunk\n",
                      fourccToString(expected).c_str());
    *mOut << line;
}
