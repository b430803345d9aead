/*
 * Serialises ghost sections. Strings are written as a 32-bit length and their bytes, without a
 * NUL, and each sample is its time followed by all 35 pose floats. restingPose() builds a pose for
 * such samples.
 */
#include "SectionsFileWriter.h"

#include "BinaryWriter.h"

namespace SectionsFileWriter
{
    std::string write(const std::vector<Section>& sections)
    {
        BinaryWriter out;
        out.u32(static_cast<uint32_t>(sections.size()));
        for(const Section& section : sections)
        {
            out.u32(static_cast<uint32_t>(section.name.size())).bytes(section.name);
            out.f32(section.time);
            out.u32(static_cast<uint32_t>(section.samples.size()));
            for(const Sample& sample : section.samples)
            {
                out.f32(sample.time);
                for(const float value : sample.pose)
                    out.f32(value);
            }
            out.u32(static_cast<uint32_t>(section.character.size())).bytes(section.character);
        }
        return out.str();
    }

    Pose restingPose(float x, float y, float z)
    {
        Pose pose{};
        pose[0] = x;
        pose[1] = y;
        pose[2] = z;
        pose[3] = 1.0f;  // body w
        // Pose indices: 0-2 body position, 3-6 body orientation with w first, 7-18 wheel
        // positions, three each, and 19-34 wheel orientations, four each with w first. The offsets
        // put the wheels at x±1, z±1 at the body's height: wheel 0 at (x-1, y, z-1), wheel 3 at
        // (x+1, y, z+1).
        static const float wheelOffsets[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for(int w = 0; w < 4; ++w)
        {
            pose[7 + 3 * w] = x + wheelOffsets[w][0];
            pose[8 + 3 * w] = y;
            pose[9 + 3 * w] = z + wheelOffsets[w][1];
            pose[19 + 4 * w] = 1.0f;  // wheel w
        }
        return pose;
    }
}
