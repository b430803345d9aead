// One sound chunk of a video: Microsoft ADPCM blocks of a size (big-endian,
// bytes 0 and 1) and channel count (byte 2) that the input chooses.
#include "FuzzTarget.h"

#include "media/ADPCMDecode.h"
#include "writers/ADPCMWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if(size < 3)
        return 0;
    const uint32_t blockSize = static_cast<uint32_t>(data[0] << 8 | data[1]);
    std::vector<short> samples;
    ADPCMDecode(true, blockSize, data[2], 22050).decode(data + 3, size - 3, samples);
    int sum = 0;
    for(short s : samples)
        sum += s;
    return sum == 0x7FFFFFFF ? 1 : 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    std::vector<std::string> seeds;
    for(uint16_t channels : {1, 2})
    {
        std::string seed{0, 64, static_cast<char>(channels)};
        for(const std::string& block : ADPCMWriter::encode(ADPCMWriter::tone(800.0f, 0.01f, 22050, channels), channels, 64))
            seed += block;
        seeds.push_back(seed);
    }
    return seeds;
}
