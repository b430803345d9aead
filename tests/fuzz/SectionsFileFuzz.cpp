// The ghost file "hiscores.dat": the input is the file, written into a scratch
// user folder and loaded the game's way; every section's samples are read, one
// section is replaced and the whole is written back out.
#include "FuzzTarget.h"

#include "state/PFLoader.h"
#include "state/SectionsFile.h"
#include "writers/SectionsFileWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kwFuzzQuietEngine();
    kwFuzzWriteUserFile("hiscores.dat", std::string(reinterpret_cast<const char*>(data), size));

    SectionsFile file;
    file.load(kwFuzzUserDir(), "hiscores.dat");
    for(const std::string& name : file.getSectionNames())
    {
        file.getSectionTime(name);
        file.getSectionCharacter(name);
        for(const SectionsFile::Sample& sample : file.getSectionData(name))
        {
            float values[GhostPos::FloatCount];
            sample.second.toFloats(values);
        }
    }
    if(file.getSectionCount() > 0)
        file.updateSection(file.getSectionNames().front(), 1.0f, {}, "frog");
    file.write();
    return 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    SectionsFileWriter::Section desert{"desert track", 42.5f, {}, "frantic"};
    for(int i = 0; i < 3; ++i)
        desert.samples.push_back({0.1f * static_cast<float>(i), SectionsFileWriter::restingPose(static_cast<float>(i), 0, 0)});
    SectionsFileWriter::Section empty{"luge", 0.0f, {}, ""};
    return {SectionsFileWriter::write({desert, empty}), SectionsFileWriter::write({})};
}
