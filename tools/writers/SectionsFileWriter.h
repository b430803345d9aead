// Writes the ghost file "hiscores.dat": a little-endian count of sections, then
// per section the name, best time, samples (time and 35 pose floats) and the
// driver's character. Written from the format alone, apart from the game's reader.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace SectionsFileWriter
{
    // Body position, body orientation (w, x, y, z), four wheel positions, four
    // wheel orientations.
    typedef std::array<float, 35> Pose;

    struct Sample
    {
        float time = 0.0f;
        Pose pose{};
    };

    struct Section
    {
        std::string name;
        float time = 0.0f;
        std::vector<Sample> samples;
        std::string character;
    };

    std::string write(const std::vector<Section>& sections);

    // A pose at rest: body at (x, y, z), wheels one unit around it, every
    // orientation the identity.
    Pose restingPose(float x, float y, float z);
}
