// A car start record "carN.phy": the input is the file, read into a car set-up.
#include "FuzzTarget.h"

#include "formats/PHYLoader.h"
#include "state/FileView.h"
#include "vehicles/InitialVehicleSetup.h"
#include "writers/TrackFilesWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kwFuzzQuietEngine();
    FileView view(std::string(reinterpret_cast<const char*>(data), size), "car0.phy");
    InitialVehicleSetup setup;
    PHYLoader::read(view, setup);
    return 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    TrackFilesWriter::StartRecord record;
    record.position = {10, 2, 30};
    record.linearImpulse = {0, 0, 5};
    record.wheels = {{{1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1}}};
    return {TrackFilesWriter::startRecord(record), TrackFilesWriter::startRecord({})};
}
