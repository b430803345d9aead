/*
 * Builds a tiny Cinepak movie with ADPCM audio and, separately, paints the pictures a correct
 * decoder should produce from it, so tests can compare the two. Helpers make grey codebook entries
 * and V1 or V4 blocks, wholeFrame wraps block chunks in one strip covering the full 64 x 48 frame,
 * and paintV1 and paintV4 fill 4 x 4 blocks of an RGB picture by the same layout.
 */
#include "support/VideoFixtures.h"

#include "writers/ADPCMWriter.h"
#include "writers/CinepakWriter.h"

#include <OgreDataStream.h>

#include <memory>

namespace
{
    CinepakWriter::Entry greyEntry(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
    {
        CinepakWriter::Entry e;
        e.y[0] = a;
        e.y[1] = b;
        e.y[2] = c;
        e.y[3] = d;
        return e;
    }

    CinepakWriter::Block v1(uint8_t index)
    {
        CinepakWriter::Block b;
        b.kind = CinepakWriter::Block::V1;
        b.index[0] = index;
        return b;
    }

    CinepakWriter::Block v4(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
    {
        CinepakWriter::Block block;
        block.kind = CinepakWriter::Block::V4;
        block.index[0] = a;
        block.index[1] = b;
        block.index[2] = c;
        block.index[3] = d;
        return block;
    }

    constexpr uint32_t BlocksPerRow = VideoFixtures::TinyWidth / 4;
    // 16 blocks per row and 12 rows, so 192 blocks.
    constexpr uint32_t Blocks = BlocksPerRow * (VideoFixtures::TinyHeight / 4);

    std::string wholeFrame(bool key, const std::vector<std::string>& chunks)
    {
        using namespace VideoFixtures;
        return CinepakWriter::frame(0, TinyWidth, TinyHeight,
                                    {CinepakWriter::strip(key, 0, 0, TinyHeight, TinyWidth, chunks)});
    }

    // Paints one block of the expected picture.
    void paintV1(std::vector<unsigned char>& picture, uint32_t block, const uint8_t y[4])
    {
        // Block numbers run along rows: block 17 starts at pixel (4, 4).
        const uint32_t bx = block % BlocksPerRow * 4, by = block / BlocksPerRow * 4;
        for(uint32_t r = 0; r < 4; ++r)
            for(uint32_t c = 0; c < 4; ++c)
            {
                unsigned char* p = &picture[((by + r) * VideoFixtures::TinyWidth + bx + c) * 3];
                // Each luminance of a V1 entry fills a 2 x 2 quarter of the block, quarters taken
                // left to right, then top to bottom.
                p[0] = p[1] = p[2] = y[(r / 2) * 2 + c / 2];
            }
    }

    void paintV4(std::vector<unsigned char>& picture, uint32_t block, const uint8_t* quarters[4])
    {
        const uint32_t bx = block % BlocksPerRow * 4, by = block / BlocksPerRow * 4;
        for(uint32_t r = 0; r < 4; ++r)
            for(uint32_t c = 0; c < 4; ++c)
            {
                unsigned char* p = &picture[((by + r) * VideoFixtures::TinyWidth + bx + c) * 3];
                // Each quarter has its own entry, and each of that entry's four luminances fills
                // one pixel of the quarter.
                p[0] = p[1] = p[2] = quarters[(r / 2) * 2 + c / 2][(r % 2) * 2 + c % 2];
            }
    }
}

namespace VideoFixtures
{
    AVIWriter::Movie tinyMovie()
    {
        std::vector<CinepakWriter::Entry> v4Book, v1Book = {greyEntry(100, 110, 120, 130), greyEntry(200, 210, 220, 230)};
        for(uint8_t k = 0; k < 4; ++k)
            v4Book.push_back(greyEntry(50 * k + 1, 50 * k + 2, 50 * k + 3, 50 * k + 4));

        // Key frame: every block is V1 entry 0, except block 0, made of V4 entries 0 to 3, and
        // block 1, V1 entry 1.
        std::vector<CinepakWriter::Block> key(Blocks, v1(0));
        key[0] = v4(0, 1, 2, 3);
        key[1] = v1(1);
        std::vector<CinepakWriter::Block> inter(Blocks);
        for(CinepakWriter::Block& b : inter)
            b.kind = CinepakWriter::Block::Skip;
        // All-skip blocks for the third frame, copied before inter gets its two coded blocks.
        std::vector<CinepakWriter::Block> none = inter;
        inter[0] = v1(1);
        inter[2] = v4(3, 3, 3, 3);

        AVIWriter::Movie movie;
        movie.width = TinyWidth;
        movie.height = TinyHeight;
        movie.rate = 15;
        movie.videoFrames = {
            wholeFrame(true, {CinepakWriter::codebook(false, v4Book), CinepakWriter::codebook(true, v1Book),
                              CinepakWriter::vectors(key, false)}),
            wholeFrame(false, {CinepakWriter::vectors(inter, true)}),
            wholeFrame(false, {CinepakWriter::vectors(none, true)})};
        movie.keyFrames = {true, false, false};
        movie.channels = 1;
        movie.blockAlign = 256;
        for(const std::string& block : ADPCMWriter::encode(ADPCMWriter::tone(440.0f, 0.04f, 22050, 1), 1, 256))
            movie.audioChunks.push_back(block);
        // Keeps exactly two chunks, cutting extra ones or repeating the first.
        movie.audioChunks.resize(2, movie.audioChunks.front());
        return movie;
    }

    std::vector<unsigned char> tinyPicture(unsigned int frame)
    {
        std::vector<unsigned char> picture(TinyWidth * TinyHeight * 3);
        const uint8_t v1Zero[4] = {100, 110, 120, 130}, v1One[4] = {200, 210, 220, 230};
        uint8_t v4[4][4];
        for(int k = 0; k < 4; ++k)
            for(int p = 0; p < 4; ++p)
                v4[k][p] = static_cast<uint8_t>(50 * k + p + 1);
        for(uint32_t b = 0; b < Blocks; ++b)
            paintV1(picture, b, v1Zero);
        const uint8_t* first[4] = {v4[0], v4[1], v4[2], v4[3]};
        paintV4(picture, 0, first);
        paintV1(picture, 1, v1One);
        // Frames 1 and 2 look the same because the third frame skips every block; e.g. pixel (0,
        // 0) is 1 after frame 0 and 200 after frame 1, and pixel (9, 1) in block 2 goes from 100
        // to 154.
        if(frame >= 1)
        {
            paintV1(picture, 0, v1One);
            const uint8_t* third[4] = {v4[3], v4[3], v4[3], v4[3]};
            paintV4(picture, 2, third);
        }
        return picture;
    }

    Ogre::DataStreamPtr stream(const std::string& bytes)
    {
        auto memory = std::make_shared<Ogre::MemoryDataStream>(bytes.size());
        if(!bytes.empty())
            std::copy(bytes.begin(), bytes.end(), memory->getPtr());
        return memory;
    }

    int grey(const std::vector<unsigned char>& picture, uint32_t width, uint32_t x, uint32_t y)
    {
        // Uses at, so a pixel outside the picture throws std::out_of_range.
        return picture.at((static_cast<size_t>(y) * width + x) * 3);
    }
}
