// The made-up race files of the desert track: a closed lap line round the ring
// road with four checkpoints, the terrain and particle tables of its surfaces,
// shade boxes for its four lamps, a starting grid of twelve cars behind the start
// line, and the computer drivers of SampleAI. Everything follows the road of
// SampleModels.
#pragma once

#include <string>

class PFWriter;

namespace SampleTrack
{
    // The start line crosses the road at the centre line's first point (angle 0);
    // the cars drive counter-clockwise seen from above in the scene.
    constexpr unsigned int LapCheckpointEvery = 8;     // centre-line points between checkpoints
    constexpr float GridFirstRow = 6.0f;               // distance of the first grid row behind the line
    constexpr float GridRowSpacing = 10.0f;
    constexpr float GridLaneOffset = 4.0f;             // slots 0, 2, ... on the inner lane, 1, 3, ... outer
    constexpr float CarHeight = 0.6f;                  // the car's origin above the road, wheels just touching

    std::string lapLine();
    std::string terrainText();
    std::string particleText();
    std::string exclusionText();
    std::string startRecord(unsigned int slot);

    // Every file above into "data.pf", in the desert track's folders.
    void add(PFWriter& data);
}
