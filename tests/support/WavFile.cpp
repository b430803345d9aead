/*
 * Reads a RIFF WAVE file into memory, mixes its samples down to one channel of floats and measures
 * that signal over time spans. read walks the chunks, takes the layout from the format chunk and
 * converts the first data chunk after it; the measurements turn seconds into sample indexes
 * through samplesOf, using the rate read.
 */
#include "support/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
    uint32_t u32(const std::string& bytes, size_t at)
    {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        // Little-endian; the top byte is widened before the 24-bit shift so it does not shift into
        // the sign bit of an int.
        return b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t(b[3]) << 24);
    }

    uint16_t u16(const std::string& bytes, size_t at)
    {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        return static_cast<uint16_t>(b[0] | (b[1] << 8));
    }

    // One sample of the given layout at p, as -1 to 1.
    float sampleAt(const unsigned char* p, unsigned int bits, bool isFloat)
    {
        if(isFloat)
        {
            float value;
            std::memcpy(&value, p, sizeof value);
            return value;
        }
        switch(bits)
        {
        case 8:
            // Eight-bit samples are unsigned around 128: 0 gives -1 and 255 gives about 0.992.
            return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16:
            return static_cast<int16_t>(p[0] | (p[1] << 8)) / 32768.0f;
        case 24:
            // The three bytes go into the top of a 32-bit value so its sign comes from the top
            // byte; bytes 00 00 80 give -1.
            return static_cast<float>(static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (uint32_t(p[2]) << 24)) /
                                      2147483648.0);
        default:
            return static_cast<float>(
                static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24)) / 2147483648.0);
        }
    }
}

bool WavFile::read(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if(!in)
    {
        error = "cannot open " + path;
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if(bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    {
        error = path + " is not a WAV file";
        return false;
    }

    unsigned int bits = 0;
    bool isFloat = false;
    bool haveFormat = false;
    size_t at = 12;
    while(at + 8 <= bytes.size())
    {
        const std::string id = bytes.substr(at, 4);
        const size_t size = u32(bytes, at + 4);
        const size_t body = at + 8;
        // A format chunk shorter than 16 bytes or running past the file's end is passed over like
        // any unknown chunk.
        if(id == "fmt " && size >= 16 && body + size <= bytes.size())
        {
            uint16_t tag = u16(bytes, body);
            mChannels = u16(bytes, body + 2);
            mRate = u32(bytes, body + 4);
            bits = u16(bytes, body + 14);
            if(tag == 0xFFFE && size >= 26)
                tag = u16(bytes, body + 24);   // the sub-format's first two bytes
            isFloat = tag == 3;
            // Accepted: integer PCM of 8, 16, 24 or 32 bits, or 32-bit float.
            haveFormat = (tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) || (isFloat && bits == 32);
            if(!haveFormat || mChannels == 0 || mRate == 0)
            {
                error = path + ": sample format " + std::to_string(tag) + " of " + std::to_string(bits) +
                        " bits is not read here";
                return false;
            }
        }
        else if(id == "data")
        {
            if(!haveFormat)
            {
                error = path + ": data before the format";
                return false;
            }
            const size_t available = bytes.size() - body;
            // A size of zero or beyond the file is taken as the rest of the file.
            const size_t length = size == 0 || size > available ? available : size;
            const size_t frameBytes = bits / 8 * mChannels;
            // Example: 16-bit stereo makes 4-byte frames; a trailing partial frame is dropped.
            const size_t frames = length / frameBytes;
            mMono.assign(frames, 0.0f);
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + body);
            for(size_t f = 0; f < frames; ++f)
            {
                float sum = 0.0f;
                for(unsigned int c = 0; c < mChannels; ++c)
                    sum += sampleAt(p + f * frameBytes + c * (bits / 8), bits, isFloat);
                // Channels are averaged, so full-scale left with silent right gives 0.5.
                mMono[f] = sum / static_cast<float>(mChannels);
            }
            return true;
        }
        // Chunks are padded to an even length: after a 3-byte chunk the next starts at body + 4.
        at = body + size + (size & 1);
    }
    error = path + " has no sound data";
    return false;
}

double WavFile::getSeconds() const
{
    return mRate == 0 ? 0.0 : static_cast<double>(mMono.size()) / mRate;
}

std::pair<size_t, size_t> WavFile::samplesOf(double from, double seconds) const
{
    const auto index = [this](double t) {
        // Clamped to 0 and to the sample count; at 1000 Hz, from 0.25 for 0.5 s gives samples 250
        // to 750, and the end never falls below the begin.
        return t <= 0.0 ? size_t(0) : std::min(mMono.size(), static_cast<size_t>(t * mRate));
    };
    const size_t begin = index(from);
    return {begin, std::max(begin, index(from + seconds))};
}

double WavFile::rms(double from, double seconds) const
{
    const auto [begin, end] = samplesOf(from, seconds);
    double sum = 0.0;
    for(size_t i = begin; i < end; ++i)
        sum += static_cast<double>(mMono[i]) * mMono[i];
    return end == begin ? 0.0 : std::sqrt(sum / static_cast<double>(end - begin));
}

double WavFile::zeroCrossingFrequency(double from, double seconds) const
{
    const auto [begin, end] = samplesOf(from, seconds);
    size_t crossings = 0;
    int sign = 0;
    for(size_t i = begin; i < end; ++i)
    {
        // Exact zeros keep the previous sign, so touching zero is no crossing, and zeros before
        // the first nonzero sample count as none.
        const int now = mMono[i] > 0.0f ? 1 : (mMono[i] < 0.0f ? -1 : sign);
        if(sign != 0 && now != sign)
            ++crossings;
        sign = now;
    }
    // Two crossings per cycle: a 440 Hz tone over one second gives about 880 crossings, hence
    // about 440.
    return end == begin ? 0.0 : static_cast<double>(crossings) / 2.0 / (static_cast<double>(end - begin) / mRate);
}

std::vector<WavFile::Span> WavFile::loudSpans(double threshold, double window, double minGap) const
{
    std::vector<Span> spans;
    for(size_t k = 0; window > 0.0 && static_cast<double>(k) * window < getSeconds(); ++k)
    {
        const double t = static_cast<double>(k) * window;
        if(rms(t, window) <= threshold)
            continue;
        const double end = std::min(t + window, getSeconds());
        // Example with 0.1 s windows and minGap 0.25: loud windows at 0 and 0.3 are 0.2 s apart,
        // so they join into one span from 0 to 0.4.
        if(!spans.empty() && t - spans.back().to < minGap)
            spans.back().to = end;
        else
            spans.push_back({t, end});
    }
    return spans;
}
