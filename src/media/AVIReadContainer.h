// Reads the RIFF/AVI structure of one video (one Cinepak stream, then one
// Microsoft ADPCM stream, an "idx1" index) into two frame lists: where each
// compressed picture and sound chunk lies in the file, in play order. Owned by
// the decoder (CinepackDecode); decodes nothing itself. Every size read from the
// file is checked against the list that holds it and the file's end, so a
// hostile file costs at most its own length in list entries. Diagnostics go to
// standard output and standard error (settable), each at most once per stream.
#pragma once

#include "media/VideoInputStream.h"

#include <OgreDataStream.h>

#include <cstdint>
#include <deque>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

constexpr uint32_t makeFourcc(const char (&text)[5])
{
    return static_cast<uint32_t>(static_cast<unsigned char>(text[0])) |
           static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(text[3])) << 24;
}

constexpr uint32_t RIFF_CC = makeFourcc("RIFF");
constexpr uint32_t LIST_CC = makeFourcc("LIST");
constexpr uint32_t HDRL_CC = makeFourcc("hdrl");
constexpr uint32_t AVIH_CC = makeFourcc("avih");
constexpr uint32_t STRL_CC = makeFourcc("strl");
constexpr uint32_t STRH_CC = makeFourcc("strh");
constexpr uint32_t STRF_CC = makeFourcc("strf");
constexpr uint32_t VIDS_CC = makeFourcc("vids");
constexpr uint32_t AUDS_CC = makeFourcc("auds");
constexpr uint32_t MOVI_CC = makeFourcc("movi");
constexpr uint32_t IDX1_CC = makeFourcc("idx1");
constexpr uint32_t AVI_CC = makeFourcc("AVI ");
constexpr uint32_t AVIX_CC = makeFourcc("AVIX");
constexpr uint32_t JUNK_CC = makeFourcc("JUNK");
constexpr uint32_t INFO_CC = makeFourcc("INFO");
constexpr uint32_t CINEPAK_CC = makeFourcc("cvid");
constexpr uint32_t ADAPCM_CC = 0;

// The four bytes, low byte first; a zero byte ends the text early.
std::string fourccToString(unsigned int fourcc);

struct RiffChunk
{
    uint32_t fourcc = 0;
    uint32_t size = 0;       // bytes of data after the header
};

struct RiffList
{
    uint32_t fourcc = 0;     // "RIFF" or "LIST"
    uint32_t size = 0;       // bytes after the size field, the list type included
    uint32_t type = 0;
};

class AVIReadContainer
{
public:
    // (file position of the frame's chunk header, size from the index entry)
    using FrameList = std::deque<std::pair<uint64_t, uint32_t>>;

    // The codec pair to accept; the only one is Cinepak video with Microsoft ADPCM audio.
    enum Codecs
    {
        CinepakWithADPCM = 0
    };

    // What the audio stream's format chunk begins with, as stored.
    struct AudioFormat
    {
        uint16_t formatTag = 0;
        uint16_t channels = 0;
        uint32_t samplesPerSec = 0;
        uint32_t avgBytesPerSec = 0;
        uint16_t blockAlign = 0;
        uint16_t bitsPerSample = 0;
        uint16_t extraSize = 0;
        uint16_t samplesPerBlock = 0;
    };

    // One stream header as read, for the tools that print what a video holds.
    struct StreamInfo
    {
        uint32_t type = 0;
        uint32_t handler = 0;
        uint32_t scale = 0;
        uint32_t rate = 0;
        uint32_t length = 0;
        uint32_t sampleSize = 0;
        uint32_t headerSize = 0;   // the stream header chunk's declared size (56 today, 64 in older files)
    };

    static const uint32_t VIDEOFRAME_CC;   // "00dc"
    static const uint32_t AUDIOFRAME_CC;   // "01wb": the audio stream must be the second one

    AVIReadContainer();
    ~AVIReadContainer();
    AVIReadContainer(const AVIReadContainer&) = delete;
    AVIReadContainer& operator=(const AVIReadContainer&) = delete;

    // The engine stream stands at the file's first byte; size as for VideoInputStream.
    void initStream(Ogre::DataStreamPtr stream, uint64_t size = 0);
    // Where the diagnostics go (standard output and standard error by default).
    void setDiagnostics(std::ostream& out, std::ostream& err);

    // The whole walk: every RIFF list "AVI " or "AVIX" of the file in turn. True
    // when the frame lists, with the frames of all lists read, are both non-empty.
    bool parseRiff(FrameList& videoFrames, FrameList& audioFrames);
    bool parseAviWithFrameList(FrameList& videoFrames, FrameList& audioFrames, Codecs codec);
    bool parseHdrlList(Codecs codec);
    bool parseStrl(char streamIndex, Codecs codec);
    bool parseIndex(unsigned int size, FrameList& videoFrames, FrameList& audioFrames);

    // The frame's chunk data, as long as its chunk header says; empty when the
    // header cannot be read or claims more than its index entry (which lies
    // within its "movi" list).
    std::vector<unsigned char> readFrame(FrameList::const_iterator entry);
    bool readFrame(const FrameList::value_type& entry, std::vector<unsigned char>& bytes);

    void printError(RiffList& list, unsigned int expected);
    void printError(RiffChunk& chunk, unsigned int expected);

    uint32_t getVideoChunkId() const { return mVideoChunkId; }
    uint64_t getMoviStart() const { return mMoviStart; }
    uint64_t getMoviEnd() const { return mMoviEnd; }
    uint32_t getWidth() const { return mWidth; }
    uint32_t getHeight() const { return mHeight; }
    // rate / scale of the video stream; 0 when either is 0.
    double getFramesPerSecond() const { return mFramesPerSecond; }
    uint32_t getAudioBlockSize() const { return mAudioBlockSize; }
    const AudioFormat& getAudioFormat() const { return mAudioFormat; }
    bool isAudioADPCM() const { return mAudioIsADPCM; }
    bool hasIndex() const { return mHasIndex; }
    // Every stream header read, in file order (AVIX lists repeat theirs).
    const std::vector<StreamInfo>& getStreams() const { return mStreams; }

private:
    // Reads a header of `count` bytes that must end by `limit`; false (and the
    // bytes zeroed) when it does not, or when the file ends first.
    bool readHeader(void* header, unsigned int count, uint64_t limit);
    bool readList(RiffList& list, uint64_t limit);
    bool readChunk(RiffChunk& chunk, uint64_t limit);
    // True when the last header read failed because the data ended.
    bool atEnd() const { return mAtEnd || !*mStream; }
    // Appends one index entry when its chunk lies wholly inside "movi".
    void addFrame(FrameList& frames, uint64_t offset, uint32_t size, bool& diagnosed);

    std::shared_ptr<VideoInputStream> mStream;
    uint32_t mVideoChunkId = 0;
    uint64_t mMoviStart = 0;
    uint64_t mMoviEnd = 0;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    double mFramesPerSecond = 0.0;
    uint32_t mAudioBlockSize = 0;
    AudioFormat mAudioFormat;
    bool mAudioIsADPCM = false;
    bool mHasIndex = false;

    std::vector<StreamInfo> mStreams;
    std::ostream* mOut;
    std::ostream* mErr;
    bool mAtEnd = false;
    uint64_t mRiffEnd = 0;       // end of the RIFF list being read
    uint64_t mListEnd = 0;       // end of the header list being read
    uint64_t mStrlEnd = 0;       // end of the stream list being read
    bool mVideoOutsideMovi = false;
    bool mAudioOutsideMovi = false;
};
