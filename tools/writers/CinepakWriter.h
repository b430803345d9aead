// Writes Cinepak frames, for tests, fuzz seeds, benchmarks and the sample data:
// the chunks one by one (codebooks full or partial, V1 and V4, vectors of key
// and inter frames with skipped blocks), and a small encoder that turns RGB
// pictures into key and inter frames. Sizes are big-endian, strips and chunks
// with a one-byte id and a three-byte size (a two-byte id with a zero second
// byte, as long as the size stays below 64 KiB).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace CinepakWriter
{
    // A codebook entry as stored: the luminance of the 2 x 2 pixels (top-left,
    // top-right, bottom-left, bottom-right), then the shared colour difference.
    struct Entry
    {
        uint8_t y[4] = {0, 0, 0, 0};
        int8_t u = 0;
        int8_t v = 0;
    };

    // How one 4 x 4 block is coded in a vector chunk.
    struct Block
    {
        enum Kind
        {
            Skip,    // inter frames only: the block keeps the previous picture
            V1,      // one V1 entry, each of its pixels drawn 2 x 2
            V4       // four V4 entries: top-left, top-right, bottom-left, bottom-right quarters
        };
        Kind kind = V1;
        uint8_t index[4] = {0, 0, 0, 0};
    };

    // The pixels a decoder draws for an entry: RGB of the four pixels in entry order.
    void entryToRgb(const Entry& entry, uint8_t rgb[4][3]);
    // The entry closest to four RGB pixels (in entry order).
    Entry entryFromRgb(const uint8_t rgb[4][3]);

    // Codebook chunks of up to 256 entries: full (0x20 V4, 0x22 V1) or
    // partial (0x21, 0x23), which replace only the listed entry numbers.
    std::string codebook(bool v1, const std::vector<Entry>& entries);
    std::string partialCodebook(bool v1, const std::vector<std::pair<uint8_t, Entry>>& updates);
    // Vector chunks, blocks in row order: 0x32 (all V1), 0x30 (V1 or V4,
    // no Skip), 0x31 (inter frame: Skip, V1 or V4).
    std::string vectorsV1(const std::vector<uint8_t>& indices);
    std::string vectors(const std::vector<Block>& blocks, bool inter);
    // Any chunk: an id and its body.
    std::string chunk(uint8_t id, const std::string& body);

    // A strip (y2 is the strip's height when y1 is 0) and a frame.
    std::string strip(bool key, uint16_t y1, uint16_t x1, uint16_t y2, uint16_t x2,
                      const std::vector<std::string>& chunks);
    std::string frame(uint8_t flags, uint16_t width, uint16_t height, const std::vector<std::string>& strips);

    // Turns a sequence of pictures (RGB, rows from the top) into frames: a key
    // frame codes every block, an inter frame only the blocks that changed.
    // Flat 2 x 2 areas become V1 blocks; each strip carries its own codebooks,
    // made exact when a strip has at most 256 different entries and coarser
    // otherwise.
    class Encoder
    {
    public:
        Encoder(unsigned int width, unsigned int height, unsigned int stripHeight = 48);
        std::string encode(const std::vector<uint8_t>& rgb, bool key);

    private:
        unsigned int mWidth;
        unsigned int mHeight;
        unsigned int mStripHeight;
        std::vector<uint8_t> mPrevious;
    };
}
