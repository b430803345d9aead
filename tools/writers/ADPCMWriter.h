// Writes Microsoft ADPCM blocks (the sound of a video), for tests, fuzz seeds
// and the sample data: a block from explicit header values and 4-bit codes, or
// 16-bit samples encoded block by block with the standard tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ADPCMWriter
{
    // The standard coefficient pairs, as the stream's format chunk lists them.
    constexpr int16_t Coefficient1[7] = {256, 512, 0, 192, 240, 460, 392};
    constexpr int16_t Coefficient2[7] = {0, -256, 0, 64, 0, -208, -232};

    struct ChannelHeader
    {
        uint8_t predictor = 0;   // 0 to 6: which coefficient pair
        int16_t delta = 16;
        int16_t sample1 = 0;     // the newer of the two starting samples
        int16_t sample2 = 0;     // the older one, which plays first
    };

    // Samples a block of blockAlign bytes holds per channel.
    unsigned int samplesPerBlock(uint16_t blockAlign, uint16_t channels);

    // One block: the channels' headers, then the codes (0 to 15), two to a byte,
    // high nibble first, channels interleaved.
    std::string block(const std::vector<ChannelHeader>& headers, const std::vector<uint8_t>& codes);

    // Interleaved samples as blocks of blockAlign bytes, the last one filled up
    // with silence; each block takes the predictor that fits its samples best.
    std::vector<std::string> encode(const std::vector<int16_t>& samples, uint16_t channels, uint16_t blockAlign);

    // A made-up tone, for videos that only need some sound.
    std::vector<int16_t> tone(float frequency, float seconds, unsigned int rate, uint16_t channels);
}
