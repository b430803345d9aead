// The particle table "partgraph.txt": the input is the file, read into its 16
// records.
#include "FuzzTarget.h"

#include "formats/ParticlesLoader.h"
#include "state/FileView.h"
#include "writers/TrackFilesWriter.h"

// Each input becomes one in-memory file named "partgraph.txt" and is read into a fresh particle
// list; the list is thrown away, since returning without a crash or overrun is all that counts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kwFuzzQuietEngine();
    FileView view(std::string(reinterpret_cast<const char*>(data), size), "partgraph.txt");
    std::vector<Particle> particles;
    ParticlesLoader::read(view, particles);
    return 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    // Sixteen blocks, one per record; the fields vary with i: picture cycles 0, 1, 2, line eleven
    // starts with 'W' on odd i and 'x' on even i, and numbers[1 + i % 10] gets 0.5 (index 7 for i
    // = 6).
    std::vector<TrackFilesWriter::ParticleBlock> blocks(16);
    for(int i = 0; i < 16; ++i)
    {
        blocks[i].colour = {i, 2 * i, 255 - i};
        blocks[i].secondColour = {255, i, 0};
        blocks[i].picture = i % 3;
        blocks[i].lineElevenStart = i % 2 ? 'W' : 'x';
        blocks[i].name = "dust" + std::to_string(i);
        blocks[i].numbers[1 + i % 10] = 0.5f;
    }
    return {TrackFilesWriter::particleText(blocks)};
}
