// The Cinepak decoder: known pictures from the writer's frames (V1 and V4 blocks,
// strips that share codebooks or continue one another, inter frames, partial
// codebooks), the colour conversion, clipping to the picture, broken frames that
// must end without drawing out of bounds or hanging, and the sound chunks.
#include "media/CinepackDecode.h"

#include "support/VideoFixtures.h"
#include "writers/AVIWriter.h"
#include "writers/CinepakWriter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
    using CinepakWriter::Block;
    using CinepakWriter::Entry;
    using VideoFixtures::grey;

    // Builds one codebook entry from four luma values. Chroma u and v default to 0, and by the
    // colour rule in CodebookColours zero chroma makes red, green and blue all equal to Y.
    Entry entry(uint8_t y0, uint8_t y1, uint8_t y2, uint8_t y3, int8_t u = 0, int8_t v = 0)
    {
        Entry e;
        e.y[0] = y0;
        e.y[1] = y1;
        e.y[2] = y2;
        e.y[3] = y3;
        e.u = u;
        e.v = v;
        return e;
    }

    // An entry with the same luma in all four places and zero chroma, so every pixel it draws
    // reads back as that grey level; flat(80) draws 80.
    Entry flat(uint8_t y)
    {
        return entry(y, y, y, y);
    }

    // A decoder on a movie of the given frames (no sound beyond two silent chunks).
    class CinepackDecodeTest : public ::testing::Test
    {
    protected:
        // Wraps the given Cinepak frames in an AVI with two 256-byte zero audio chunks at block
        // align 256, then initialises the shared decoder on it. Tests call this again to reopen
        // the same decoder on a new movie.
        bool open(uint32_t width, uint32_t height, const std::vector<std::string>& frames)
        {
            AVIWriter::Movie movie;
            movie.width = width;
            movie.height = height;
            movie.videoFrames = frames;
            movie.blockAlign = 256;
            movie.audioChunks = {std::string(256, '\0'), std::string(256, '\0')};
            return openBytes(AVIWriter::build(movie));
        }

        // Both diagnostic streams are pointed at the fixture's string stream before init, so
        // anything the decoder reports ends up in out.
        bool openBytes(const std::string& bytes)
        {
            decoder.setDiagnostics(out, out);
            return decoder.init(VideoFixtures::stream(bytes));
        }

        // Reads pixel (x, y) of the decoded RGB picture through the fixture's grey helper, passing
        // the decoder's current width.
        int at(uint32_t x, uint32_t y) const
        {
            return grey(decoder.getPicture(), decoder.getWidth(), x, y);
        }

        std::ostringstream out;
        CinepackDecode decoder;
    };

    // A frame with flags 0 and a single strip from row 0 and column 0 that covers the full width
    // and height. The key argument sets the strip kind, and the inter-frame test clears it.
    std::string oneStrip(uint16_t width, uint16_t height, const std::vector<std::string>& chunks, bool key = true)
    {
        return CinepakWriter::frame(0, width, height, {CinepakWriter::strip(key, 0, 0, height, width, chunks)});
    }
}

// The tiny fixture movie is 15 fps, 64 x 48 and three frames long, and its picture holds 3 bytes
// per pixel: 64 * 48 * 3 = 9216 bytes.
TEST_F(CinepackDecodeTest, TinyMovieDrawsItsKnownPictures)
{
    ASSERT_TRUE(openBytes(AVIWriter::build(VideoFixtures::tinyMovie())));
    EXPECT_FLOAT_EQ(15.0f, decoder.getFPS());
    EXPECT_EQ(64, decoder.getWidth());
    EXPECT_EQ(48, decoder.getHeight());
    EXPECT_EQ(std::vector<unsigned char>(64 * 48 * 3, 0), decoder.getPicture());   // black before the first frame
    for(unsigned int frame = 0; frame < 3; ++frame)
    {
        ASSERT_TRUE(decoder.decodeVideoFrame());
        EXPECT_EQ(VideoFixtures::tinyPicture(frame), decoder.getPicture()) << "frame " << frame;
        // V4 block 0 of the key frame: quarter k holds entry k, its pixels in entry order.
        if(frame == 0)
        {
            // Block 0 spans x 0 to 3. x 0 and 1 belong to quarter 0 (1, 2 over 3, 4) and x 2 and 3
            // to quarter 1 (51, 52 over 53, 54), so each 2 x 2 quarter reads its entry's four
            // values left to right, top row first.
            EXPECT_EQ((std::vector<int>{1, 2, 51, 52, 3, 4, 53, 54}),
                      (std::vector<int>{at(0, 0), at(1, 0), at(2, 0), at(3, 0), at(0, 1), at(1, 1), at(2, 1), at(3, 1)}));
        }
    }
    // After the third and last frame there is nothing more to decode.
    EXPECT_FALSE(decoder.decodeVideoFrame());
    EXPECT_EQ(VideoFixtures::tinyPicture(2), decoder.getPicture());   // the last picture stays

    // Rewinding sets the next frame back to 0 and clears the picture to black, so frame 0 then
    // decodes to the same picture as the first time.
    decoder.resetCurrentFrame();
    EXPECT_EQ(0u, decoder.getNextVideoFrame());
    EXPECT_EQ(std::vector<unsigned char>(64 * 48 * 3, 0), decoder.getPicture());
    ASSERT_TRUE(decoder.decodeVideoFrame());
    EXPECT_EQ(VideoFixtures::tinyPicture(0), decoder.getPicture());
}

TEST_F(CinepackDecodeTest, CodebookColours)
{
    // Holds the expected red, green and blue of the pixel drawn from entry e. With U = -3, U/2 is
    // -1 toward zero, so green is 100 + 1 = 101 and blue is 100 - 6 = 94; with U = 3, green is 99
    // and blue is 106.
    struct Case
    {
        Entry e;
        int r, g, b;
    };
    // red = Y + 2V, green = Y - U/2 - V (U/2 toward zero), blue = Y + 2U, clamped.
    for(const Case& c : {Case{flat(250), 250, 250, 250}, Case{entry(250, 250, 250, 250, 0, 10), 255, 240, 250},
                         Case{entry(100, 100, 100, 100, -3, 0), 100, 101, 94},
                         Case{entry(100, 100, 100, 100, 3, 0), 100, 99, 106},
                         Case{entry(10, 10, 10, 10, -20, -30), 0, 50, 0},
                         Case{entry(120, 120, 120, 120, 127, -128), 0, 185, 255}})
    {
        // Each case reopens a 4 x 4 movie in which one V1 block covers the whole picture from
        // entry 0, so bytes 0 to 2 are pixel (0, 0). Worked case: Y 10, U -20, V -30 gives red -50
        // clamped to 0, green 10 + 10 + 30 = 50, and blue -30 clamped to 0.
        ASSERT_TRUE(open(4, 4, {oneStrip(4, 4, {CinepakWriter::codebook(true, {c.e}), CinepakWriter::vectorsV1({0})})}));
        ASSERT_TRUE(decoder.decodeVideoFrame());
        const std::vector<unsigned char>& p = decoder.getPicture();
        EXPECT_EQ((std::vector<int>{c.r, c.g, c.b}), (std::vector<int>{p[0], p[1], p[2]}))
            << int(c.e.y[0]) << " u " << int(c.e.u) << " v " << int(c.e.v);
    }
}

TEST_F(CinepackDecodeTest, StripsShareCodebooksUnlessTheFrameSaysOtherwise)
{
    // Two strips of 4 rows; the second has no codebook of its own.
    const std::string first = CinepakWriter::strip(true, 0, 0, 4, 8, {CinepakWriter::codebook(true, {flat(80)}),
                                                                       CinepakWriter::vectorsV1({0, 0})});
    // The picture is 8 wide, so each 4-row strip is one row of two V1 blocks. Because its top row
    // is 0, the second strip follows the first and covers rows 4 to 7.
    const std::string second = CinepakWriter::strip(true, 0, 0, 4, 8, {CinepakWriter::vectorsV1({0, 0})});
    ASSERT_TRUE(open(8, 8, {CinepakWriter::frame(0, 8, 8, {first, second})}));
    ASSERT_TRUE(decoder.decodeVideoFrame());
    EXPECT_EQ(80, at(7, 7));   // flags bit 0 clear: strip 1 took strip 0's codebooks

    // Bit 0 set: strip 1 keeps its own codebook, still zeroed, and draws black.
    ASSERT_TRUE(open(8, 8, {CinepakWriter::frame(1, 8, 8, {first, second})}));
    ASSERT_TRUE(decoder.decodeVideoFrame());
    EXPECT_EQ(80, at(0, 0));
    // (7, 7) lies in the second strip, so 0 shows its blocks used that strip's own empty codebook,
    // while (0, 0) in the first strip still reads 80.
    EXPECT_EQ(0, at(7, 7));
}

TEST_F(CinepackDecodeTest, StripWithRowZeroContinuesThePreviousStrip)
{
    // The first strip covers rows 0 to 59; the second (y1 0, y2 field 60) rows 60 to 119.
    const auto v1Rows = [](size_t blockRows) { return std::vector<uint8_t>(blockRows * 2, 0); };
    // Fifteen block rows of two V1 indices each, 30 indices in all, fill the 60 rows of an 8-wide
    // strip.
    const std::string first = CinepakWriter::strip(true, 0, 0, 60, 8, {CinepakWriter::codebook(true, {flat(40)}),
                                                                        CinepakWriter::vectorsV1(v1Rows(15))});
    const std::string second = CinepakWriter::strip(true, 0, 0, 60, 8, {CinepakWriter::codebook(true, {flat(90)}),
                                                                         CinepakWriter::vectorsV1(v1Rows(15))});
    // The picture has 128 rows but the two strips end at row 119, so row 120 stays black. Flags 1
    // keeps each strip's own codebook: rows above 60 read 40 and rows from 60 read 90.
    ASSERT_TRUE(open(8, 128, {CinepakWriter::frame(1, 8, 128, {first, second})}));
    ASSERT_TRUE(decoder.decodeVideoFrame());
    EXPECT_EQ(40, at(0, 59));
    EXPECT_EQ(90, at(0, 60));
    EXPECT_EQ(90, at(7, 119));
    EXPECT_EQ(0, at(0, 120));

    // Stored rows (y1 not 0) are taken as they stand.
    const std::string absolute = CinepakWriter::strip(true, 8, 0, 12, 8, {CinepakWriter::codebook(true, {flat(70)}),
                                                                           CinepakWriter::vectorsV1(v1Rows(1))});
    // This strip covers rows 8 to 11, one block row, so rows 7 and 12 of the 16-row picture stay
    // black.
    ASSERT_TRUE(open(8, 16, {CinepakWriter::frame(1, 8, 16, {absolute})}));
    ASSERT_TRUE(decoder.decodeVideoFrame());
    EXPECT_EQ(0, at(0, 7));
    EXPECT_EQ(70, at(0, 8));
    EXPECT_EQ(0, at(0, 12));
}

TEST_F(CinepackDecodeTest, InterFramesAndPartialCodebooksChangeOnlyWhatTheyCode)
{
    Block skip, coded;
    skip.kind = Block::Skip;
    coded.kind = Block::V1;
    coded.index[0] = 3;
    // In the key frame, entries 0 to 3 are 10, 20, 30 and 40; block 0 uses entry 0 (10) and block
    // 1 uses entry 1 (20).
    const std::string key = oneStrip(8, 4, {CinepakWriter::codebook(true, {flat(10), flat(20), flat(30), flat(40)}),
                                            CinepakWriter::vectorsV1({0, 1})});
    // Entry 3 and only entry 3 is replaced; the second block is skipped.
    const std::string inter = oneStrip(8, 4, {CinepakWriter::partialCodebook(true, {{3, flat(200)}}),
                                              CinepakWriter::vectors({coded, skip}, true)}, false);
    // Every block is skipped, so the picture must stay byte for byte the same.
    const std::string nothing = oneStrip(8, 4, {CinepakWriter::vectors({skip, skip}, true)}, false);
    // With no codebook chunk, the blocks use entries 2 and 3 as earlier frames left them: 30 from
    // the key frame and 200 from the partial update.
    const std::string reuse = oneStrip(8, 4, {CinepakWriter::vectorsV1({2, 3})});
    ASSERT_TRUE(open(8, 4, {key, inter, nothing, reuse}));
    // Return values are not checked here; the pixels alone show what each frame changed.
    decoder.decodeVideoFrame();
    EXPECT_EQ(10, at(0, 0));
    EXPECT_EQ(20, at(4, 0));
    decoder.decodeVideoFrame();
    EXPECT_EQ(200, at(0, 0));
    EXPECT_EQ(20, at(4, 0));
    const std::vector<unsigned char> before = decoder.getPicture();
    decoder.decodeVideoFrame();
    EXPECT_EQ(before, decoder.getPicture());
    decoder.decodeVideoFrame();
    EXPECT_EQ(30, at(0, 0));    // the untouched entry 2 keeps its value
    EXPECT_EQ(200, at(4, 0));
}

TEST_F(CinepackDecodeTest, FlagWordsSpanManyBlocks)
{
    // 40 blocks alternating V4 and V1 need two flag words in a 0x30 chunk.
    std::vector<Block> blocks(40);
    for(size_t i = 0; i < blocks.size(); ++i)
    {
        // Even blocks are V4 and odd blocks V1, with every index of block i set to i % 3. A V4
        // block therefore draws flat 11, 22 or 33, and a V1 block 44, 55 or 66.
        blocks[i].kind = i % 2 ? Block::V1 : Block::V4;
        blocks[i].index[0] = blocks[i].index[1] = blocks[i].index[2] = blocks[i].index[3] = static_cast<uint8_t>(i % 3);
    }
    std::vector<Entry> v4 = {flat(11), flat(22), flat(33)}, v1 = {flat(44), flat(55), flat(66)};
    // 160 x 4 is one row of 40 blocks. The first codebook chunk fills the book the V4 blocks read
    // and the second the one the V1 blocks read.
    ASSERT_TRUE(open(160, 4, {oneStrip(160, 4, {CinepakWriter::codebook(false, v4), CinepakWriter::codebook(true, v1),
                                                CinepakWriter::vectors(blocks, false)})}));
    ASSERT_TRUE(decoder.decodeVideoFrame());
    // Pixel (i * 4 + 3, 3) is the bottom-right corner of block i. For example, block 5 is V1 with
    // index 2, giving 44 + 22 = 66, and block 4 is V4 with index 1, giving 22.
    for(size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(i % 2 ? 44 + 11 * int(i % 3) : 11 + 11 * int(i % 3), at(static_cast<uint32_t>(i * 4 + 3), 3)) << i;
}

TEST_F(CinepackDecodeTest, RectanglesAreClippedToThePicture)
{
    // A 10 x 6 picture; the frame codes 16 x 8 and a strip claims 64 columns.
    std::vector<uint8_t> indices(16 * 2, 0);
    // 64 columns by 8 rows is 16 by 2 blocks, 32 indices, all drawing the one entry 99.
    const std::string frame =
        CinepakWriter::frame(0, 16, 8, {CinepakWriter::strip(true, 0, 0, 8, 64, {CinepakWriter::codebook(true, {flat(99)}),
                                                                                  CinepakWriter::vectorsV1(indices)})});
    ASSERT_TRUE(open(10, 6, {frame}));
    ASSERT_TRUE(decoder.decodeVideoFrame());
    // The picture keeps the movie's 10 x 6 size, 180 bytes, whatever the frame and strip claim,
    // and its last pixel (9, 5) is still drawn.
    ASSERT_EQ(10u * 6u * 3u, decoder.getPicture().size());
    EXPECT_EQ(99, at(9, 5));
    EXPECT_EQ(99, at(0, 0));

    // A strip wholly outside the picture draws nothing.
    const std::string outside = CinepakWriter::frame(
        0, 16, 8, {CinepakWriter::strip(true, 200, 200, 204, 204, {CinepakWriter::codebook(true, {flat(99)}),
                                                                   CinepakWriter::vectorsV1({0})})});
    // The strip's rows and columns start at 200, far past the 10 x 6 picture, so the whole picture
    // stays black.
    ASSERT_TRUE(open(10, 6, {outside}));
    ASSERT_TRUE(decoder.decodeVideoFrame());
    EXPECT_EQ(std::vector<unsigned char>(10 * 6 * 3, 0), decoder.getPicture());
}

TEST_F(CinepackDecodeTest, BrokenFramesEndWithoutTouchingThePicture)
{
    const std::string good = oneStrip(8, 4, {CinepakWriter::codebook(true, {flat(60)}), CinepakWriter::vectorsV1({0, 0})});
    const std::string later = oneStrip(8, 4, {CinepakWriter::codebook(true, {flat(61)}), CinepakWriter::vectorsV1({0, 0})});
    // Returns a changed copy of the frame, so later's own bytes stay intact for every case.
    const auto withByte = [](std::string bytes, size_t at, char value) { return bytes.replace(at, 1, 1, value); };
    // Byte offsets: frame header 10, strip header 12 (size at 11..13), chunk header 4 (size at 23..25).
    std::string tooManyStrips;
    {
        // Thirty-two empty strips of height 0 come before one that would draw 61; the check on 60
        // shows that no strip of this frame is drawn.
        std::vector<std::string> strips(33, CinepakWriter::strip(true, 0, 0, 0, 8, {}));
        strips.back() = CinepakWriter::strip(true, 0, 0, 4, 8, {CinepakWriter::codebook(true, {flat(61)}),
                                                                CinepakWriter::vectorsV1({0, 0})});
        tooManyStrips = CinepakWriter::frame(0, 8, 4, strips);
    }
    struct Case
    {
        const char* name;
        std::string frame;
    };
    // Each case breaks a copy of later, which would draw 61. Header only stops one byte short of
    // the 10-byte frame header, and the strip size 11 and chunk sizes 0 and 3 fall under their
    // headers. Writing 0x40 into the middle chunk-size byte makes the chunk run far beyond its
    // strip.
    for(const Case& c : {Case{"empty", ""}, Case{"header only", later.substr(0, 9)},
                         Case{"strip cut short", later.substr(0, later.size() - 1)},
                         Case{"strip size below its header", withByte(later, 13, 11)},
                         Case{"chunk size 0", withByte(withByte(later, 25, 0), 24, 0)},
                         Case{"chunk size below its header", withByte(withByte(later, 25, 3), 24, 0)},
                         Case{"chunk past its strip", withByte(later, 24, 0x40)},
                         Case{"33 strips", tooManyStrips}})
    {
        SCOPED_TRACE(c.name);
        // Each broken frame sits between two good frames that draw 60, so the decoder must step
        // past it and still read the third frame.
        ASSERT_TRUE(open(8, 4, {good, c.frame, good}));
        ASSERT_TRUE(decoder.decodeVideoFrame());
        ASSERT_TRUE(decoder.decodeVideoFrame());   // broken, but read: the next one is due
        // Reading 60 rather than 61 shows that nothing of the broken frame was drawn.
        EXPECT_EQ(60, at(7, 3));
        ASSERT_TRUE(decoder.decodeVideoFrame());
        // Exactly three frames were read and nothing follows.
        EXPECT_FALSE(decoder.decodeVideoFrame());
    }
}

TEST_F(CinepackDecodeTest, VectorsEndWhenTheirDataRunsOut)
{
    // Two blocks promised, one index given; a flag word cut short.
    ASSERT_TRUE(open(8, 4, {oneStrip(8, 4, {CinepakWriter::codebook(true, {flat(60)}), CinepakWriter::vectorsV1({0})}),
                            oneStrip(8, 4, {CinepakWriter::chunk(0x30, std::string(3, '\xFF'))})}));
    // Frame 1 promises two blocks but gives one index, so block 0 is drawn as 60 and block 1 stays
    // black.
    ASSERT_TRUE(decoder.decodeVideoFrame());
    EXPECT_EQ(60, at(0, 0));
    EXPECT_EQ(0, at(4, 0));
    // Frame 2's 0x30 chunk holds only 3 bytes, short of one flag word, so it ends without changing
    // the picture.
    ASSERT_TRUE(decoder.decodeVideoFrame());
    EXPECT_EQ(60, at(0, 0));
}

TEST_F(CinepackDecodeTest, EncoderRoundTrip)
{
    // Flat grey areas code exactly; an inter frame codes only the moved square.
    const uint32_t w = 30, h = 22;
    // An RGB picture with three equal bytes per pixel. 30 x 22 is not a multiple of 4, so the edge
    // blocks are clipped.
    std::vector<uint8_t> picture(w * h * 3);
    // Paints an 8 x 8 square of 230 at columns squareX to squareX + 7 and rows 4 to 11, over a
    // background of 40 left of column 15 and 120 from there on. It returns a copy of the buffer.
    const auto paint = [&](uint32_t squareX) {
        for(uint32_t y = 0; y < h; ++y)
            for(uint32_t x = 0; x < w; ++x)
            {
                const bool square = x >= squareX && x < squareX + 8 && y >= 4 && y < 12;
                const uint8_t g = square ? 230 : static_cast<uint8_t>(x < 15 ? 40 : 120);
                std::fill_n(&picture[(y * w + x) * 3], 3, g);
            }
        return picture;
    };
    CinepakWriter::Encoder encoder(w, h, 8);
    const std::string key = encoder.encode(paint(4), true);
    const std::vector<uint8_t> second = paint(8);
    const std::string inter = encoder.encode(second, false);
    EXPECT_LT(inter.size(), key.size());
    ASSERT_TRUE(open(w, h, {key, inter}));
    ASSERT_TRUE(decoder.decodeVideoFrame());
    // paint(4) repaints the shared buffer to rebuild the first picture for comparison.
    EXPECT_EQ(paint(4), decoder.getPicture());
    ASSERT_TRUE(decoder.decodeVideoFrame());
    EXPECT_EQ(second, decoder.getPicture());
}

TEST_F(CinepackDecodeTest, AudioChunksDecodeInTurn)
{
    ASSERT_TRUE(openBytes(AVIWriter::build(VideoFixtures::tinyMovie())));
    // The tiny movie's sound is mono at 22050 samples per second, and each chunk gives 500
    // samples.
    EXPECT_EQ(1, decoder.getAudioChannels());
    EXPECT_EQ(22050u, decoder.getAudioSamplesPerSec());
    ASSERT_TRUE(decoder.decodeAudioFrame());
    EXPECT_EQ(500u, decoder.getAudioSamples().size());
    ASSERT_TRUE(decoder.decodeAudioFrame());
    EXPECT_FALSE(decoder.decodeAudioFrame());
    EXPECT_EQ(3u, decoder.getVideoFrames().size());   // the two lists advance apart

    // Sound that is not ADPCM is refused chunk by chunk.
    AVIWriter::Movie movie = VideoFixtures::tinyMovie();
    // With format tag 1 the chunk is refused, yet the next audio frame still moves on to 1.
    movie.formatTag = 1;
    ASSERT_TRUE(openBytes(AVIWriter::build(movie)));
    EXPECT_FALSE(decoder.decodeAudioFrame());
    EXPECT_EQ(1u, decoder.getNextAudioFrame());
}

TEST_F(CinepackDecodeTest, UnusableVideosLeaveTheDecoderEmpty)
{
    AVIWriter::Movie huge = VideoFixtures::tinyMovie();
    huge.width = 8193;
    AVIWriter::Movie empty = VideoFixtures::tinyMovie();
    empty.height = 0;
    for(const std::string& bytes : {std::string("RIFF"), AVIWriter::build(huge), AVIWriter::build(empty)})
    {
        // A cut-off RIFF header, a width of 8193 and a height of 0 are all refused. After each
        // failed init, the reused decoder reports no rate, size, channels or picture and decodes
        // nothing.
        EXPECT_FALSE(openBytes(bytes));
        EXPECT_FALSE(decoder.decodeVideoFrame());
        EXPECT_FALSE(decoder.decodeAudioFrame());
        EXPECT_EQ(0.0f, decoder.getFPS());
        EXPECT_EQ(0, decoder.getWidth());
        EXPECT_EQ(0, decoder.getAudioChannels());
        EXPECT_TRUE(decoder.getPicture().empty());
    }
}
