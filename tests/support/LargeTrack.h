// A large made-up track for the benchmarks: the model fixtures' large terrain
// with trees split down to single triangles and 30 terrain names, read back by
// the game's reader, plus 1024 points on its surface where cars would be.
// Building the 80,000-triangle one takes a few seconds: benchmarks keep one.
#pragma once

#include "formats/DE2.h"
#include "writers/DE2Writer.h"

#include <OgreVector.h>

#include <vector>

struct LargeTrack
{
    static constexpr int TerrainCount = 30;   // "surface0.tra" to "surface29.tra"

    explicit LargeTrack(size_t triangles);
    // The model of such a track, as the writer takes it: texture i is named
    // "Textures\\Surface<i>.bmp", terrain i "surface<i>.tra".
    static DE2Writer::Model model(size_t triangles);
    // The 80,000-triangle track, made on first use.
    static const LargeTrack& track80k();

    DE2::DE2_File file;
    std::vector<Ogre::Vector3> points;   // file coordinates
};
