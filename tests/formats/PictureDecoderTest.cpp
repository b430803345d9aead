// Our own bitmap and Targa decoding: every kind of picture the two formats hold
// decodes to what the engine's image codec makes of it, and damaged headers,
// tables and runs are refused with a reason instead of reaching any codec.
#include "formats/PictureDecoder.h"
#include "support/EngineRoot.h"
#include "writers/BinaryWriter.h"
#include "writers/PictureWriter.h"

#include <OgreDataStream.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // A bitmap file: file header, 40-byte info header (or the 12-byte core one),
    // colour table (all of it in use) and pixels as given.
    std::string bmp(int32_t width, int32_t height, uint16_t bpp, uint32_t compression, const std::string& table,
                    const std::string& pixels, bool core = false)
    {
        // The pixel offset is 14 bytes of file header, then the info header, then the table. For
        // example, a 4-colour table after a 40-byte header gives 14 + 40 + 16 = 70.
        const uint32_t info = core ? 12 : 40;
        const uint32_t offset = 14 + info + static_cast<uint32_t>(table.size());
        BinaryWriter out;
        // The file-size field is the pixel offset plus the pixel bytes, then a reserved zero, the
        // offset and the info size.
        out.bytes("BM").u32(offset + static_cast<uint32_t>(pixels.size())).u32(0).u32(offset).u32(info);
        if(core)
            out.u16(static_cast<uint16_t>(width)).u16(static_cast<uint16_t>(height)).u16(1).u16(bpp);
        else
            out.i32(width).i32(height).u16(1).u16(bpp).u32(compression).u32(static_cast<uint32_t>(pixels.size()))
                .u32(2835).u32(2835).u32(static_cast<uint32_t>(table.size() / 4)).u32(0);
        return out.bytes(table).bytes(pixels).str();
    }

    std::string palette(const std::vector<uint32_t>& rgb, bool core = false)
    {
        BinaryWriter out;
        for(uint32_t c : rgb)
        {
            // Each entry is written blue, green, red from 0xRRGGBB. Core tables take 3 bytes an
            // entry, and the others add a fourth zero byte.
            out.u8(c & 0xFF).u8((c >> 8) & 0xFF).u8((c >> 16) & 0xFF);
            if(!core)
                out.u8(0);
        }
        return out.str();
    }

    std::string greyRamp()
    {
        std::vector<uint32_t> ramp;
        // Entry i has all three channels equal to i, so an 8-bit index reads back as the same grey
        // level.
        for(uint32_t i = 0; i < 256; ++i)
            ramp.push_back(i * 0x010101u);
        return palette(ramp);
    }

    // A Targa file: header, colour map and pixel bytes as given.
    std::string tga(uint8_t type, uint16_t width, uint16_t height, uint8_t depth, uint8_t descriptor,
                    const std::string& pixels, uint16_t mapLength = 0, uint8_t mapDepth = 0, const std::string& map = "",
                    const std::string& id = "")
    {
        BinaryWriter out;
        // Writes the id length, then a colour map type of 1 only when a map length is given, the
        // image type, a map start of 0, the map length and its depth.
        out.u8(static_cast<uint8_t>(id.size())).u8(mapLength ? 1 : 0).u8(type).u16(0).u16(mapLength).u8(mapDepth);
        // The origin is 0, 0. Bit 0x20 of the descriptor, set by most cases, puts the first row at
        // the top, while 0 gives bottom-up rows.
        out.u16(0).u16(0).u16(width).u16(height).u8(depth).u8(descriptor);
        return out.bytes(id).bytes(map).bytes(pixels).str();
    }

    std::string bytesOf(std::initializer_list<int> values)
    {
        std::string s;
        for(int v : values)
            s.push_back(static_cast<char>(v));
        return s;
    }

    bool decode(const std::string& type, const std::string& bytes, Ogre::Image& image, std::string& error)
    {
        // Any type other than "bmp" goes to the Targa decoder.
        return type == "bmp" ? PictureDecoder::decodeBmp(bytes, image, error)
                             : PictureDecoder::decodeTga(bytes, image, error);
    }

    // Packs a colour from x and y. The top two bits step with x % 4, so pictures with alpha get
    // four different alpha levels across each row.
    const auto painter = [](uint32_t x, uint32_t y) { return 0x40000000u * (x % 4) | (x * 37u << 16) | (y * 91u << 8) | 0x5Au; };

    struct Good
    {
        const char* what;
        const char* type;
        std::string bytes;
        // The codec reads the unused top bit of 15- and 16-bit colours without
        // alpha as alpha and makes them transparent; ours keeps them opaque.
        bool alphaAsCodec = true;
    };

    std::vector<Good> goodPictures()
    {
        // 8 x 3 four-bit picture, RLE4: a run, a literal and a jump.
        const std::string rle4 = bytesOf({8, 0x12, 0, 0,                       // row 0: 1 2 1 2 1 2 1 2
                                          0, 4, 0x34, 0x56, 0, 2, 3, 1,          // row 1: literal 3 4 5 6, jump 3 right 1 up
                                          0, 1});
        // 5 x 2 eight-bit RLE8: a run and an odd literal with its padding.
        const std::string rle8 = bytesOf({5, 7, 0, 0, 0, 3, 1, 2, 3, 0, 2, 9, 0, 1});
        return {
            {"24-bit bitmap", "bmp", PictureWriter::bmp24(7, 5, painter)},
            {"32-bit top-down bitmap", "bmp",
             bmp(3, -2, 32, 0, "", bytesOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}))},
            {"16-bit bitmap", "bmp", bmp(2, 2, 16, 0, "", bytesOf({0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C, 0xFF, 0x7F})),
             false},
            {"16-bit bitmap with 5-6-5 colour masks", "bmp",
             bmp(2, 2, 16, 3, BinaryWriter().u32(0xF800).u32(0x07E0).u32(0x001F).str(),
                 bytesOf({0x1F, 0x00, 0xE0, 0x07, 0x00, 0xF8, 0xFF, 0xFF}))},
            {"8-bit bitmap with a colour table", "bmp",
             bmp(3, 2, 8, 0, palette({0xFF0000, 0x00FF00, 0x0000FF, 0x123456}), bytesOf({0, 1, 2, 0, 3, 2, 1, 0}))},
            {"8-bit grey bitmap", "bmp", bmp(3, 1, 8, 0, greyRamp(), bytesOf({0, 128, 255, 0}))},
            {"4-bit bitmap", "bmp", bmp(3, 1, 4, 0, palette({0x000080, 0xFFFF00, 0x808080}), bytesOf({0x01, 0x20, 0, 0}))},
            {"1-bit bitmap", "bmp", bmp(10, 1, 1, 0, palette({0x204060, 0xFFA000}), bytesOf({0xA5, 0x80, 0, 0}))},
            {"core bitmap", "bmp", bmp(2, 1, 1, 0, palette({0x0000FF, 0xFF00FF}, true), bytesOf({0x80, 0, 0, 0}), true)},
            {"RLE8 bitmap", "bmp",
             bmp(5, 2, 8, 1, palette({0, 0x111111, 0x2200AA, 0x330033, 0, 0, 0, 0x77FF77, 0, 0x999900}), rle8)},
            {"RLE4 bitmap", "bmp",
             bmp(8, 3, 4, 2, palette({0, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF}), rle4)},
            {"32-bit Targa", "tga", PictureWriter::tga32(6, 4, painter)},
            {"24-bit bottom-up Targa", "tga", tga(2, 2, 2, 24, 0, bytesOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}))},
            {"grey Targa", "tga", tga(3, 3, 1, 8, 0x20, bytesOf({0, 100, 255}))},
            {"colour-mapped Targa", "tga",
             tga(1, 2, 2, 8, 0x20, bytesOf({0, 1, 1, 0}), 2, 24, bytesOf({0, 0, 255, 255, 128, 0}), "an id")},
            {"run-length 24-bit Targa", "tga",
             tga(10, 4, 2, 24, 0x20, bytesOf({0x82, 10, 20, 30, 0x04, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}))},
            {"run-length colour-mapped Targa", "tga",
             tga(9, 3, 1, 8, 0x20, bytesOf({0x81, 1, 0x00, 0}), 2, 32, bytesOf({1, 2, 3, 4, 200, 150, 100, 50}))},
            {"15-bit Targa", "tga", tga(2, 2, 1, 15, 0x20, bytesOf({0x1F, 0x00, 0xE0, 0x7F})), false},
        };
    }

    class PictureDecoderTest : public ::testing::Test
    {
    protected:
        // The engine's codec is needed as the reference, so it is made ready before each test.
        PictureDecoderTest() { EngineRoot::ensureImageCodec(); }

        static Ogre::Image fromCodec(const std::string& bytes, const std::string& type)
        {
            // The stream is built over a writable copy that stays alive until load has returned.
            // It does not free the memory on close and is read-only.
            std::string copy = bytes;
            Ogre::DataStreamPtr stream =
                std::make_shared<Ogre::MemoryDataStream>(&copy[0], copy.size(), false, true);
            Ogre::Image image;
            image.load(stream, type);
            return image;
        }
    };
}

TEST_F(PictureDecoderTest, EveryKindDecodesAsTheEngineCodecDoes)
{
    for(const Good& good : goodPictures())
    {
        SCOPED_TRACE(good.what);
        Ogre::Image ours;
        std::string error;
        ASSERT_TRUE(decode(good.type, good.bytes, ours, error)) << error;
        const Ogre::Image codec = fromCodec(good.bytes, good.type);
        // Ours must match the codec in size and in whether the format has alpha, except where the
        // codec treats the unused top bit of 15- and 16-bit colours as alpha.
        ASSERT_EQ(codec.getWidth(), ours.getWidth());
        ASSERT_EQ(codec.getHeight(), ours.getHeight());
        if(good.alphaAsCodec)
            EXPECT_EQ(Ogre::PixelUtil::hasAlpha(codec.getFormat()), Ogre::PixelUtil::hasAlpha(ours.getFormat()));
        else
            EXPECT_FALSE(Ogre::PixelUtil::hasAlpha(ours.getFormat()));
        for(uint32_t y = 0; y < ours.getHeight(); ++y)
            for(uint32_t x = 0; x < ours.getWidth(); ++x)
            {
                const Ogre::ColourValue a = codec.getColourAt(x, y, 0), b = ours.getColourAt(x, y, 0);
                // Alpha is left out of the comparison when the codec's alpha differs. Each channel
                // may differ by up to 1.5 / 255 to allow for rounding.
                for(int i = 0; i < (good.alphaAsCodec ? 4 : 3); ++i)
                    ASSERT_NEAR(a[i], b[i], 1.5f / 255) << "pixel " << x << ", " << y << " channel " << i;
            }
    }
}

TEST_F(PictureDecoderTest, EveryCutIsRefused)
{
    // Every prefix shorter than the whole file, including the empty one, must be refused with a
    // reason and leave the image at width 0.
    for(const Good& good : goodPictures())
        for(size_t length = 0; length < good.bytes.size(); ++length)
        {
            Ogre::Image image;
            std::string error;
            EXPECT_FALSE(decode(good.type, good.bytes.substr(0, length), image, error))
                << good.what << " cut to " << length << " bytes";
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(0u, image.getWidth());
        }
}

TEST_F(PictureDecoderTest, DamagedPicturesAreRefusedWithTheReason)
{
    std::string bottomUp = PictureWriter::bmp24(2, 2, painter);
    std::string badOffset = bottomUp;
    // Byte 10 is the low byte of the pixel offset. Setting it to 0x10 gives the offset of 16 the
    // reason names.
    badOffset[10] = '\x10';   // pixels inside the headers
    std::string wideTable = bmp(2, 1, 8, 0, palette({0, 0}), bytesOf({0, 1, 0, 0}));
    // Bytes 46 and 47 are the low half of the colour count, at 14 + 32. Two 0x01 bytes make 0x0101
    // = 257.
    wideTable[46] = '\x01';
    wideTable[47] = '\x01';   // 257 colours for 8 bits
    std::string longTable = bmp(2, 1, 8, 0, palette({0, 0}), bytesOf({0, 1, 0, 0}));
    // A count of 0x40 = 64 entries, while the table holds only 2.
    longTable[46] = '\x40';   // 64 colours, 2 present
    std::string planes = bottomUp;
    // Byte 26 is the plane count, at 14 + 12.
    planes[26] = '\x02';
    std::string tooWide = bottomUp;
    // Bytes 18 and 19 are the low half of the width. 0x01 and 0x20 give 0x2001 = 8193, the upper
    // half being zero for a width of 2.
    tooWide[18] = '\x01';
    tooWide[19] = '\x20';   // 8193 wide
    // Found by libFuzzer: an id and a colour map type past anything the format
    // allows, and a map of zero-bit entries; the codec asked for 2^64 - 24 bytes.
    const std::string fromFuzzing = bytesOf(
        {0x80, 0x18, 0x0a, 0x00, 0xc0, 0x61, 0x00, 0x00, 0x6a, 0x70, 0x62, 0x6d, 0x70, 0x00, 0x04, 0x00,
         0x20, 0x28, 0x28, 0xff, 0xff, 0x00, 0x00, 0x0e, 0x3b, 0x28, 0x00, 0x00, 0x00, 0x41, 0x00, 0x00,
         0x00, 0x00, 0xff, 0x0e, 0xff, 0x00, 0x00, 0x04, 0x00, 0xff, 0xff, 0xff, 0x08, 0x08, 0xff});

    // Colour masks (compression 3) after an info header of the given size, and
    // the file ending one byte after that header: found by fuzzing with 41 bytes,
    // when the masks were checked only after a header of exactly 40.
    const auto masksCut = [](uint32_t infoSize) {
        BinaryWriter out;
        // The pixels are placed right after the info header, and the file is one byte longer than
        // that. The 12 bytes of masks can never fit.
        out.bytes("BM").u32(14 + infoSize + 1).u32(0).u32(14 + infoSize).u32(infoSize);
        // Width 5, height 1790, 1 plane, 32 bits and compression 3 take 20 bytes with the size
        // field. The rest of the header is zero-padded, then the single 0xFF byte follows.
        out.i32(5).i32(1790).u16(1).u16(32).u32(3).zeros(infoSize - 20).u8(0xFF);
        return out.str();
    };

    const struct
    {
        const char* what;
        const char* type;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"no signature", "bmp", "XY" + bottomUp.substr(2), "no bitmap header"},
        {"masks after a 40-byte header", "bmp", masksCut(40), "colour masks are cut short"},
        {"masks across a 41-byte header", "bmp", masksCut(41), "colour masks are cut short"},
        {"masks across a 48-byte header", "bmp", masksCut(48), "colour masks are cut short"},
        {"info header size", "bmp", bmp(2, 2, 24, 0, "", std::string(16, '\0')).replace(14, 1, "\x20"), "info header of 32"},
        {"pixels offset", "bmp", badOffset, "pixels at offset 16"},
        {"too many colours", "bmp", wideTable, "colour table of 257 entries"},
        {"table past the end", "bmp", longTable, "colour table of 64 entries"},
        {"two planes", "bmp", planes, "2 planes of 24 bits"},
        {"RLE8 on 24 bits", "bmp", bmp(2, 2, 24, 1, "", std::string(16, '\0')), "with compression 1"},
        {"too wide", "bmp", tooWide, "a picture of 8193 x 2 is refused"},
        {"zero high", "bmp", bmp(2, 0, 24, 0, "", ""), "a picture of 2 x 0 is refused"},
        {"RLE8 run too long", "bmp", bmp(2, 1, 8, 1, greyRamp(), bytesOf({3, 0, 0, 1})), "a run leaves the picture"},
        {"RLE8 jump too far", "bmp", bmp(2, 1, 8, 1, greyRamp(), bytesOf({0, 2, 0, 5, 0, 1})), "a jump leaves"},
        {"RLE8 without end", "bmp", bmp(2, 1, 8, 1, greyRamp(), bytesOf({2, 0, 0, 0})), "ends before its end mark"},
        {"fuzzed Targa", "tga", fromFuzzing, "image type 10 with colour map type 24"},
        {"Targa type 4", "tga", tga(4, 1, 1, 8, 0, "x"), "image type 4"},
        {"mapped without map", "tga", tga(1, 1, 1, 8, 0, "x"), "colour map of 0 entries"},
        {"12 bits a pixel", "tga", tga(2, 1, 1, 12, 0, "xx"), "12 bits a pixel"},
        {"map of 0-bit entries", "tga", tga(1, 1, 1, 8, 0, "x", 2, 0, ""), "entries of 0 bits"},
        {"id past the end", "tga", tga(2, 1, 1, 24, 0, "").replace(0, 1, "\x30"), "cut short"},
        {"index outside the map", "tga", tga(1, 1, 1, 8, 0, "\x02", 2, 24, std::string(6, '\0')), "outside the colour map"},
        {"run past the end", "tga", tga(10, 2, 1, 24, 0, bytesOf({0x82, 1, 2, 3})), "a run goes past the picture's end"},
        {"runs cut short", "tga", tga(10, 4, 1, 24, 0, bytesOf({0x81, 1, 2, 3})), "the runs end before"},
        {"zero wide", "tga", tga(2, 0, 1, 24, 0, ""), "a picture of 0 x 1 is refused"},
    };
    // Each damaged picture must fail, carry its reason in the error text and leave the image
    // empty.
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Ogre::Image image;
        std::string error;
        EXPECT_FALSE(decode(c.type, c.bytes, image, error));
        EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
        EXPECT_EQ(0u, image.getWidth());
    }
}
