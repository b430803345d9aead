// The computer drivers' files: the first byte of the input chooses the file
// (even: a network file "slotN", odd: a driving-line file "recN"), the rest is
// the file, read into one AI record.
#include "FuzzTarget.h"

#include "formats/AILoader.h"
#include "rules/MinStdRandom.h"
#include "state/FileView.h"
#include "writers/TrackFilesWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kwFuzzQuietEngine();
    if(size == 0)
        return 0;
    const bool path = data[0] & 1;
    FileView view(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), path ? "rec0" : "slot0");
    AIWhole record;
    if(path)
        AILoader::readPathFile(view, record);
    else
    {
        MinStdRandom random(1);
        AILoader(random).readSlotFile(view, record);
    }
    return 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    using namespace TrackFilesWriter;
    AISlotFile slots;
    for(int s = 0; s < 3; ++s)
    {
        std::array<float, 39> slot{};
        for(int v = 0; v < 39; ++v)
            slot[v] = 0.25f * static_cast<float>(s + v);
        slots.slots.push_back(slot);
        slots.links.push_back({1u, 2u, 0u, 0u, static_cast<uint32_t>(s), 0u});
    }
    slots.values = {1.5f, 2.5f, 3.5f};
    AIPathFile lines;
    lines.driverMode = 2;
    lines.driverParameters = {1, 2, 3, 4, 5, 6, 7};
    lines.blocks.push_back({{{0, 0, 0}, {0, 0, 1}, {1, 1, 1}}, {{0, 0, 5}, {0, 0, 1}, {1, 1, 1}}});
    lines.blocks.push_back({{{5, 0, 5}, {1, 0, 0}, {0.5f, 0.5f, 0.5f}}});
    return {std::string(1, '\0') + aiSlotFile(slots), std::string(1, '\1') + aiPathFile(lines)};
}
