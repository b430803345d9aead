// A picture of the 2D interface, decoded by the engine's image codec: the first
// input byte picks the type the name would give (as written, so upper case
// too), the rest is the file. What came out is gamma-corrected and colour-keyed
// as the loader does before making a texture. Needs an engine root for the
// codec plug-in, made once per process.
#include "FuzzTarget.h"

#include "formats/TextureLoader.h"
#include "state/FileView.h"
#include "support/ImageCodecPlugin.h"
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
    return {std::string(1, '\0') + PictureWriter::bmp24(5, 3, painter),
            std::string(1, '\1') + PictureWriter::tga32(4, 4, painter),
            std::string(1, '\3') + PictureWriter::bmp24(1, 1, painter)};
}
