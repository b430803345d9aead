/*
 * Builds sound sample files: header() lays out a fixed 80-byte header, and build() puts one behind
 * the samples, each signed value stored as one byte. tone() makes a fading sine wave to pass to
 * build().
 */
#include "writers/ITSWriter.h"

#include "writers/BinaryWriter.h"

#include <cmath>

namespace ITSWriter
{
    std::string header(uint16_t multiplier, uint32_t count)
    {
        BinaryWriter out;
        // The 14-byte name and 32 zeros bring the multiplier to offset 46. The count follows at
        // 48, and 28 zeros end the header at 80.
        out.bytes("made-up sample").zeros(46 - 14);
        out.u16(multiplier).u32(count).zeros(28);
        return out.str();
    }

    std::string build(const std::vector<int8_t>& samples)
    {
        BinaryWriter out;
        out.bytes(header(1, static_cast<uint32_t>(samples.size())));
        for(int8_t s : samples)
            out.u8(static_cast<uint8_t>(s));
        return out.str();
    }

    std::vector<int8_t> tone(float frequency, float seconds, unsigned int rate)
    {
        const size_t count = static_cast<size_t>(seconds * static_cast<float>(rate));
        std::vector<int8_t> samples(count);
        for(size_t i = 0; i < count; ++i)
        {
            const double fade = 1.0 - static_cast<double>(i) / static_cast<double>(count);
            // Amplitude 90 falls linearly from the first sample towards 0 at the last, which keeps
            // every value inside the signed 8-bit range. The count is seconds times rate,
            // truncated.
            samples[i] = static_cast<int8_t>(std::lround(90.0 * fade * std::sin(6.283185307179586 * frequency * i / rate)));
        }
        return samples;
    }
}
