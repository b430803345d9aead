// Reads the older game's sound samples (".its"): an 80-byte header, then signed
// 8-bit samples, widened to 16 bits (value x 256) for the audio library, which
// plays them as mono at 22,050 samples a second. Stateless; used by the sound
// effects and the engine sounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class FileView;
class PFLoader;

class ITSLoader
{
public:
    static constexpr uint32_t HeaderSize = 80;
    // About twelve minutes at 22,050 samples a second.
    static constexpr uint32_t MaxSamples = 1u << 24;

    // Fills `samples` with m x n entries, the first n of them the widened samples
    // (m is the header's multiplier, n its sample count), and returns m x n. A
    // missing file, or a header whose sizes the file does not hold (m x n bytes
    // after the header, m at least 1, m x n at most MaxSamples), returns 0 and
    // leaves `samples` as it was (the latter logged).
    unsigned int load(const PFLoader& store, const std::string& folder, const std::string& file,
                      std::vector<short>& samples) const;
    unsigned int load(FileView& view, std::vector<short>& samples) const;
};
