// Decodes the two simple picture formats the older game ships, BMP and TGA, with
// every header field and every run checked against the bytes present, so that no
// damaged picture from the data files reaches the engine's image codec.
// TextureLoader uses it for those two types. Work and memory are bounded by the
// picture size, which the caller limits (8192 x 8192 here as well).
#pragma once

#include <OgreImage.h>

#include <cstdint>
#include <string>

class PictureDecoder
{
public:
    static constexpr unsigned int MaxSize = 8192;

    // The picture, top row first, as the engine's codec would give it: 24-bit
    // colour as PF_BYTE_BGR, colour with alpha as PF_BYTE_BGRA, grey as PF_L8.
    // False with `error` saying what is wrong; the image is then untouched.
    //
    // BMP: 1, 4, 8, 16, 24 and 32 bits, uncompressed, RLE8, RLE4 or bit fields,
    // bottom-up or top-down, core or longer info headers.
    static bool decodeBmp(const std::string& bytes, Ogre::Image& image, std::string& error);
    // TGA: colour-mapped, true colour (15 to 32 bits) and grey, plain or
    // run-length encoded, either vertical order, left-to-right or mirrored.
    static bool decodeTga(const std::string& bytes, Ogre::Image& image, std::string& error);

    // The unsigned little-endian field of `count` bytes (1 to 4) at `at`, as both
    // formats store them; the caller has checked that it lies inside the bytes.
    static uint32_t littleEndian(const std::string& bytes, size_t at, int count);
};
