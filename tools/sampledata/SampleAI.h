// The computer drivers of the sample desert track, one per AI slot and strength.
// Each drives a line made from the track's lap line (its points joined by
// Catmull-Rom curves, shifted into one of three lanes by the slot) with a small
// hand-made network: steering follows the bearings of the near and far
// look-ahead points, throttle and the look-ahead distances come from the bias.
// The strengths differ in their throttle cap; everything else is the same.
#pragma once

#include "writers/TrackFilesWriter.h"

#include <string>
#include <vector>

class PFWriter;

namespace SampleAI
{
    constexpr unsigned int SlotCount = 20;             // sixteen features and four outputs, no hidden slots
    constexpr unsigned int PointsPerLapSegment = 4;    // driving-line points between two lap-line points
    constexpr float LaneOffset = 3.0f;                 // slots 0, 3, ... right of the centre line, 2, 5, ... left
    constexpr float NearAhead = 12.0f;                 // look-ahead distances along the line
    constexpr float FarAhead = 30.0f;
    constexpr float NearGain = 1.5f;                   // steering per radian of bearing
    constexpr float FarGain = 0.5f;
    constexpr int NetVersion = 3;
    // Gentle guidance towards the line: pull, alignment and its damping.
    constexpr float PathPull = 0.0001f;
    constexpr float PathAlign = 0.01f;
    constexpr float PathAlignDamping = 0.05f;

    // Strength 0 (novice) to 3 (insane); a slot's cap is a little lower the later it starts.
    float throttleCap(int strength, unsigned int slot);

    // The slot's driving line in driving order, in the files' coordinates (the
    // scene's with z negated), starting at the lap line's first point.
    std::vector<TrackFilesWriter::AIPoint> drivingLine(unsigned int slot);

    // The slot's network, the same at every strength (the path file sets the pace).
    std::string slotFile(unsigned int slot);
    std::string pathFile(int strength, unsigned int slot);

    // Both files of every slot and strength into "<trackFolder>/ai/<strength folder>".
    void add(PFWriter& data, const std::string& trackFolder);
}
