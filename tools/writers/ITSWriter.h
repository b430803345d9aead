// Writes the older game's sound samples (".its"): an 80-byte header with the
// multiplier (16-bit) at offset 46 and the sample count (32-bit) at 48, then
// signed 8-bit samples. For tests and the sample data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ITSWriter
{
    std::string header(uint16_t multiplier, uint32_t count);
    // Multiplier 1: exactly the given samples.
    std::string build(const std::vector<int8_t>& samples);
    // A made-up tone of the given length, for sound effects that only need to exist.
    std::vector<int8_t> tone(float frequency, float seconds, unsigned int rate = 22050);
}
