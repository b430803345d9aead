// ".tex" pictures: both pixel layouts decoded as stored, the gamma table on
// 8-bit and on 5/6-bit channels, and refusing sizes that would overflow or
// files shorter than their header says. Making the texture itself needs a
// render system and is checked by the e2e texture test.
#include "formats/TEXLoader.h"
#include "state/FileView.h"
#include "support/LogCapture.h"
#include "writers/TEXWriter.h"

#include <OgreBitwise.h>
#include <OgrePixelFormat.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
    // decode loads bytes into the shared image, and pixel32 and pixel16 read its i-th pixel for
    // bit-level checks.
    class TEXLoaderTest : public ::testing::Test
    {
    protected:
        bool decode(const std::string& bytes)
        {
            FileView view(bytes, "test.tex");
            return TEXLoader().decode(view, image);
        }

        uint32_t pixel32(size_t i) const
        {
            uint32_t v;
            // memcpy reads the pixel without an aligned or type-punned access. It is read as a
            // native 32-bit value, so the checks below take p >> 24 as the top channel.
            std::memcpy(&v, image.getData() + 4 * i, 4);
            return v;
        }

        uint16_t pixel16(size_t i) const
        {
            uint16_t v;
            std::memcpy(&v, image.getData() + 2 * i, 2);
            return v;
        }

        // What the engine makes of a channel value when it packs it into `bits`.
        static uint32_t packed(float value, unsigned int bits) { return Ogre::Bitwise::floatToFixed(value, bits); }

        LogCapture log;
        Ogre::Image image;
    };
}

TEST_F(TEXLoaderTest, BothPixelLayoutsDecodeAsStored)
{
    const struct
    {
        uint32_t bitsPerPixel;
        Ogre::PixelFormat format;
        size_t bytesPerPixel;
    } cases[] = {{16, Ogre::PF_R5G6B5, 2}, {32, Ogre::PF_A8R8G8B8, 4}, {24, Ogre::PF_A8R8G8B8, 4}, {0, Ogre::PF_A8R8G8B8, 4}};
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.bitsPerPixel);
        std::string pixels;
        // Pixel bytes follow i * 7 + 1, so neighbouring bytes differ and any reordering would
        // show.
        for(size_t i = 0; i < 3 * 2 * c.bytesPerPixel; ++i)
            pixels += static_cast<char>(i * 7 + 1);
        // The trailing text must not become pixels: the image size equals the pixel bytes alone.
        ASSERT_TRUE(decode(TEXWriter::header(3, 2, c.bitsPerPixel) + pixels + "trailing bytes are not pixels"));
        EXPECT_EQ(c.format, image.getFormat());
        EXPECT_EQ(3u, image.getWidth());
        EXPECT_EQ(2u, image.getHeight());
        ASSERT_EQ(pixels.size(), image.getSize());
        EXPECT_EQ(0, std::memcmp(pixels.data(), image.getData(), pixels.size()));

        // Gamma exactly 1 leaves every byte.
        TEXLoader::applyGamma(image, 1.0f);
        EXPECT_EQ(0, std::memcmp(pixels.data(), image.getData(), pixels.size()));
    }
    // The first row of the file is the image's first row; red sits in bits 16 to 23.
    ASSERT_TRUE(decode(TEXWriter::build32(2, 2, {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0x80FFFFFFu})));
    // The value 0xFF0000FF is blue only, so blue is in the low byte. 0xFFFF0000 is the third value
    // and lands at (0, 1), the start of the second row.
    EXPECT_EQ(Ogre::ColourValue(0, 0, 1, 1), image.getColourAt(0, 0, 0));
    EXPECT_EQ(Ogre::ColourValue(1, 0, 0, 1), image.getColourAt(0, 1, 0));
    ASSERT_TRUE(decode(TEXWriter::build16(1, 1, {TEXWriter::pack565(255, 0, 0)})));
    EXPECT_EQ(Ogre::ColourValue(1, 0, 0, 1), image.getColourAt(0, 0, 0));
    EXPECT_EQ(0u, log.criticalCount());
}

TEST_F(TEXLoaderTest, GammaTable)
{
    for(float gamma : {0.5f, 1.0f, 2.0f, 3.7f})
    {
        // Each table has 256 entries running from exactly 0 to exactly 1.
        const std::vector<float> table = TEXLoader::gammaTable(gamma);
        ASSERT_EQ(256u, table.size());
        EXPECT_EQ(0.0f, table[0]) << gamma;
        EXPECT_EQ(1.0f, table[255]) << gamma;
    }
    // Entry 64 at gamma 2 equals sqrt(64 / 255), which agrees with entry i being (i / 255) raised
    // to 1 / gamma.
    EXPECT_EQ(static_cast<float>(std::sqrt(64 / 255.0)), TEXLoader::gammaTable(2.0f)[64]);
}

TEST_F(TEXLoaderTest, GammaOnEightBitChannelsUsesTheStoredByte)
{
    // Red runs through every byte value; green and blue follow; alpha must stay.
    std::vector<uint32_t> pixels;
    for(uint32_t b = 0; b < 256; ++b)
        pixels.push_back(TEXWriter::pack8888(static_cast<uint8_t>(255 - b), b, static_cast<uint8_t>(b / 2), 255));
    ASSERT_TRUE(decode(TEXWriter::build32(256, 1, pixels)));
    TEXLoader::applyGamma(image, 2.0f);
    const std::vector<float> table = TEXLoader::gammaTable(2.0f);
    for(uint32_t b = 0; b < 256; ++b)
    {
        const uint32_t p = pixel32(b);
        ASSERT_EQ(255 - b, p >> 24) << b;
        // On 8-bit channels the stored byte indexes the table directly: red b maps to table[b],
        // packed back into 8 bits.
        ASSERT_EQ(packed(table[b], 8), (p >> 16) & 0xFF) << b;
        ASSERT_EQ(packed(table[b / 2], 8), (p >> 8) & 0xFF) << b;
        ASSERT_EQ(255u, p & 0xFF) << "full stays full";
    }
    EXPECT_EQ(128u, (pixel32(64) >> 16) & 0xFF) << "byte 64 takes the square root of 64 / 255";
    EXPECT_EQ(0u, (pixel32(0) >> 16) & 0xFF) << "black stays black";
}

TEST_F(TEXLoaderTest, GammaOnSixteenBitChannelsUsesTheirFraction)
{
    std::vector<uint16_t> pixels;
    // Red is c & 31, green is c over all 6 bits, and blue is 31 minus red, so every green value
    // and every red and blue value appear.
    for(uint16_t c = 0; c < 64; ++c)
        pixels.push_back(static_cast<uint16_t>(((c & 31) << 11) | (c << 5) | (31 - (c & 31))));
    ASSERT_TRUE(decode(TEXWriter::build16(64, 1, pixels)));
    TEXLoader::applyGamma(image, 2.0f);
    const std::vector<float> table = TEXLoader::gammaTable(2.0f);
    for(uint16_t c = 0; c < 64; ++c)
    {
        const uint16_t p = pixel16(c);
        // A 5- or 6-bit channel is first scaled to a byte with integer division (value × 255 /
        // max). Green 63 becomes 63 × 255 / 63 = 255.
        ASSERT_EQ(packed(table[(c & 31) * 255 / 31], 5), uint32_t(p >> 11)) << c;
        ASSERT_EQ(packed(table[c * 255 / 63], 6), uint32_t((p >> 5) & 63)) << c;
        ASSERT_EQ(packed(table[(31 - (c & 31)) * 255 / 31], 5), uint32_t(p & 31)) << c;
    }
    // Red 1 of 31 takes entry 8 (1 / 31 x 255 = 8.2); full white stays white.
    EXPECT_EQ(packed(table[8], 5), uint32_t(pixel16(1) >> 11));
    // Full channels reach table[255] = 1 and pack back to their maximum.
    EXPECT_EQ(31u, uint32_t(pixel16(31) >> 11));
    EXPECT_EQ(63u, uint32_t((pixel16(63) >> 5) & 63));
}

TEST_F(TEXLoaderTest, GammaThatIsNotAPositiveNumberChangesNothing)
{
    for(float gamma : {0.0f, -1.0f, std::nanf(""), std::numeric_limits<float>::infinity()})
    {
        ASSERT_TRUE(decode(TEXWriter::build32(1, 1, {0xFF404040u})));
        // Clearing after decode counts only the message from applyGamma.
        log.clear();
        TEXLoader::applyGamma(image, gamma);
        EXPECT_EQ(0xFF404040u, pixel32(0)) << gamma;
        EXPECT_EQ(1u, log.criticalCount()) << gamma;
    }
}

TEST_F(TEXLoaderTest, SizesThatCannotBeHeldAreRefused)
{
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"no header", "short"},
        {"header of 31 bytes", TEXWriter::header(1, 1, 16).substr(0, 31)},
        {"width 0", TEXWriter::header(0, 4, 16) + std::string(64, 'x')},
        {"height 0", TEXWriter::header(4, 0, 16) + std::string(64, 'x')},
        {"wider than 8192", TEXWriter::header(8193, 1, 16) + std::string(16386, 'x')},
        {"taller than 8192", TEXWriter::header(1, 8193, 32) + std::string(32772, 'x')},
        {"sizes whose product overflows", TEXWriter::header(0xFFFFFFFF, 0xFFFFFFFF, 32)},
        {"sizes whose product wraps to little", TEXWriter::header(0x10000, 0x10000, 16)},
        {"pixels missing", TEXWriter::header(4, 4, 32) + std::string(63, 'x')},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A known 1 × 1 image with pixel 0x1234 is decoded first, so a refused file can be seen to
        // leave it.
        ASSERT_TRUE(decode(TEXWriter::build16(1, 1, {0x1234})));
        log.clear();
        EXPECT_FALSE(decode(c.bytes));
        EXPECT_EQ(1u, log.criticalCount());
        EXPECT_EQ(1u, image.getWidth()) << "the image is left as it was";
        EXPECT_EQ(0x1234, pixel16(0));
    }
    // The largest size is accepted.
    EXPECT_TRUE(decode(TEXWriter::header(8192, 1, 16) + std::string(16384, 'x')));
}

TEST_F(TEXLoaderTest, ChromaKeyTouchesOnlyOpaquePixels)
{
    ASSERT_TRUE(decode(TEXWriter::build32(4, 1, {0xFF000000u, 0xFF0A0A0Au, 0xFF330000u, 0x80000000u})));
    // Works in place. A keyed pixel loses only its alpha, and the checks allow keying only where
    // alpha was 0xFF.
    TEXLoader::chromaKey(image, Ogre::ColourValue::Black, 0.1f);
    EXPECT_EQ(0x00000000u, pixel32(0));
    EXPECT_EQ(0x000A0A0Au, pixel32(1)) << "keyed: alpha 0, colour kept";
    // 0x33 is 51 / 255 = 0.2 from black.
    EXPECT_EQ(0xFF330000u, pixel32(2)) << "0.2 from the key is not within 0.1";
    EXPECT_EQ(0x80000000u, pixel32(3)) << "a pixel that was not opaque stays";
}
