// One drawable part of a DE2 model, in scene coordinates (Z negated): welded
// positions and texture coordinates with index triplets per triangle, the part's
// sorted texture file names, and per-corner lists that the mesh builders of the
// track scene and the model pool copy into vertex buffers. Made by
// DE2::processPart and DE2Loader; a plain value, copied whole.
#pragma once

#include <OgreColourValue.h>
#include <OgreVector.h>

#include <cstdint>
#include <string>
#include <vector>

// The three corner indices of one triangle, in corner order.
struct MSHIndixes
{
    uint32_t a = 0, b = 0, c = 0;
};

class MSHData
{
public:
    // Welded texture coordinates are indexed through 16-bit values by the mesh
    // builders: a part must keep its welded list below this size.
    static constexpr size_t MaxTexCoords = 65536;

    MSHData() = default;
    MSHData(const MSHData& other) = default;
    MSHData(MSHData&& other) noexcept = default;
    MSHData& operator=(const MSHData& other) = default;
    MSHData& operator=(MSHData&& other) noexcept = default;
    ~MSHData() = default;

    // Empties every list (the inner index lists too) and zeroes the counts.
    void clear();

    uint32_t mPositionCount = 0;
    uint32_t mTriangleCount = 0;
    uint32_t mTexCoordCount = 0;
    std::vector<Ogre::Vector3> mPositions;           // welded
    std::vector<MSHIndixes> mPositionIndices;        // per triangle
    std::vector<Ogre::Vector3> mTexCoords;           // welded: u, v, w
    std::vector<Ogre::ColourValue> mColours;         // one per welded texture coordinate
    std::vector<MSHIndixes> mTexCoordIndices;        // per triangle

    uint32_t mTextureCount = 0;
    std::vector<std::string> mTextureNames;          // distinct texture file names, sorted
    std::vector<bool> mUVTextures;                   // per name: some triangle of it uses the UV list
    std::vector<uint32_t> mTriangleTextures;         // per triangle: index into mTextureNames

    // Staging area of the vertex buffer: 30 floats a triangle with normals, 21
    // without; zeros after loading, filled by the mesh builders.
    std::vector<float> mVertexData;
    std::vector<Ogre::Vector3> mCornerPositions;     // 3 per triangle
    std::vector<Ogre::Vector3> mCornerNormals;       // 3 per triangle, or empty without normals
    std::vector<Ogre::Vector3> mCornerTexCoords;     // 3 per triangle
    std::vector<Ogre::ColourValue> mCornerColours;   // 3 per triangle

    std::vector<std::vector<uint16_t>> mIndexLists;      // added by the track scene builder
    std::vector<std::vector<uint32_t>> mWideIndexLists;  // never filled
};
