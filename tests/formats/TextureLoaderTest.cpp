// Picture textures, the steps that need no render system: decoding by the
// extension as written, refusing damaged or oversized pictures, stretching to
// powers of two, the engine's gamma, colour keying and one-colour images.
// Making the textures is checked by the e2e texture test.
#include "formats/TextureLoader.h"
#include "state/FileView.h"
#include "state/PFLoader.h"
#include "support/ArchiveDir.h"
#include "support/EngineRoot.h"
#include "support/LogCapture.h"
#include "writers/PFWriter.h"
#include "writers/PictureWriter.h"

#include <OgreRoot.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    uint32_t halves(uint32_t x, uint32_t width)
    {
        // Left half opaque red, right half opaque blue.
        return x < width / 2 ? 0xFFFF0000u : 0xFF0000FFu;
    }

    class TextureLoaderTest : public ::testing::Test
    {
    protected:
        // Every test shares one archive of good, misnamed, damaged and oversized pictures.
        TextureLoaderTest()
        {
            EngineRoot::ensureImageCodec();
            archive.addFile("pics", "pic.bmp", PictureWriter::bmp24(100, 60, [](uint32_t x, uint32_t) { return halves(x, 100); }));
            // The same content under an upper-case extension, no extension and an unknown
            // extension.
            archive.addFile("pics", "pic.BMP", PictureWriter::bmp24(8, 4, [](uint32_t, uint32_t) { return 0xFF00FF00u; }));
            archive.addFile("pics", "pic", PictureWriter::bmp24(8, 4, [](uint32_t, uint32_t) { return 0xFF00FF00u; }));
            archive.addFile("pics", "alpha.tga", PictureWriter::tga32(4, 2, [](uint32_t x, uint32_t) {
                return x < 2 ? 0x80102030u : 0x00FFFFFFu;
            }));
            archive.addFile("pics", "bad.bmp", "BM this is not a picture at all, but it says it is one");
            archive.addFile("pics", "empty.bmp", "");
            archive.addFile("pics", "pic.xyz", PictureWriter::bmp24(8, 4, [](uint32_t, uint32_t) { return 0xFF00FF00u; }));
            std::string huge = PictureWriter::bmp24(2, 2, [](uint32_t, uint32_t) { return 0xFF000000u; });
            // Bytes 18 to 21 are the BMP width, stored little-endian.
            huge[18] = '\xA0';
            huge[19] = '\x86';
            huge[20] = '\x01';   // 100,000 wide
            archive.addFile("pics", "huge.bmp", huge);
            std::string hugeTga = PictureWriter::tga32(1, 1, [](uint32_t, uint32_t) { return 0xFF000000u; });
            // TGA bytes 12 to 15 hold width and height as 16-bit values, both set to 65535.
            hugeTga[12] = hugeTga[13] = hugeTga[14] = hugeTga[15] = '\xFF';
            archive.addFile("pics", "huge.tga", hugeTga);
            // Headers cut before they end: the codec would make up the missing
            // fields and allocate gigabytes for them.
            archive.addFile("pics", "cut.tga", hugeTga.substr(0, 16));
            archive.addFile("pics", "cut.bmp", huge.substr(0, 24));
            EXPECT_TRUE(dir.open(pf, "pics.pf", archive));
        }

        // Assumes rows of exactly width × 4 bytes.
        static uint32_t argb(const Ogre::Image& image, uint32_t x, uint32_t y)
        {
            uint32_t v;
            std::memcpy(&v, image.getData() + 4 * (y * image.getWidth() + x), 4);
            return v;
        }

        LogCapture log;
        PFWriter archive;
        ArchiveDir dir;
        PFLoader pf;
        TextureLoader loader;
    };
}

TEST_F(TextureLoaderTest, PicturesDecodeByTheExtensionAsWritten)
{
    Ogre::Image image;
    ASSERT_TRUE(loader.loadPicture(pf, "pics", "pic.bmp", image));
    EXPECT_EQ(100u, image.getWidth());
    EXPECT_EQ(60u, image.getHeight());
    EXPECT_EQ(Ogre::ColourValue(1, 0, 0, 1), image.getColourAt(0, 0, 0));
    // Red at the left and blue at the bottom right show neither axis was flipped.
    EXPECT_EQ(Ogre::ColourValue(0, 0, 1, 1), image.getColourAt(99, 59, 0));

    ASSERT_TRUE(loader.loadPicture(pf, "pics", "pic.BMP", image));
    EXPECT_EQ(8u, image.getWidth());
    ASSERT_TRUE(loader.loadPicture(pf, "pics", "alpha.tga", image));
    EXPECT_TRUE(Ogre::PixelUtil::hasAlpha(image.getFormat()));
    // The TGA alpha 0x80 is kept as 128 / 255.
    EXPECT_NEAR(128 / 255.0f, image.getColourAt(0, 0, 0).a, 1e-6f);

    // Without an extension, or without the file: nothing, and nothing logged.
    Ogre::Image untouched;
    // These quiet failures differ from damaged files below, which each log one critical message.
    EXPECT_FALSE(loader.loadPicture(pf, "pics", "pic", untouched));
    EXPECT_FALSE(loader.loadPicture(pf, "pics", "missing.bmp", untouched));
    EXPECT_EQ(0u, untouched.getWidth());
    EXPECT_EQ(0u, log.criticalCount());
}

TEST_F(TextureLoaderTest, DamagedOrOversizedPicturesAreRefusedNotThrown)
{
    const struct
    {
        const char* file;
        const char* logged;
    } cases[] = {
        {"bad.bmp", "bad.bmp"},
        {"empty.bmp", "empty.bmp is not a whole bmp picture (0 bytes)"},
        {"pic.xyz", "pic.xyz"},
        {"huge.bmp", "a picture of 100000 x 2 is refused"},
        {"huge.tga", "a picture of 65535 x 65535 is refused"},
        {"cut.tga", "cut.tga is not a whole tga picture (16 bytes)"},
        {"cut.bmp", "cut.bmp is not a whole bmp picture (24 bytes)"},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        log.clear();
        Ogre::Image image;
        // The image stays empty, and exactly one critical message is logged, naming the file or
        // the refused size.
        EXPECT_FALSE(loader.loadPicture(pf, "pics", c.file, image));
        EXPECT_EQ(1u, log.criticalCount());
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_EQ(0u, image.getWidth());
    }
}

TEST_F(TextureLoaderTest, PowerOfTwoRuleStretches)
{
    EXPECT_TRUE(TextureLoader::nonPowerOf2Supported()) << "without a render system nothing is adapted";
    Ogre::Image image;
    ASSERT_TRUE(loader.loadPicture(pf, "pics", "pic.bmp", image));
    // 100 × 60 becomes the next powers of two up, 128 × 64, even though the platform check above
    // reports no need.
    TextureLoader::resizeToPowerOf2(image);
    EXPECT_EQ(128u, image.getWidth());
    EXPECT_EQ(64u, image.getHeight());
    // Stretched, not bordered: the halves still meet in the middle.
    EXPECT_EQ(Ogre::ColourValue(1, 0, 0, 1), image.getColourAt(0, 63, 0));
    EXPECT_EQ(Ogre::ColourValue(0, 0, 1, 1), image.getColourAt(127, 0, 0));
    // x = 60 of 128 maps back to about 46.9 of 100, inside the red half.
    EXPECT_EQ(Ogre::ColourValue(1, 0, 0, 1), image.getColourAt(60, 10, 0));

    Ogre::Image square;
    ASSERT_TRUE(TextureLoader::fill(square, 64, 64, Ogre::ColourValue::Red, Ogre::PF_A8R8G8B8));
    const Ogre::uchar* before = square.getData();
    TextureLoader::resizeToPowerOf2(square);
    // The unchanged data pointer shows no new buffer was made.
    EXPECT_EQ(before, square.getData()) << "a 64 x 64 picture is never resized";
}

TEST_F(TextureLoaderTest, GammaTouchesOnlyTwentyFourAndThirtyTwoBitPictures)
{
    Ogre::Image image;
    ASSERT_TRUE(loader.loadPicture(pf, "pics", "pic.bmp", image));
    const std::string before(reinterpret_cast<const char*>(image.getData()), image.getSize());
    TextureLoader::applyGamma(image, 1.0f);
    EXPECT_EQ(before, std::string(reinterpret_cast<const char*>(image.getData()), image.getSize()));

    Ogre::Image grey;
    ASSERT_TRUE(TextureLoader::fill(grey, 4, 4, Ogre::ColourValue(0.25f, 0.25f, 0.25f, 0.5f), Ogre::PF_A8R8G8B8));
    const uint32_t alpha = argb(grey, 0, 0) >> 24;
    Ogre::Image expected(grey);
    // The loader must match the engine's own 32-bit gamma byte for byte on a copy.
    Ogre::Image::applyGamma(expected.getData(), 0.5f, expected.getSize(), 32);
    TextureLoader::applyGamma(grey, 0.5f);
    EXPECT_EQ(0, std::memcmp(expected.getData(), grey.getData(), grey.getSize()));
    EXPECT_NE(0x403F3F3Fu, argb(grey, 0, 0)) << "the colour changed";
    EXPECT_EQ(alpha, argb(grey, 0, 0) >> 24) << "alpha did not";

    // 8-bit luminance and 16-bit pictures are left untouched by gamma.
    for(Ogre::PixelFormat format : {Ogre::PF_L8, Ogre::PF_R5G6B5})
    {
        Ogre::Image small;
        ASSERT_TRUE(TextureLoader::fill(small, 2, 2, Ogre::ColourValue(0.25f, 0.5f, 0.75f), format));
        const std::string bytes(reinterpret_cast<const char*>(small.getData()), small.getSize());
        TextureLoader::applyGamma(small, 0.5f);
        EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(small.getData()), small.getSize()))
            << Ogre::PixelUtil::getFormatName(format);
    }
}

TEST_F(TextureLoaderTest, ChromaKeyMakesEveryPixelTransparentOrOpaque)
{
    // Key black with tolerance 0.2: 50 is within, 51 (exactly 0.2 away) is not.
    const struct
    {
        uint32_t colour;
        bool keyed;
    } cases[] = {{0xFF000000u, true},  {0xFF323232u, true},  {0xFF330000u, false}, {0xFF003300u, false},
                 {0xFF000033u, false}, {0x40323232u, true},  {0x00FFFFFFu, false}, {0xFF313131u, true}};
    Ogre::Image picture;
    // With autoDelete true, the image owns the buffer and frees it.
    auto* data = OGRE_ALLOC_T(Ogre::uchar, 4 * std::size(cases), Ogre::MEMCATEGORY_GENERAL);
    for(size_t i = 0; i < std::size(cases); ++i)
        std::memcpy(data + 4 * i, &cases[i].colour, 4);
    picture.loadDynamicImage(data, static_cast<uint32_t>(std::size(cases)), 1, 1, Ogre::PF_A8R8G8B8, true);

    for(bool clearColour : {false, true})
    {
        SCOPED_TRACE(clearColour);
        Ogre::Image keyed;
        TextureLoader::chromaKey(picture, Ogre::ColourValue::Black, 0.2f, clearColour, keyed);
        ASSERT_EQ(Ogre::PF_A8R8G8B8, keyed.getFormat());
        for(size_t i = 0; i < std::size(cases); ++i)
        {
            const uint32_t rgb = cases[i].colour & 0xFFFFFF;
            // Keyed pixels get alpha 0 and keep their colour unless clearColour zeroes it. Every
            // other pixel is forced to alpha 0xFF.
            const uint32_t expected = cases[i].keyed ? (clearColour ? 0u : rgb) : (0xFF000000u | rgb);
            EXPECT_EQ(expected, argb(keyed, static_cast<uint32_t>(i), 0)) << i;
        }
    }

    // A picture's own alpha is lost: every pixel ends transparent or opaque.
    Ogre::Image tga, keyed;
    ASSERT_TRUE(loader.loadPicture(pf, "pics", "alpha.tga", tga));
    TextureLoader::chromaKey(tga, Ogre::ColourValue::Red, 0.1f, false, keyed);
    // Neither pixel is near red, so both become fully opaque, including the one that was fully
    // transparent.
    EXPECT_EQ(0xFF102030u, argb(keyed, 0, 0));
    EXPECT_EQ(0xFFFFFFFFu, argb(keyed, 3, 1));
}

TEST_F(TextureLoaderTest, OneColourImages)
{
    Ogre::Image image;
    ASSERT_TRUE(TextureLoader::fill(image, 3, 2, Ogre::ColourValue(1, 0, 0, 1), Ogre::PF_R5G6B5));
    // 3 × 2 pixels at 2 bytes each.
    EXPECT_EQ(12u, image.getSize());
    for(uint32_t y = 0; y < 2; ++y)
        for(uint32_t x = 0; x < 3; ++x)
            EXPECT_EQ(Ogre::ColourValue(1, 0, 0, 1), image.getColourAt(x, y, 0));

    const struct
    {
        unsigned int width, height;
        Ogre::PixelFormat format;
    } refused[] = {{0, 4, Ogre::PF_A8R8G8B8}, {4, 0, Ogre::PF_A8R8G8B8}, {8193, 1, Ogre::PF_A8R8G8B8},
                   {4, 4, Ogre::PF_UNKNOWN},  {4, 4, Ogre::PF_DXT1}};
    for(const auto& c : refused)
        EXPECT_FALSE(TextureLoader::fill(image, c.width, c.height, Ogre::ColourValue::Red, c.format))
            << c.width << " x " << c.height << " " << Ogre::PixelUtil::getFormatName(c.format);
    // The refusals leave the earlier 3 × 2 image in place.
    EXPECT_EQ(3u, image.getWidth());
}
