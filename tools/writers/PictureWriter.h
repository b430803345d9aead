// Writes plain pictures the engine's image codec reads: uncompressed 24-bit
// bitmaps and 32-bit Targa files with alpha. For the picture-texture tests and
// the sample data's interface pictures.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace PictureWriter
{
    // argb(x, y) as 0xAARRGGBB, row 0 at the top.
    using Painter = std::function<uint32_t(uint32_t x, uint32_t y)>;

    std::string bmp24(uint32_t width, uint32_t height, const Painter& argb);
    std::string tga32(uint32_t width, uint32_t height, const Painter& argb);
}
