// A terrain surface map: header, cells (a short file reads its missing cells as
// 0), then every cell of the image made.
#include "FuzzTarget.h"

#include "formats/TRALoader.h"
#include "state/FileView.h"
#include "writers/TRAWriter.h"

#include <OgreImage.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kwFuzzQuietEngine();
    FileView view(std::string(reinterpret_cast<const char*>(data), size), "fuzz.tra");
    TRALoader loader;
    std::shared_ptr<Ogre::Image> image;
    if(!loader.load(view, image))
        return 0;
    unsigned int sum = 0;
    const size_t cells = size_t(image->getWidth()) * image->getHeight();
    if(image->getSize() < cells)
        __builtin_trap();   // fewer bytes than cells
    for(size_t i = 0; i < cells; ++i)
        sum += image->getData()[i];
    return sum == 0xFFFFFFFF ? 1 : 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    const auto surface = [](uint32_t row, uint32_t column) { return uint8_t((row * 3 + column) % 16); };
    return {TRAWriter::build(8, 8, surface), TRAWriter::build(5, 7, surface),
            TRAWriter::raw(0, 3, 4, std::string("\x12\x34\x56", 3))};
}
