/*
 * Writes .tex pictures. header() lays out the 32-byte header, and build16() and build32() append
 * the caller's pixel words as given, whatever their count. paint16() and paint32() call a painter
 * for each pixel row by row and pass the result to those builders. pack565() and pack8888() turn
 * channels into pixel words.
 */
#include "writers/TEXWriter.h"

#include "writers/BinaryWriter.h"

namespace TEXWriter
{
    std::string header(uint32_t width, uint32_t height, uint32_t bitsPerPixel)
    {
        BinaryWriter out;
        // The 15-byte name and five zeros bring the width to offset 20.
        out.bytes("made-up texture").zeros(5);
        out.u32(width).u32(height).u32(bitsPerPixel);
        return out.str();
    }

    std::string build16(uint32_t width, uint32_t height, const std::vector<uint16_t>& pixels)
    {
        BinaryWriter out;
        out.bytes(header(width, height, 16));
        for(uint16_t p : pixels)
            out.u16(p);
        return out.str();
    }

    std::string build32(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels,
                        uint32_t bitsPerPixel)
    {
        BinaryWriter out;
        out.bytes(header(width, height, bitsPerPixel));
        for(uint32_t p : pixels)
            out.u32(p);
        return out.str();
    }

    uint16_t pack565(uint8_t red, uint8_t green, uint8_t blue)
    {
        // Keeps the top 5, 6 and 5 bits of the channels. Red 255, green 128, blue 0 give 0xF800 |
        // 0x0400 = 0xFC00; white gives 0xFFFF.
        return static_cast<uint16_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
    }

    uint32_t pack8888(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue)
    {
        return (uint32_t(alpha) << 24) | (uint32_t(red) << 16) | (uint32_t(green) << 8) | blue;
    }

    std::string paint16(uint32_t width, uint32_t height, const std::function<uint32_t(uint32_t, uint32_t)>& argb)
    {
        std::vector<uint16_t> pixels;
        pixels.reserve(size_t(width) * height);
        for(uint32_t y = 0; y < height; ++y)
            for(uint32_t x = 0; x < width; ++x)
            {
                const uint32_t c = argb(x, y);
                // The alpha byte is dropped, since R5G6B5 has no room for it.
                pixels.push_back(pack565((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
            }
        return build16(width, height, pixels);
    }

    std::string paint32(uint32_t width, uint32_t height, const std::function<uint32_t(uint32_t, uint32_t)>& argb)
    {
        std::vector<uint32_t> pixels;
        pixels.reserve(size_t(width) * height);
        for(uint32_t y = 0; y < height; ++y)
            for(uint32_t x = 0; x < width; ++x)
                pixels.push_back(argb(x, y));
        // The painter's 0xAARRGGBB value already is the A8R8G8B8 word, so it is stored unchanged
        // at 32 bits per pixel.
        return build32(width, height, pixels);
    }
}
