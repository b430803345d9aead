// The lap line "laptrack.lpf": the input is the file; its points are read and
// made into the lap line both ways (a circuit and the luge's point to point),
// which a lap tracker then takes and follows a car along.
#include "FuzzTarget.h"

#include "formats/LLTLoader.h"
#include "rules/LapUtils.h"
#include "state/FileView.h"
#include "writers/TrackFilesWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kwFuzzQuietEngine();
    FileView view(std::string(reinterpret_cast<const char*>(data), size), "laptrack.lpf");
    std::vector<TrackPoint> points;
    LLTLoader::readPoints(view, points);
    for(bool luge : {false, true})
    {
        LapLineLists line;
        LLTLoader::makeLapLine(points, luge, line);
        LapUtils tracker;
        if(!tracker.setData(line.mPositions, line.mDirections, line.mKeys, line.mCheckpoints, nullptr, luge, false))
            continue;
        // The car drives the line point by point, then leaves it far behind.
        for(const Ogre::Vector3& position : line.mPositions)
        {
            tracker.checkCheckPoints(position + Ogre::Vector3(0.5f, 0.0f, 0.5f), false);
            tracker.getArrowOrientation(position, Ogre::Vector3::UNIT_Z);
        }
        tracker.checkCheckPoints(Ogre::Vector3(1.0e6f, 0.0f, -1.0e6f), false);
        tracker.getArrowOrientation(Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
    }
    return 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    using namespace TrackFilesWriter;
    LapLineFile circuit;
    for(uint32_t i = 0; i < 6; ++i)
    {
        LapPoint p;
        p.checkpointWord = i % 2;
        p.position = {static_cast<float>(i), 1.0f, -static_cast<float>(i)};
        p.key = 1.0f - 0.15f * static_cast<float>(i);
        p.index = i;
        p.direction = {0, 0, 1};
        circuit.points.push_back(p);
    }
    LapLineFile versionOne = circuit;
    versionOne.version = 1;
    versionOne.points.resize(2);
    return {lapLine(circuit), lapLine(versionOne)};
}
