// Writes the older game's ".tex" pictures: a 32-byte header (width at 20, height
// at 24, bits per pixel at 28), then the pixels row after row: 16-bit R5G6B5 or
// 32-bit A8R8G8B8 words, little-endian. For tests and the sample data.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace TEXWriter
{
    std::string header(uint32_t width, uint32_t height, uint32_t bitsPerPixel);
    std::string build16(uint32_t width, uint32_t height, const std::vector<uint16_t>& pixels);
    // bitsPerPixel: any value but 16 means 32-bit pixels to the reader.
    std::string build32(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels,
                        uint32_t bitsPerPixel = 32);

    uint16_t pack565(uint8_t red, uint8_t green, uint8_t blue);   // 8-bit channels, truncated
    uint32_t pack8888(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue);

    // A picture from a function of the pixel position, as 0xAARRGGBB.
    std::string paint16(uint32_t width, uint32_t height, const std::function<uint32_t(uint32_t x, uint32_t y)>& argb);
    std::string paint32(uint32_t width, uint32_t height, const std::function<uint32_t(uint32_t x, uint32_t y)>& argb);
}
