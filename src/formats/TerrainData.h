// One surface kind of a track (one of 16): how it sounds and how it grips. The
// terrain reader makes the table; the track scene, the sound effects and, through
// the track scene, the physics keep copies. A plain value.
#pragma once

#include <cstdint>

struct TerrainData
{
    // The surface index, equal to the record's place in the table (0 to 15); the
    // physics picks the car's traction curve of this surface by it.
    uint8_t mId = 0;
    // 15 minus the place of the id on the file's first line; 255 when not listed. Kept, not read.
    uint8_t mOrder = 0;
    uint8_t mSurfaceSound = 0;      // looping surface sound 0 to 6; other values play nothing
    uint8_t mCrashSound = 0;        // crash sound 0 to 5; other values play nothing
    uint8_t mSurfaceSoundFlag = 0;  // 0: the rolling sound plays instead of the surface sound
    // In file order: 0 rolling drag of a touching wheel's spin; 1 kept, not read;
    // 2 and 3 grip weights along the wheel's heading (sliding speed along the
    // heading, whole sliding speed); 4 and 5 the same across the heading.
    float mValues[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
};
