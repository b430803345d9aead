// Writes Ogg Vorbis music files from made-up mono tones, for the sample data's
// "track_N.ogg" files. Encoding a few seconds at 22,050 Hz takes milliseconds.
#pragma once

#include <string>
#include <vector>

namespace OggWriter
{
    // A few notes of a simple square-ish melody; each music number sounds different.
    std::vector<float> makeTune(unsigned int number, float seconds, int sampleRate);

    // Mono samples in -1..1; false when the file cannot be written.
    bool writeFile(const std::string& path, const std::vector<float>& samples, int sampleRate);
}
