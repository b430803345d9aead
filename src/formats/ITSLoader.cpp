#include "formats/ITSLoader.h"

#include "state/FileView.h"
#include "state/GameLog.h"

unsigned int ITSLoader::load(FileView& view, std::vector<short>& samples) const
{
    if(!view.isOpen())
        return 0;
    uint16_t multiplier = 0;
    uint32_t count = 0;
    view.seek(46);
    view.readU16(multiplier);
    view.readU32(count);
    // m x n bytes must follow the header, and at least the n samples that are
    // widened: a header that promises more than the file holds, or a multiplier
    // of 0, would write past the list. A sample longer than MaxSamples is no
    // sound effect; refusing it keeps a hostile header from a huge allocation.
    const uint64_t size = uint64_t(multiplier) * count;
    const std::string header = view.getName() + ": a header of " + std::to_string(multiplier) + " x " +
                               std::to_string(count) + " sample bytes";
    if(view.hasFailed() || view.size() < HeaderSize || size > view.size() - HeaderSize || multiplier == 0)
    {
        logCritical("ITSLoader::load", header + " does not fit the file of " + std::to_string(view.size()) + " bytes");
        return 0;
    }
    if(size > MaxSamples)
    {
        logCritical("ITSLoader::load", header + " is longer than any sound effect");
        return 0;
    }
    const auto* bytes = reinterpret_cast<const signed char*>(view.bytes().data() + HeaderSize);
    samples.assign(static_cast<size_t>(size), 0);
    for(uint32_t i = 0; i < count; ++i)
        samples[i] = static_cast<short>(bytes[i] * 256);
    return static_cast<unsigned int>(size);
}

unsigned int ITSLoader::load(const PFLoader& store, const std::string& folder, const std::string& file,
                             std::vector<short>& samples) const
{
    FileView view(store, folder, file);
    return load(view, samples);
}
