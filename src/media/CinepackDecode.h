// Turns one opened video into pictures and sound, one piece at a time: each
// decodeVideoFrame decodes the next Cinepak frame into the picture it keeps (24-bit
// RGB, rows from the top, the size of the main AVI header), each decodeAudioFrame
// the next sound chunk into 16-bit samples. The video player is its user. A frame
// is drawn straight from its bytes with codebooks already turned into RGB, so
// nothing is allocated per pixel; rectangles are clipped to the picture, and a
// frame that breaks its own structure ends there, the picture keeping what it had.
#pragma once

#include "media/AVIReadContainer.h"

#include <OgreDataStream.h>

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

// One codebook entry: a 2 x 2 block of RGB pixels, top-left, top-right,
// bottom-left, bottom-right.
struct PalletteBlock
{
    unsigned char rgb[12];
};

class CinepackDecode
{
public:
    static constexpr unsigned int MaxStrips = 32;
    // Pictures beyond this size are refused, as every picture of the game's data.
    static constexpr unsigned int MaxPictureSize = 8192;

    CinepackDecode();
    ~CinepackDecode();
    CinepackDecode(const CinepackDecode&) = delete;
    CinepackDecode& operator=(const CinepackDecode&) = delete;

    // Opens the video the stream stands at (`size` bytes long, 0: to the stream's
    // end). False when the container finds no usable video, or its picture size is
    // 0 or above MaxPictureSize.
    bool init(Ogre::DataStreamPtr stream, uint64_t size = 0);
    void clear();
    // Back to the first frame and chunk, with a black picture and zeroed codebooks.
    void resetCurrentFrame();

    // False when not valid or every frame was decoded; true for every frame read,
    // whether or not its bytes made sense.
    bool decodeVideoFrame();
    // False when not valid, every chunk was decoded, or the ADPCM decoder refused
    // the chunk (which is then used up all the same).
    bool decodeAudioFrame();

    bool isValid() const { return mValid; }
    float getFPS() const;
    uint16_t getWidth() const;
    uint16_t getHeight() const;
    uint16_t getAudioChannels() const;
    uint32_t getAudioSamplesPerSec() const;

    const std::vector<unsigned char>& getPicture() const { return mPicture; }
    const std::vector<short>& getAudioSamples() const { return mAudioSamples; }
    const AVIReadContainer::FrameList& getVideoFrames() const { return mVideoFrames; }
    const AVIReadContainer::FrameList& getAudioFrames() const { return mAudioFrames; }
    size_t getNextVideoFrame() const { return mNextVideoFrame; }
    size_t getNextAudioFrame() const { return mNextAudioFrame; }
    // Null until init.
    const AVIReadContainer* getContainer() const { return mContainer.get(); }

    // Where the container's diagnostics go, for every later init.
    void setDiagnostics(std::ostream& out, std::ostream& err);

private:
    struct StripRecord
    {
        // As the strip header gives them (x2 and y2 exclusive), not clipped.
        uint32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::array<PalletteBlock, 256> v4{};
        std::array<PalletteBlock, 256> v1{};
    };

    struct DecodingState
    {
        std::vector<unsigned char> frame;     // the current frame's bytes
        size_t stripOffset = 0;               // the current strip's data within them
        size_t position = 0;                  // read position within the strip's data
        uint16_t frameWidth = 0;
        uint16_t frameHeight = 0;
        std::vector<StripRecord> strips = std::vector<StripRecord>(MaxStrips);
    };

    // The current frame, from the decoding state's bytes.
    void decodeFrame();
    // False when a chunk header is broken: the frame ends there.
    bool decodeStrip(size_t size, unsigned int i);
    void decodeCodeBook(size_t size, unsigned char id, std::array<PalletteBlock, 256>& codebook);
    void decodeVectors(size_t size, unsigned char id, unsigned int i);
    // One 4 x 4 block at (x, y): a V1 entry doubled, or four V4 entries.
    void drawV1(uint32_t x, uint32_t y, const PalletteBlock& entry);
    void drawV4(uint32_t x, uint32_t y, const PalletteBlock* quarters[4]);

    std::shared_ptr<AVIReadContainer> mContainer;
    AVIReadContainer::FrameList mVideoFrames;
    AVIReadContainer::FrameList mAudioFrames;
    std::vector<unsigned char> mPicture;
    std::vector<short> mAudioSamples;
    std::shared_ptr<DecodingState> mState;
    bool mValid = false;
    size_t mNextVideoFrame = 0;
    size_t mNextAudioFrame = 0;

    uint32_t mPictureWidth = 0;
    uint32_t mPictureHeight = 0;
    std::vector<unsigned char> mChunkBytes;   // an audio chunk's bytes, reused
    std::ostream* mOut;
    std::ostream* mErr;
};
