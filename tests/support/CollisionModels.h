// Track models for the collision tests and benchmarks, built straight into the
// reader's records: every leaf box is exactly its triangle's box, so box edge
// cases can be set to the last bit. Also the sample track as the reader reads it.
#pragma once

#include "formats/DE2.h"

#include <OgreVector.h>

#include <array>
#include <string>
#include <vector>

namespace CollisionModels
{
    using Triangle = std::array<Ogre::Vector3, 3>;   // file coordinates, face normal (V2 - V0) x (V1 - V0)

    class Builder
    {
    public:
        // A part whose tree root holds one leaf per triangle (a root that is
        // itself the leaf when `rootLeaf` and the part has one triangle).
        // Returns the part's index.
        int addPart(const std::vector<Triangle>& triangles, uint16_t terrain = 0, bool rootLeaf = false);
        // Wrapper, top node (the box of every part) and one view leaf per part.
        DE2::DE2_File finish() const;

    private:
        DE2::DE2_File mFile;
    };

    // The box of a set of points.
    DE2::AABB boxOf(std::initializer_list<Ogre::Vector3> points);

    // A square floor 200 units across at height `floor` about the origin, and a
    // post reaching `top` (the track's box).
    DE2::DE2_File squareTrack(float floor, float top);

    // The sample data's track model, read by the game's reader.
    DE2::DE2_File sampleTrack();
}
