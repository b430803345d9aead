// Decodes the sound chunks of a video: Microsoft ADPCM blocks (4-bit codes,
// the standard coefficient and adaptation tables) into 16-bit samples, channels
// interleaved. A small value made for each chunk from the container's audio
// header; the cost is one pass over the chunk, nothing kept between chunks.
#pragma once

#include <cstdint>
#include <vector>

class AVIReadContainer;

class ADPCMDecode
{
public:
    ADPCMDecode(bool isADPCM, uint32_t blockSize, uint16_t channels, uint32_t samplesPerSec);
    explicit ADPCMDecode(const AVIReadContainer& container);

    // Samples one block holds per channel; 0 for a block size or channel count
    // that cannot be decoded (no block size, no channel or more than two, a
    // block smaller than its header).
    unsigned int samplesPerBlock() const;

    // One chunk: every whole block, in order. False, samples untouched, when the
    // stream is not ADPCM; false with no samples when samplesPerBlock() is 0.
    // A block whose predictor index is above 6 ends the decoding: that block and
    // the ones after it are silence (never a previous chunk's samples), and the
    // result is still true. Bytes after the last whole block are not sound.
    bool decode(const std::vector<unsigned char>& bytes, std::vector<short>& samples) const;
    bool decode(const unsigned char* bytes, size_t size, std::vector<short>& samples) const;

    uint16_t getChannels() const { return mChannels; }
    uint32_t getSamplesPerSec() const { return mSamplesPerSec; }

private:
    bool mIsADPCM;
    uint32_t mBlockSize;
    uint16_t mChannels;
    uint32_t mSamplesPerSec;
};
