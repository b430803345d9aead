// Reads back a WAV file that the audio library's wave output wrote, mixed down to
// one channel, and measures it: loudness, pitch by zero crossings, and where the
// sound is. The sound checks use it to hear what the game played. The whole file
// is kept in memory (a few seconds of sound are a few megabytes).
#pragma once

#include <string>
#include <utility>
#include <vector>

class WavFile
{
public:
    struct Span
    {
        double from;   // seconds
        double to;
    };

    // PCM of 8, 16, 24 or 32 bits or 32-bit floats, plain or extensible. A data
    // chunk that claims more than the file holds (a writer that never finished
    // its header) is read to the file's end. False with the reason in error.
    bool read(const std::string& path, std::string& error);

    unsigned int getRate() const { return mRate; }
    unsigned int getChannels() const { return mChannels; }
    double getSeconds() const;
    // The channels averaged, -1 to 1.
    const std::vector<float>& getMono() const { return mMono; }

    // Root mean square over [from, from + seconds), clipped to the file.
    double rms(double from, double seconds) const;
    // Sign changes a second, halved: the pitch of a tone that crosses zero twice
    // a period. Exact zeros keep the sign before them.
    double zeroCrossingFrequency(double from, double seconds) const;
    // The stretches whose loudness (RMS over windows of `window` seconds) is above
    // threshold, with gaps shorter than minGap closed.
    std::vector<Span> loudSpans(double threshold, double window, double minGap) const;

private:
    // The samples [first, second) of a stretch of time, clipped to the file.
    std::pair<size_t, size_t> samplesOf(double from, double seconds) const;

    unsigned int mRate = 0;
    unsigned int mChannels = 0;
    std::vector<float> mMono;
};
