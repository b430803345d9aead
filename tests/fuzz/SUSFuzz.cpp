// A car's suspension file: the five records of four wheel blocks, then every
// point of the record chosen.
#include "FuzzTarget.h"

#include "formats/SUSLoader.h"
#include "state/FileView.h"
#include "writers/SUSWriter.h"

// The input is read as a suspension file into lists of points, one per wheel; summing every point
// and comparing the sum with an arbitrary value keeps the read's results in use.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kwFuzzQuietEngine();
    FileView view(std::string(reinterpret_cast<const char*>(data), size), "fuzz.sus");
    SUSLoader loader;
    std::vector<std::vector<Ogre::Vector3>> wheels;
    loader.load(view, wheels);
    float sum = 0.0f;
    for(const auto& wheel : wheels)
        for(const Ogre::Vector3& p : wheel)
            sum += p.x + p.y + p.z;
    return sum == 12345.0f ? 1 : 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    std::vector<SUSWriter::Record> records;
    for(int r = 0; r < 5; ++r)
    {
        SUSWriter::Record record;
        // The records are named springs1, springs2, springs3, springs0 and springs5 in that order,
        // since r + 1 is used for every record but the fourth.
        record.name = r == 3 ? "springs0" : "springs" + std::to_string(r + 1);
        for(int w = 0; w < 4; ++w)
            for(int k = 0; k <= w; ++k)
                record.wheels[w].push_back({0.5f * k, -1.25f, 2.0f + r});
        records.push_back(record);
    }
    // Five default records give a second seed with the same record count and no points in them.
    std::vector<SUSWriter::Record> empty(5);
    return {SUSWriter::build(records), SUSWriter::build(empty)};
}
