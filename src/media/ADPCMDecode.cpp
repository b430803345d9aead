/*
 * Decodes Microsoft ADPCM chunks block by block. decode cuts the chunk into whole blocks,
 * decodeBlock reads each block's per-channel header, and expand turns each 4-bit code into a
 * sample by predicting from the last two samples and adapting the step. Every block restarts from
 * its own header, so nothing carries over between blocks or calls. samplesPerBlock both sizes the
 * output and screens out layouts decodeBlock cannot handle.
 */
#include "media/ADPCMDecode.h"

#include "media/AVIReadContainer.h"

#include <algorithm>

namespace
{
    // The published tables of Microsoft ADPCM.
    constexpr int Adaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
    constexpr int Coefficient1[7] = {256, 512, 0, 192, 240, 460, 392};
    constexpr int Coefficient2[7] = {0, -256, 0, 64, 0, -208, -232};
    constexpr unsigned int MaxChannels = 2;
    constexpr unsigned int HeaderBytesPerChannel = 7;

    struct ChannelState
    {
        int coefficient1 = 0;
        int coefficient2 = 0;
        int delta = 0;
        int sample1 = 0;
        int sample2 = 0;
    };

    int16_t s16At(const unsigned char* bytes)
    {
        return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | bytes[1] << 8));
    }

    // The code is a 4-bit two's-complement number, so 9 becomes -7, while Adaptation is indexed by
    // the raw code. A scaled step above 8388607 would divide to more than 32767, so it is capped
    // at 32767; small steps are raised to 16. For example, delta 16 with code 0 gives 3680 / 256 =
    // 14, which becomes 16.
    short expand(ChannelState& state, unsigned int code)
    {
        const int signedCode = code >= 8 ? static_cast<int>(code) - 16 : static_cast<int>(code);
        // Integer division truncates toward zero, as the format wants.
        int predicted = (state.sample1 * state.coefficient1 + state.sample2 * state.coefficient2) / 256 +
                        signedCode * state.delta;
        predicted = std::clamp(predicted, -32768, 32767);
        state.sample2 = state.sample1;
        state.sample1 = predicted;
        const int scaled = Adaptation[code] * state.delta;
        state.delta = scaled > 8388607 ? 32767 : std::max(scaled / 256, 16);
        return static_cast<short>(predicted);
    }

    // One block into `out` (samples per block x channels entries); false when a
    // predictor index is out of the table, leaving `out` as it was.
    bool decodeBlock(const unsigned char* block, size_t blockSize, unsigned int channels, short* out)
    {
        // Two slots are enough because decode reaches this only after samplesPerBlock has refused
        // more channels.
        ChannelState states[MaxChannels];
        for(unsigned int c = 0; c < channels; ++c)
        {
            // Header fields are grouped by kind, one entry per channel. With two channels the
            // predictors are bytes 0 and 1, the deltas start at byte 2, sample1 at 6, sample2 at
            // 10, and the codes at 14.
            const unsigned int predictor = block[c];
            if(predictor > 6)
                return false;
            states[c].coefficient1 = Coefficient1[predictor];
            states[c].coefficient2 = Coefficient2[predictor];
            states[c].delta = s16At(block + channels + 2 * c);
            states[c].sample1 = s16At(block + 3 * channels + 2 * c);
            states[c].sample2 = s16At(block + 5 * channels + 2 * c);
        }
        // The second header sample is the older one: it plays first.
        for(unsigned int c = 0; c < channels; ++c)
            *out++ = static_cast<short>(states[c].sample2);
        for(unsigned int c = 0; c < channels; ++c)
            *out++ = static_cast<short>(states[c].sample1);
        // High nibble first; with two channels the high one is the left channel.
        unsigned int channel = 0;
        for(size_t i = HeaderBytesPerChannel * channels; i < blockSize; ++i)
        {
            *out++ = expand(states[channel], block[i] >> 4);
            channel = (channel + 1) % channels;
            *out++ = expand(states[channel], block[i] & 0x0F);
            channel = (channel + 1) % channels;
        }
        return true;
    }
}

ADPCMDecode::ADPCMDecode(bool isADPCM, uint32_t blockSize, uint16_t channels, uint32_t samplesPerSec)
    : mIsADPCM(isADPCM)
    , mBlockSize(blockSize)
    , mChannels(channels)
    , mSamplesPerSec(samplesPerSec)
{
}

ADPCMDecode::ADPCMDecode(const AVIReadContainer& container)
    : ADPCMDecode(container.isAudioADPCM(), container.getAudioBlockSize(), container.getAudioFormat().channels,
                  container.getAudioFormat().samplesPerSec)
{
}

unsigned int ADPCMDecode::samplesPerBlock() const
{
    if(mChannels == 0 || mChannels > MaxChannels || mBlockSize < HeaderBytesPerChannel * mChannels)
        return 0;
    // Each channel gets two header samples plus two per remaining byte. For 512 bytes mono, (1024
    // - 12) / 1 = 1012, which is 2 + (512 - 7) * 2. The check above keeps the subtraction from
    // going below zero.
    return static_cast<unsigned int>((static_cast<uint64_t>(mBlockSize) * 2 - mChannels * 12u) / mChannels);
}

bool ADPCMDecode::decode(const std::vector<unsigned char>& bytes, std::vector<short>& samples) const
{
    return decode(bytes.data(), bytes.size(), samples);
}

bool ADPCMDecode::decode(const unsigned char* bytes, size_t size, std::vector<short>& samples) const
{
    if(!mIsADPCM)
        return false;
    const unsigned int perBlock = samplesPerBlock();
    if(perBlock == 0)
    {
        samples.clear();
        return false;
    }
    // A nonzero perBlock means mBlockSize is at least 7, so this division is defined.
    const size_t blocks = size / mBlockSize;
    const size_t blockSamples = static_cast<size_t>(perBlock) * mChannels;
    // Zeroed first: the blocks from one that cannot be decoded on stay silent.
    samples.assign(blocks * blockSamples, 0);
    // decodeBlock writes exactly blockSamples entries, so block b's output starts at b *
    // blockSamples.
    for(size_t b = 0; b < blocks; ++b)
        if(!decodeBlock(bytes + b * mBlockSize, mBlockSize, mChannels, samples.data() + b * blockSamples))
            break;
    return true;
}
