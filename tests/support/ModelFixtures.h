// Made-up DE2 models shared by the model tests and the model benchmark: a small
// one that uses every section, and a large terrain-like one of any size.
#pragma once

#include "writers/DE2Writer.h"

#include <cstddef>

namespace ModelFixtures
{
    // Two parts (the first with a collision tree, the second without), three
    // mesh parts (the last without entries), UV and long coloured coordinates,
    // two lights, junk before some markers, and names with paths.
    DE2Writer::Model smallModel();

    // A rolling grid of `triangles` triangles (rounded to whole cells) in parts
    // of at most 25,000, each with a flat collision tree; eight textures, every
    // fourth cell coloured.
    DE2Writer::Model largeModel(size_t triangles);

    // A model of `parts` parts (a car has five): part i is i + 1 triangles in a
    // row along x, starting at x = 10 i, one texture, one mesh part each.
    DE2Writer::Model partsModel(size_t parts);
}
