// The terrain table "terrain.txt": the input is the file, read into the 16
// surface records.
#include "FuzzTarget.h"

#include "formats/TerrainLoader.h"
#include "state/FileView.h"
#include "writers/TrackFilesWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kwFuzzQuietEngine();
    FileView view(std::string(reinterpret_cast<const char*>(data), size), "terrain.txt");
    TerrainLoader loader;
    loader.load(view);
    // Whatever load made of the input, the record count is read through a volatile so the call
    // stays in the run.
    volatile size_t records = loader.getTerrainData().size();
    (void)records;
    return 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    TrackFilesWriter::TerrainTable table;
    for(int i = 0; i < 16; ++i)
    {
        // Ids run backwards from 15 to 0, so no record's id equals its place; sounds, flags and
        // the six values each cycle at their own period.
        table.ids[i] = 15 - i;
        table.surfaceSounds[i] = i % 4;
        table.crashSounds[i] = i % 3;
        table.soundFlags[i] = i % 2;
        for(int v = 0; v < 6; ++v)
            table.values[i][v] = 0.5f * static_cast<float>(v + i);
    }
    return {TrackFilesWriter::terrainText(table), TrackFilesWriter::terrainText({})};
}
