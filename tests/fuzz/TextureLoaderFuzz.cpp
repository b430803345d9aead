// A picture of the 2D interface, decoded as the game does (bitmaps and Targa
// files by our own decoder, other types by the engine's image codec): the first
// input byte picks the type the name would give (as written, so upper case
// too), the rest is the file. What came out is gamma-corrected and colour-keyed
// as the loader does before making a texture. Needs an engine root for the
// codec plug-in, made once per process.
#include "FuzzTarget.h"

#include "formats/TextureLoader.h"
#include "state/FileView.h"
#include "support/ImageCodecPlugin.h"
#include "writers/BinaryWriter.h"
#include "writers/PictureWriter.h"

#include <OgreImage.h>
#include <OgreRoot.h>


namespace
{
    const char* const types[] = {"bmp", "tga", "png", "BMP"};
    constexpr size_t typeCount = sizeof types / sizeof types[0];

    void ensureCodec()
    {
        static const bool loaded = [] {
            kwFuzzQuietEngine();
            // Kept to the process's end and never destroyed: unloading the codec
            // from exit handlers crashes inside the engine.
            static Ogre::Root* const root = new Ogre::Root("", "", "");
            root->loadPlugin(imageCodecPlugin());
            return true;
        }();
        (void)loaded;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureCodec();
    if(size == 0)
        return 0;
    const std::string type = types[data[0] % typeCount];
    FileView view(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), "fuzz." + type);
    TextureLoader loader;
    Ogre::Image picture;
    if(!loader.loadPicture(view, type, picture))
        return 0;
    TextureLoader::applyGamma(picture, 1.4f);
    Ogre::Image keyed;
    TextureLoader::chromaKey(picture, Ogre::ColourValue(1.0f, 0.0f, 1.0f), 0.05f, true, keyed);
    unsigned int sum = 0;
    for(size_t i = 0; i < keyed.getSize(); i += 101)
        sum += keyed.getData()[i];
    return sum == 0xFFFFFFFF ? 1 : 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    const auto painter = [](uint32_t x, uint32_t y) {
        return (x ^ y) & 1 ? 0xFFFF00FFu : 0x80000000u | (x * 50u << 8) | (y * 40u);
    };
    const auto bytes = [](std::initializer_list<int> values) {
        std::string s;
        for(int v : values)
            s.push_back(static_cast<char>(v));
        return s;
    };
    return {std::string(1, '\0') + PictureWriter::bmp24(5, 3, painter),
            std::string(1, '\1') + PictureWriter::tga32(4, 4, painter),
            std::string(1, '\3') + PictureWriter::bmp24(1, 1, painter),
            // A run-length colour-mapped Targa, 3 x 2, with an id.
            bytes({1, 2, 1, 9, 0, 0, 2, 0, 24, 0, 0, 0, 0, 3, 0, 2, 0, 8, 0x20, 'i', 'd',
                   0, 0, 255, 255, 128, 0, 0x82, 1, 0x02, 0, 1, 0}),
            // An RLE8 bitmap, 4 x 2, with a jump.
            bytes({0, 'B', 'M', 76, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0, 40, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 1, 0,
                   8, 0, 1, 0, 0, 0, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
                   0, 0, 255, 0, 255, 0, 0, 0, 4, 1, 0, 0, 0, 2, 1, 0, 2, 0, 0, 1}),
            // A damaged Targa that once made the image codec ask for 2^64 - 24 bytes.
            bytes({0x01, 0x80, 0x18, 0x0a, 0x00, 0xc0, 0x61, 0x00, 0x00, 0x6a, 0x70, 0x62, 0x6d, 0x70, 0x00, 0x04,
                   0x00, 0x20, 0x28, 0x28, 0xff, 0xff, 0x00, 0x00, 0x0e, 0x3b, 0x28, 0x00, 0x00, 0x00, 0x41, 0x00,
                   0x00, 0x00, 0x00, 0xff, 0x0e, 0xff, 0x00, 0x00, 0x04, 0x00, 0xff, 0xff, 0xff, 0x08, 0x08, 0xff}),
            // A 56-byte bitmap whose colour masks (compression 3) run past its end
            // across an info header of 41 bytes: once read beyond the file.
            std::string(1, '\0') + BinaryWriter().bytes("BM").u32(56).u32(0).u32(55).u32(41).i32(5).i32(1790)
                                        .u16(1).u16(32).u32(3).zeros(22).str()};
}
