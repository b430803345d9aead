/*
 * Encodes 16-bit samples as Microsoft ADPCM by running a copy of each channel's decoder state. For
 * every block and channel, each coefficient pair is tried on a trial Channel, and the starting
 * state with the least squared error is kept. The block is then coded again from that state, with
 * the codes interleaved by frame, and block() lays out the headers and packs the nibbles. No state
 * carries over from one block to the next.
 */
#include "writers/ADPCMWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
    // Indexed by the 4-bit code as stored, so nibbles 8 to 15 stand for -8 to -1. Entries under
    // 256 shrink delta and larger ones grow it: delta 100 with code 0 becomes 230 * 100 / 256 =
    // 89.
    constexpr int Adaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
    using ADPCMWriter::Coefficient1;
    using ADPCMWriter::Coefficient2;

    // The decoder's state for one channel, which the encoder follows code by code.
    struct Channel
    {
        int predictor = 0;
        int delta = 16;
        int sample1 = 0;
        int sample2 = 0;

        int predict() const
        {
            // Integer division truncates toward zero. Predictor 1 (512, -256) extrapolates 2 *
            // sample1 - sample2, so 100 and 60 predict 140.
            return (sample1 * Coefficient1[predictor] + sample2 * Coefficient2[predictor]) / 256;
        }
        // Picks the code for `target`, updates the state as a decoder would.
        uint8_t code(int target, long long& error)
        {
            const int predicted = predict();
            // Rounds to the nearest step count and clamps it to the signed 4-bit range; the
            // reconstructed sample is clamped to 16 bits, so the state follows what playback
            // rebuilds.
            const int wanted = static_cast<int>(std::lround(static_cast<double>(target - predicted) / delta));
            const int signedCode = std::clamp(wanted, -8, 7);
            const int decoded = std::clamp(predicted + signedCode * delta, -32768, 32767);
            error += static_cast<long long>(decoded - target) * (decoded - target);
            const uint8_t code = static_cast<uint8_t>(signedCode & 0x0F);
            sample2 = sample1;
            sample1 = decoded;
            const int scaled = Adaptation[code] * delta;
            // The cap keeps delta within int16 for the header, and delta never falls below 16.
            delta = scaled > 8388607 ? 32767 : std::max(scaled / 256, 16);
            return code;
        }
    };

    void le16(std::string& out, int16_t value)
    {
        const uint16_t bits = static_cast<uint16_t>(value);
        out.push_back(static_cast<char>(bits & 0xFF));
        out.push_back(static_cast<char>(bits >> 8));
    }
}

namespace ADPCMWriter
{
    unsigned int samplesPerBlock(uint16_t blockAlign, uint16_t channels)
    {
        // Each channel's 7-byte header carries two samples, and every other byte carries two
        // codes. That gives (2 * blockAlign - 14 * channels) / channels codes plus 2 samples, so a
        // 512-byte mono block holds 1012 samples.
        return channels == 0 ? 0 : (blockAlign * 2u - channels * 12u) / channels;
    }

    std::string block(const std::vector<ChannelHeader>& headers, const std::vector<uint8_t>& codes)
    {
        std::string out;
        for(const ChannelHeader& h : headers)
            out.push_back(static_cast<char>(h.predictor));
        for(const ChannelHeader& h : headers)
            le16(out, h.delta);
        for(const ChannelHeader& h : headers)
            le16(out, h.sample1);
        for(const ChannelHeader& h : headers)
            le16(out, h.sample2);
        for(size_t i = 0; i < codes.size(); i += 2)
        {
            // An odd code count leaves the low nibble of the last byte at 0.
            const uint8_t low = i + 1 < codes.size() ? codes[i + 1] : 0;
            out.push_back(static_cast<char>((codes[i] & 0x0F) << 4 | (low & 0x0F)));
        }
        return out;
    }

    std::vector<std::string> encode(const std::vector<int16_t>& samples, uint16_t channels, uint16_t blockAlign)
    {
        std::vector<std::string> blocks;
        const unsigned int perBlock = samplesPerBlock(blockAlign, channels);
        if(perBlock < 2)
            return blocks;
        // A trailing partial frame is dropped, and at() returns 0 past the end, so the last block
        // is still coded over a full perBlock frames.
        const size_t frames = samples.size() / channels;
        const auto at = [&](size_t frame, unsigned int channel) -> int {
            return frame < frames ? samples[frame * channels + channel] : 0;
        };
        for(size_t first = 0; first < frames; first += perBlock)
        {
            std::vector<ChannelHeader> headers(channels);
            std::vector<Channel> states(channels);
            for(unsigned int c = 0; c < channels; ++c)
            {
                // Every predictor is tried on the block; the least squared error wins.
                long long best = std::numeric_limits<long long>::max();
                for(int p = 0; p < 7; ++p)
                {
                    Channel trial;
                    trial.predictor = p;
                    trial.sample2 = at(first, c);
                    trial.sample1 = at(first + 1, c);
                    // The first two frames go into the header unchanged. The starting delta is a
                    // quarter of the prediction error on the third frame, and at least 16.
                    trial.delta = std::max(16, std::abs(at(first + 2, c) - trial.predict()) / 4);
                    // Saved before coding, because the header must hold the state the decoder
                    // starts from, not the state after the trial.
                    const Channel start = trial;
                    long long error = 0;
                    for(unsigned int i = 2; i < perBlock; ++i)
                        trial.code(at(first + i, c), error);
                    // The strict comparison keeps the lowest predictor on a tie.
                    if(error < best)
                    {
                        best = error;
                        states[c] = start;
                    }
                }
                headers[c].predictor = static_cast<uint8_t>(states[c].predictor);
                headers[c].delta = static_cast<int16_t>(std::min(states[c].delta, 32767));
                headers[c].sample1 = static_cast<int16_t>(states[c].sample1);
                headers[c].sample2 = static_cast<int16_t>(states[c].sample2);
            }
            std::vector<uint8_t> codes;
            long long ignored = 0;
            for(unsigned int i = 2; i < perBlock; ++i)
                for(unsigned int c = 0; c < channels; ++c)
                    codes.push_back(states[c].code(at(first + i, c), ignored));
            std::string bytes = block(headers, codes);
            // Pads to exactly blockAlign bytes when the codes end before the block does.
            bytes.resize(blockAlign, '\0');
            blocks.push_back(bytes);
        }
        return blocks;
    }

    std::vector<int16_t> tone(float frequency, float seconds, unsigned int rate, uint16_t channels)
    {
        // The frame count is truncated, so 2 s at 22050 Hz gives 44100 frames. The first channel
        // has amplitude 9000 and every other channel half that.
        const size_t count = static_cast<size_t>(seconds * static_cast<float>(rate));
        std::vector<int16_t> out;
        out.reserve(count * channels);
        for(size_t i = 0; i < count; ++i)
        {
            const double value = 9000.0 * std::sin(6.283185307179586 * frequency * static_cast<double>(i) / rate);
            for(unsigned int c = 0; c < channels; ++c)
                out.push_back(static_cast<int16_t>(std::lround(c == 0 ? value : value * 0.5)));
        }
        return out;
    }
}
