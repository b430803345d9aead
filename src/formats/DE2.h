// The older game's DE2 model files (every track, car and the direction arrow):
// the records of one file as read, and the reader that fills them. The track
// collision, light and scene builders read DE2_File directly; DE2Loader turns its
// parts into drawable MSHData. Reading is one pass over a FileView, linear in
// the file's size; every count and index is checked before it is used.
#pragma once

#include <OgreDataStream.h>
#include <OgreVector.h>

#include <cstdint>
#include <string>
#include <vector>

class FileView;
class MSHData;

namespace DE2
{
    // Sections of the file are separated by this 32-bit word.
    constexpr uint32_t Marker = 0x12345678;
    // Deeper box trees are refused: real trees are a few dozen levels deep, and
    // each level costs a stack frame while reading.
    constexpr unsigned int MaxTreeDepth = 256;

    // A position in the older game's coordinates (Z not negated).
    struct DE2_Vertex
    {
        float x = 0.0f, y = 0.0f, z = 0.0f;
    };

    // A texture coordinate with a corner colour. w is 0 for the UV list, the
    // stored third float for the long coloured form, and the bit pattern of the
    // colour bytes for the short coloured form.
    struct DE2_TextureCoord
    {
        float u = 0.0f, v = 0.0f, w = 0.0f;
        uint8_t red = 255, green = 255, blue = 255;
    };

    // Eight 16-bit values as stored. flags bits 0 and 1 both clear: the
    // texture-coordinate indices refer to the UV list, else to the coloured list.
    // name selects both the texture name and the terrain name.
    struct DE2_Triangle
    {
        uint16_t vertex[3] = {0, 0, 0};
        uint16_t texCoord[3] = {0, 0, 0};
        uint16_t flags = 0;
        uint16_t name = 0;

        bool usesUVList() const { return (flags & 3) == 0; }
    };

    struct DE2_Part
    {
        uint32_t mTriangleCount = 0;
        uint32_t mPartValue = 0;        // kept as stored, not interpreted
        std::vector<DE2_Triangle> mTriangles;
        std::vector<Ogre::Vector3> mFaceNormals;   // empty after reading; the track collision fills it
    };

    struct AABB
    {
        Ogre::Vector3 mMin = Ogre::Vector3::ZERO;
        Ogre::Vector3 mMax = Ogre::Vector3::ZERO;
    };

    // One node of a box tree. mLeaf: -1 for an inner node; a triangle of the part
    // in a part's collision tree; a part in the view hierarchy. Stored in 16 bits
    // (0xFFFF for none), so it reaches every triangle up to 65,534.
    struct DE2_CollisionInfo
    {
        AABB mBox;
        std::vector<DE2_CollisionInfo> mChildren;
        int32_t mLeaf = -1;
    };

    struct DE2_Light
    {
        Ogre::Vector3 mPosition = Ogre::Vector3::ZERO;   // the older game's coordinates
        float mRed = 0.0f, mGreen = 0.0f, mBlue = 0.0f;
        float mRange = 0.0f;
        float mConstantAttenuation = 0.0f;
    };

    // The whole content of one file as read.
    class DE2_File
    {
    public:
        DE2_File() = default;
        void Clear();

        uint32_t mPartCount = 0;
        uint32_t mVertexCount = 0;
        uint32_t mCoordCount = 0;          // records of the coloured coordinate list
        uint32_t mUVCount = 0;
        uint32_t mTextureNameCount = 0;
        uint32_t mTerrainNameCount = 0;
        uint32_t mMeshPartCount = 0;
        bool mShortCoords = false;         // the coloured list came from the 12-byte form

        std::vector<DE2_Vertex> mVertices;
        std::vector<DE2_TextureCoord> mCoords;   // coloured coordinate list
        std::vector<DE2_TextureCoord> mUVs;
        std::vector<DE2_Part> mParts;
        std::vector<std::string> mTextureNames;  // as stored: path and case kept
        std::vector<std::string> mTerrainNames;  // lower-case base names
        std::vector<uint32_t> mMeshParts;        // part index of each drawable mesh part
        std::vector<DE2_Light> mLights;
        std::vector<DE2_CollisionInfo> mCollisionTrees;   // one root per part
        // One wrapper node (zero box, leaf -1) whose only child is the file's
        // root of the view hierarchy; that root's box bounds the whole model.
        std::vector<DE2_CollisionInfo> mViewHierarchy;
    };

    // Reads one file into `file` (which the caller has cleared). A null or
    // unreadable stream leaves `file` as it was and gives false. A file that
    // ends early, lacks a marker, nests its trees too deeply or holds an index
    // beyond its lists is refused: a critical log line, `file` cleared, false.
    // The stream form reads from the stream's position to its end; for a file
    // of a packed archive use a FileView of it, which ends where the file does.
    bool readDE2(const Ogre::DataStreamPtr& stream, DE2_File& file);
    bool readDE2(FileView& view, DE2_File& file);

    // One quantised child node under `parent` (whose decoded box is parentBox),
    // with its subtree; returns the number of leaves read, or -1 when the file
    // ends early or the tree is deeper than MaxTreeDepth.
    int loadCollisionInfo(DE2_File& file, DE2_CollisionInfo& parent, const AABB& parentBox, FileView& view,
                          int index, unsigned int depth = 1);
    // One full-precision node under `parent`, with its subtree; false as above.
    bool loadViewHierInfo(DE2_File& file, DE2_CollisionInfo& parent, FileView& view, unsigned int depth = 0);

    // Index of the first element at or after start with equal x, y and z
    // (respectively u, v and w; colours not compared), -1 when none.
    int FindVertex(const std::vector<DE2_Vertex>& list, const DE2_Vertex& v, unsigned int start);
    int FindTexCoor(const std::vector<DE2_TextureCoord>& list, const DE2_TextureCoord& t, int start);

    // Moves past `count` markers; false (position unchanged) when there are fewer.
    bool Find_xV4(FileView& view, int count);

    // The drawable form of part partIndex of `file`: welded positions and
    // texture coordinates, index triplets, colours, sorted texture file names.
    // A part index beyond the parts, an index beyond the file's lists, or a part
    // whose welded texture coordinates would not fit 16-bit indices gives an
    // empty record (the last two with a critical log line).
    void processPart(const DE2_File& file, unsigned int partIndex, MSHData& out);

    // The texture file name drawing uses for a stored texture name: base name,
    // last three characters replaced by "tex", lower case ("Textures\Road1.BMP"
    // gives "road1.tex").
    std::string textureFileName(const std::string& storedName);
}
