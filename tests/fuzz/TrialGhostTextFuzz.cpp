// The ghost as text ("test.txt" of the working folder, which tools and
// debugging read and write): the input is the file, read into a ghost in a
// scratch folder made the working folder; the ghost is then played back across
// and beyond its lap and written out again.
#include "FuzzTarget.h"

#include "rules/TrialGhost.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
    const char* const TextFile = "test.txt";

    // The scratch folder is the working folder while the ghost reads and writes
    // its file, and only then (a caller's relative paths keep their meaning).
    class InScratchFolder
    {
    public:
        InScratchFolder() : mBefore(std::filesystem::current_path()) { std::filesystem::current_path(kwFuzzUserDir()); }
        ~InScratchFolder() { std::filesystem::current_path(mBefore); }

    private:
        std::filesystem::path mBefore;
    };

    // A new file each time, as kwFuzzWriteUserFile writes them.
    void write(const std::string& bytes)
    {
        std::error_code ignored;
        std::filesystem::remove(TextFile, ignored);
        std::ofstream out(TextFile, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kwFuzzQuietEngine();
    const InScratchFolder scratch;
    write(std::string(reinterpret_cast<const char*>(data), size));
    TrialGhost ghost;
    if(!ghost.load())
        return 0;
    // About 64 moments from before the lap to beyond its end.
    const float end = std::min(ghost.getBestTime() + 2.0f, 600.0f);
    const float step = std::max(0.25f, (end + 1.0f) / 64.0f);
    float sum = 0.0f;
    for(float time = -1.0f; time < end; time += step)
        sum += ghost.getInterpolatedPoint(time).mBodyPosition.x;
    ghost.save();
    return sum == 1.0e30f ? 1 : 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    kwFuzzQuietEngine();
    const InScratchFolder scratch;
    std::vector<std::string> seeds;
    for(int samples : {0, 1, 12})
    {
        TrialGhost ghost;
        for(int i = 0; i < samples; ++i)
        {
            GhostPos pose;
            pose.mBodyPosition = Ogre::Vector3(static_cast<float>(i), 0.5f, -2.0f * static_cast<float>(i));
            pose.mBodyOrientation = Ogre::Quaternion(Ogre::Degree(10.0f * static_cast<float>(i)), Ogre::Vector3::UNIT_Y);
            pose.mWheelPositions[2] = Ogre::Vector3(0.85f, -0.2f, 1.05f);
            ghost.storePoint(pose, static_cast<float>(i) / 60.0f);
        }
        ghost.lapFinished(31.25f, kwFuzzUserDir(), true, "frantic");
        if(!ghost.save())
            continue;
        std::ifstream in(TextFile, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return seeds;
}
