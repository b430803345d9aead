// A ".its" sound sample: the header's multiplier and count against the file,
// then every sample the loader says it produced.
#include "FuzzTarget.h"

#include "formats/ITSLoader.h"
#include "state/FileView.h"
#include "writers/ITSWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kwFuzzQuietEngine();
    FileView view(std::string(reinterpret_cast<const char*>(data), size), "fuzz.its");
    ITSLoader loader;
    std::vector<short> samples;
    const unsigned int count = loader.load(view, samples);
    if(count > samples.size())
        __builtin_trap();   // the loader promised more samples than it made
    int sum = 0;
    for(unsigned int i = 0; i < count; ++i)
        sum += samples[i];
    return sum == 0x7FFFFFFF ? 1 : 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    std::string doubled = ITSWriter::header(2, 4);
    doubled += std::string("\x01\x7F\x80\xFF\x00\x00\x00\x00", 8);
    return {ITSWriter::build(ITSWriter::tone(440.0f, 0.01f)), ITSWriter::build({}), doubled};
}
