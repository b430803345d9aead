/*
 * Encodes pictures from a painter function in two uncompressed formats. bmp24() writes a bitmap
 * with a 54-byte header and rows stored bottom-up. tga32() writes a Targa file with an 18-byte
 * header, rows top-down and alpha. Both call the painter once per pixel and split its 0xAARRGGBB
 * value into bytes, lowest first.
 */
#include "writers/PictureWriter.h"

#include "writers/BinaryWriter.h"

namespace PictureWriter
{
    std::string bmp24(uint32_t width, uint32_t height, const Painter& argb)
    {
        // Rounds each row up to a multiple of four bytes: width 5 gives 15 bytes, padded to 16.
        const uint32_t rowSize = (width * 3 + 3) & ~3u;
        const uint32_t dataSize = rowSize * height;
        BinaryWriter out;
        // The size field is the 54 header bytes plus the pixel data, and the pixels start at 54. A
        // 40-byte info header follows: positive height means rows bottom-up, one plane, 24 bits,
        // no compression, 2835 pixels per metre.
        out.bytes("BM").u32(54 + dataSize).u32(0).u32(54);
        out.u32(40).i32(static_cast<int32_t>(width)).i32(static_cast<int32_t>(height)).u16(1).u16(24);
        out.u32(0).u32(dataSize).u32(2835).u32(2835).u32(0).u32(0);
        // Rows bottom-up, blue green red, each padded to four bytes.
        for(uint32_t row = 0; row < height; ++row)
        {
            const uint32_t y = height - 1 - row;
            for(uint32_t x = 0; x < width; ++x)
            {
                const uint32_t c = argb(x, y);
                // Blue is the lowest byte of the painter's value, so taking the bytes low to high
                // yields blue, green, red.
                out.u8(c & 0xFF).u8((c >> 8) & 0xFF).u8((c >> 16) & 0xFF);
            }
            out.zeros(rowSize - width * 3);
        }
        return out.str();
    }

    std::string tga32(uint32_t width, uint32_t height, const Painter& argb)
    {
        BinaryWriter out;
        out.u8(0).u8(0).u8(2);                  // no id, no palette, true colour
        out.zeros(5);                           // palette description
        out.u16(0).u16(0).u16(static_cast<uint16_t>(width)).u16(static_cast<uint16_t>(height));
        out.u8(32).u8(0x28);                    // 8 alpha bits, rows top to bottom
        for(uint32_t y = 0; y < height; ++y)
            for(uint32_t x = 0; x < width; ++x)
            {
                const uint32_t c = argb(x, y);
                out.u8(c & 0xFF).u8((c >> 8) & 0xFF).u8((c >> 16) & 0xFF).u8(c >> 24);
            }
        return out.str();
    }
}
