// The lighting exclusion boxes of a track: the input is the file, read into
// its groups of boxes.
#include "FuzzTarget.h"

#include "formats/ExclusionLoader.h"
#include "state/FileView.h"
#include "writers/TrackFilesWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kwFuzzQuietEngine();
    FileView view(std::string(reinterpret_cast<const char*>(data), size), "exclusions");
    std::vector<LightEclusion> groups;
    ExclusionLoader::read(view, groups);
    return 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    TrackFilesWriter::ExclusionBox box;
    box.min = {-1, -2, -3};
    box.max = {1, 2, 3};
    box.trans = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30};
    box.falloff = 0.5f;
    box.minExclude = 0.25f;
    TrackFilesWriter::ExclusionBox flat = box;
    flat.max = {-1, 2, 3};
    return {TrackFilesWriter::exclusionText({{box, flat}, {box}}), TrackFilesWriter::exclusionText({})};
}
