// Small videos for the tests of the video reader, decoders and player: a 64 x 48
// movie whose three frames draw known grey levels (a key frame mixing V1 and V4
// blocks, an inter frame coding two blocks, an inter frame coding none) and two
// one-block ADPCM chunks, and the streams the engine would hand over.
#pragma once

#include "writers/AVIWriter.h"

#include <OgreDataStream.h>

#include <cstdint>
#include <string>
#include <vector>

namespace VideoFixtures
{
    constexpr uint32_t TinyWidth = 64;
    constexpr uint32_t TinyHeight = 48;

    // Grey codebook entries (U = V = 0): every pixel is its own luminance.
    // V4 entry k holds 50k + 1 .. 50k + 4; V1 entry 0 holds 100, 110, 120, 130
    // and entry 1 200, 210, 220, 230.
    AVIWriter::Movie tinyMovie();
    // The movie's picture after frames 0, 1, 2 (RGB, rows from the top).
    std::vector<unsigned char> tinyPicture(unsigned int frame);

    // An engine stream over the bytes, as an archive or a file would give it.
    Ogre::DataStreamPtr stream(const std::string& bytes);

    // The grey level (red byte) of pixel (x, y) of an RGB picture of that width.
    int grey(const std::vector<unsigned char>& picture, uint32_t width, uint32_t x, uint32_t y);
}
