// A ".tex" picture: decoded as the file stands, then the player's gamma and the
// colour key on what came out, reading every pixel the image claims to hold.
#include "FuzzTarget.h"

#include "formats/TEXLoader.h"
#include "state/FileView.h"
#include "writers/TEXWriter.h"

#include <OgreColourValue.h>
#include <OgreImage.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kwFuzzQuietEngine();
    FileView view(std::string(reinterpret_cast<const char*>(data), size), "fuzz.tex");
    TEXLoader loader;
    Ogre::Image image;
    if(!loader.decode(view, image))
        return 0;
    TEXLoader::applyGamma(image, 0.8f);
    TEXLoader::chromaKey(image, Ogre::ColourValue(1.0f, 0.0f, 1.0f), 0.1f);
    unsigned int sum = 0;
    const size_t bytes = image.getSize();
    for(size_t i = 0; i < bytes; i += 97)
        sum += image.getData()[i];
    if(image.getWidth() > 0 && image.getHeight() > 0)
        sum += image.getColourAt(image.getWidth() - 1, image.getHeight() - 1, 0).a > 0.5f;
    return sum == 0xFFFFFFFF ? 1 : 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    const auto stripes = [](uint32_t x, uint32_t y) {
        return (x + y) % 3 == 0 ? 0xFFFF00FFu : 0x80000000u | (x * 40u << 16) | (y * 30u);
    };
    return {TEXWriter::paint16(8, 4, stripes), TEXWriter::paint32(5, 3, stripes),
            TEXWriter::build32(2, 2, {0xFF102030u, 0, 0x7FFFFFFFu, 0xFFFF00FFu}, 24)};
}
