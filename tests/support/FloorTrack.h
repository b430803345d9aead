// A track for the physics tests: a flat square floor at height 0 (two triangles,
// terrain name "terrain0.tra") plus any extra triangles (each on a terrain of
// its own), with a one-cell terrain map per terrain and a table of 16 surfaces
// whose grip values the test chooses. File coordinates, as CollisionModels.
#pragma once

#include "formats/TerrainData.h"
#include "scene/StaticMeshProcesser.h"
#include "support/CollisionModels.h"

#include <vector>

class FloorTrack
{
public:
    // mapped: whether the floor's terrain has a map (surface 0); without one every
    // contact with it is a contact without surface. extraSurfaces: the surface
    // index of each extra triangle's map, -1 for none.
    explicit FloorTrack(bool mapped = true, float halfSize = 50.0f,
                        const std::vector<CollisionModels::Triangle>& extra = {},
                        const std::vector<int>& extraSurfaces = {});

    StaticMeshProcesser& track() { return mTrack; }
    // Every surface gets these six values (drag, -, grip along, whole, across, whole).
    void setSurfaceValues(const float (&values)[6]);

private:
    StaticMeshProcesser mTrack;
    std::vector<TerrainData> mTable;
};
