/*
 * Reads the DE2 track model format into a DE2_File and turns one part of it into mesh data.
 * readDE2 buffers the bytes into a FileView and runs Reader, which reads the sections in file
 * order. Each section starts after a four-byte marker found by searching forward, and every count
 * is checked against the bytes left before anything is allocated. Collision trees and the view
 * hierarchy are read recursively with a depth limit, and their leaf indices are checked against
 * the part's triangles or the part count. processPart then welds the equal positions and texture
 * coordinates of one part with hash maps, flips z, and numbers the part's texture file names in
 * sorted order.
 */
#include "formats/DE2.h"

#include "formats/MSHData.h"
#include "state/FileView.h"
#include "state/GameLog.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

namespace DE2
{
    namespace
    {
        // The bytes of the marker as they lie in the file.
        const char markerBytes[4] = {0x78, 0x56, 0x34, 0x12};

        // Position of the next marker at or after `from`, npos when there is none.
        size_t findMarker(const std::string& bytes, size_t from)
        {
            // memchr scans for the marker's first byte only at positions that leave room for all
            // four bytes. A first-byte hit without the other three resumes the search one byte
            // past it.
            while(from + 4 <= bytes.size())
            {
                const void* hit = std::memchr(bytes.data() + from, markerBytes[0], bytes.size() - from - 3);
                if(!hit)
                    return std::string::npos;
                const size_t at = static_cast<const char*>(hit) - bytes.data();
                if(std::memcmp(bytes.data() + at, markerBytes, 4) == 0)
                    return at;
                from = at + 1;
            }
            return std::string::npos;
        }

        // Leaves the view just past the marker. When no marker follows, the view is not moved.
        bool sync(FileView& view)
        {
            const size_t at = findMarker(view.bytes(), view.tell());
            return at != std::string::npos && view.seek(at + 4);
        }

        // Whether `count` records of `size` bytes can still follow; checked before
        // anything is allocated for them.
        bool fits(const FileView& view, uint64_t count, size_t size)
        {
            // Dividing instead of multiplying keeps count * size from overflowing. A count of 0
            // always fits.
            return count <= view.remaining() / size;
        }

        // Reads the minimum x, y and z, then the maximum x, y and z, and stops at the first failed
        // read.
        bool readBox(FileView& view, AABB& box)
        {
            return view.readF32(box.mMin.x) && view.readF32(box.mMin.y) && view.readF32(box.mMin.z) &&
                   view.readF32(box.mMax.x) && view.readF32(box.mMax.y) && view.readF32(box.mMax.z);
        }

        // A leaf is stored in 16 bits: 0xFFFF means none, every other value is an
        // index (parts may hold more than 32,767 triangles).
        bool readLeaf(FileView& view, int32_t& value)
        {
            // Read unsigned, so a value such as 40000 stays 40000 instead of turning negative.
            uint16_t bits;
            if(!view.readU16(bits))
                return false;
            value = bits == 0xFFFF ? -1 : static_cast<int32_t>(bits);
            return true;
        }

        // What went wrong while reading a tree, for the one log line of readDE2.
        struct TreeError
        {
            std::string mWhat;
        };

        // Accepts -1 for no leaf, or 0 up to limit - 1. Anything else stores a reason for the
        // caller's log; a leaf of 5 against a limit of 5 fails.
        bool checkLeaf(int32_t leaf, uint32_t limit, const char* what, TreeError& error)
        {
            if(leaf >= -1 && (leaf < 0 || static_cast<uint32_t>(leaf) < limit))
                return true;
            error.mWhat = std::string("a tree leaf names ") + what + " " + std::to_string(leaf) + " of " +
                          std::to_string(limit);
            return false;
        }

        // Triangles of the part being read: the last one appended.
        uint32_t currentTriangleCount(const DE2_File& file)
        {
            // Right while a tree is being read, because readPart appends the part and its
            // triangles before it reads the part's tree.
            return file.mParts.empty() ? 0 : static_cast<uint32_t>(file.mParts.back().mTriangles.size());
        }

        // Appends one child to parent and returns the number of leaves under it, or -1 on failure.
        // A node is a float scale, six bytes and a child count, and its corners are the parent
        // box's minimum plus each byte times the scale. Example: parent minimum x 10, scale 0.5
        // and byte 4 give x 12. The smallest record is 4 + 6 + 2 + a 2-byte leaf = 14 bytes.
        int readQuantisedNode(DE2_File& file, DE2_CollisionInfo& parent, const AABB& parentBox, FileView& view,
                              unsigned int depth, TreeError& error)
        {
            if(depth > MaxTreeDepth)
            {
                error.mWhat = "a collision tree is nested deeper than " + std::to_string(MaxTreeDepth) + " levels";
                return -1;
            }
            float scale = 0.0f;
            uint8_t b[6];
            uint16_t childCount = 0;
            // A short read returns -1 without setting error, and the caller's reason() then
            // reports the end of the file.
            if(!view.readF32(scale) || !view.read(b, 6) || !view.readU16(childCount))
                return -1;

            parent.mChildren.emplace_back();
            DE2_CollisionInfo& node = parent.mChildren.back();
            // Both corners are offsets from the parent's minimum corner, never from its maximum.
            node.mBox.mMin = parentBox.mMin + Ogre::Vector3(b[0], b[1], b[2]) * scale;
            node.mBox.mMax = parentBox.mMin + Ogre::Vector3(b[3], b[4], b[5]) * scale;
            if(childCount == 0)
            {
                if(!readLeaf(view, node.mLeaf) ||
                   !checkLeaf(node.mLeaf, currentTriangleCount(file), "triangle", error))
                    return -1;
                // A leaf counts as one towards the parent's total.
                return 1;
            }
            // Every child takes at least 14 bytes: a count beyond that is a damaged file.
            // Nothing is reserved for the count: every level of a deep chain could
            // claim all the bytes left, and reserving each claim would take far
            // more memory than the file could ever fill.
            if(!fits(view, childCount, 14))
                return -1;
            const AABB box = node.mBox;
            int leaves = 0;
            for(uint16_t i = 0; i < childCount; ++i)
            {
                // The first failure anywhere below ends the whole tree, and the -1 passes straight
                // up.
                const int n = readQuantisedNode(file, node, box, view, depth + 1, error);
                if(n < 0)
                    return -1;
                leaves += n;
            }
            return leaves;
        }

        // A view node stores a full float box and a child count, so the smallest record is 24 + 2
        // + a 2-byte leaf = 28 bytes. A leaf names a part and is checked against mPartCount, which
        // readParts has set before this runs.
        bool readViewNode(DE2_File& file, DE2_CollisionInfo& parent, FileView& view, unsigned int depth,
                          TreeError& error)
        {
            if(depth > MaxTreeDepth)
            {
                error.mWhat = "the view hierarchy is nested deeper than " + std::to_string(MaxTreeDepth) + " levels";
                return false;
            }
            AABB box;
            uint16_t childCount = 0;
            if(!readBox(view, box) || !view.readU16(childCount))
                return false;
            parent.mChildren.emplace_back();
            parent.mChildren.back().mBox = box;
            if(childCount == 0)
                return readLeaf(view, parent.mChildren.back().mLeaf) &&
                       checkLeaf(parent.mChildren.back().mLeaf, file.mPartCount, "part", error);
            // Not reserved, as in the collision trees.
            if(!fits(view, childCount, 28))
                return false;
            for(uint16_t i = 0; i < childCount; ++i)
                if(!readViewNode(file, parent.mChildren.back(), view, depth + 1, error))
                    return false;
            return true;
        }

        // Reads the sections in file order; false with a reason at the first fault.
        class Reader
        {
        public:
            Reader(FileView& view, DE2_File& file) : mView(view), mFile(file) {}

            // The order matters: each marker search starts where the previous section stopped, and
            // checkTriangles needs every list already read. The first false stops the chain.
            bool read()
            {
                return readHeader() && readUVs() && readShortCoords() && readLongCoords() && readLights() &&
                       readParts() && skipSection() && readViewHierarchy() &&
                       readNames(mFile.mTextureNames, mFile.mTextureNameCount, false) &&
                       readNames(mFile.mTerrainNames, mFile.mTerrainNameCount, true) && readMeshParts() &&
                       checkTriangles();
            }

            // Without a recorded reason, a failure is reported as the file ending inside the
            // current section when the view reports a failed read, and otherwise as a missing
            // marker.
            std::string reason() const
            {
                if(!mReason.empty())
                    return mReason;
                return mView.hasFailed() ? "the file ends inside " + mSection : "a marker is missing before " + mSection;
            }

        private:
            // Names the section for messages before searching for its marker.
            bool section(const char* name)
            {
                mSection = name;
                return sync(mView);
            }

            bool refuse(const std::string& why)
            {
                mReason = why;
                return false;
            }

            // Reads a count and refuses it when that many records of recordSize bytes cannot
            // follow. A short read returns false with no reason, so reason() reports the end of
            // the file.
            bool count(uint32_t& n, size_t recordSize)
            {
                if(!mView.readU32(n))
                    return false;
                if(!fits(mView, n, recordSize))
                    return refuse("a count of " + std::to_string(n) + " in " + mSection + " is larger than the file");
                return true;
            }

            // The file opens with NUL-terminated text, an ignored 32-bit value and the vertex
            // count, with no marker before them. Each vertex is three floats, 12 bytes.
            bool readHeader()
            {
                mSection = "the header";
                const size_t end = mView.bytes().find('\0', mView.tell());
                uint32_t ignored = 0, n = 0;
                if(end == std::string::npos)
                    return refuse("the header text has no end");
                // Without the NUL check, a header with no terminator would make the find return
                // npos and the seek below meaningless.
                if(!mView.seek(end + 1) || !mView.readU32(ignored) || !count(n, 12))
                    return false;
                mFile.mVertexCount = n;
                mFile.mVertices.resize(n);
                for(DE2_Vertex& v : mFile.mVertices)
                {
                    if(!mView.readF32(v.x) || !mView.readF32(v.y) || !mView.readF32(v.z))
                        return false;
                    // A part's scene node stands at its corners' centre, where the
                    // engine stops the game on a position that is not a number.
                    if(!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
                        return refuse("a vertex is not a finite number");
                }
                return true;
            }

            // Each UV record is two floats, 8 bytes.
            bool readUVs()
            {
                uint32_t n = 0;
                if(!section("the UV section") || !count(n, 8))
                    return false;
                mFile.mUVCount = n;
                mFile.mUVs.resize(n);
                for(DE2_TextureCoord& t : mFile.mUVs)
                    if(!mView.readF32(t.u) || !mView.readF32(t.v))
                        return false;
                return true;
            }

            // Short records are 12 bytes: u, v and four colour bytes. A count of 0 means the long
            // form is used instead, and mShortCount tells readLongCoords which form applies.
            bool readShortCoords()
            {
                uint32_t n = 0;
                if(!section("the short coordinate section") || !count(n, 12))
                    return false;
                mShortCount = n;
                mFile.mShortCoords = n != 0;
                if(n == 0)
                    return true;
                mFile.mCoordCount = n;
                mFile.mCoords.resize(n);
                for(DE2_TextureCoord& t : mFile.mCoords)
                {
                    uint8_t rgbx[4];
                    if(!mView.readF32(t.u) || !mView.readF32(t.v) || !mView.read(rgbx, 4))
                        return false;
                    // The colour bytes double as the bit pattern of w.
                    std::memcpy(&t.w, rgbx, 4);
                    t.red = rgbx[0];
                    t.green = rgbx[1];
                    t.blue = rgbx[2];
                }
                return true;
            }

            // The count is always read. When the short form is in use, nothing else is read and
            // that count is never checked. Long records are three floats and three colour bytes,
            // 15 bytes.
            bool readLongCoords()
            {
                uint32_t n = 0;
                if(!section("the long coordinate section") || !mView.readU32(n))
                    return false;
                // Passed over by the next marker search when the short form was used.
                if(mShortCount != 0)
                    return true;
                if(!fits(mView, n, 15))
                    return refuse("the long coordinate count " + std::to_string(n) + " is larger than the file");
                mFile.mCoordCount = n;
                mFile.mCoords.resize(n);
                for(DE2_TextureCoord& t : mFile.mCoords)
                    if(!mView.readF32(t.u) || !mView.readF32(t.v) || !mView.readF32(t.w) ||
                       !mView.readU8(t.red) || !mView.readU8(t.green) || !mView.readU8(t.blue))
                        return false;
                return true;
            }

            // Each light is eight floats plus 4 skipped bytes, 36 bytes in all.
            bool readLights()
            {
                uint32_t n = 0;
                if(!section("the light section") || !count(n, 36))
                    return false;
                mFile.mLights.resize(n);
                for(DE2_Light& l : mFile.mLights)
                {
                    if(!mView.readF32(l.mPosition.x) || !mView.readF32(l.mPosition.y) ||
                       !mView.readF32(l.mPosition.z) || !mView.readF32(l.mRed) || !mView.readF32(l.mGreen) ||
                       !mView.readF32(l.mBlue) || !mView.readF32(l.mRange) ||
                       !mView.readF32(l.mConstantAttenuation) || !mView.skip(4))
                        return false;
                    // A lamp's scene node stands at its position (see the vertices).
                    const float values[] = {l.mPosition.x, l.mPosition.y, l.mPosition.z, l.mRed, l.mGreen,
                                            l.mBlue, l.mRange, l.mConstantAttenuation};
                    for(float value : values)
                        if(!std::isfinite(value))
                            return refuse("a light's value is not a finite number");
                }
                return true;
            }

            // The first part follows its section's marker directly, and each later part has a
            // marker of its own. mPartCount is set before any part is read so that the view
            // hierarchy can check its leaves against it. Both reserves are bounded because n has
            // been checked at 12 bytes per part.
            bool readParts()
            {
                uint32_t n = 0;
                // A part takes at least 12 bytes (value, triangle count, tree flag).
                if(!section("the part section") || !count(n, 12))
                    return false;
                mFile.mPartCount = n;
                mFile.mParts.reserve(n);
                mFile.mCollisionTrees.reserve(n);
                for(uint32_t i = 0; i < n; ++i)
                {
                    mSection = "part " + std::to_string(i);
                    if(i > 0 && !sync(mView))
                        return false;
                    if(!readPart())
                        return false;
                }
                return true;
            }

            // A part is a value, a triangle count, the triangles, a tree flag and, when the flag
            // is non-zero, a collision tree. A tree slot is appended for every part that reaches
            // its flag and stays empty for a flag of 0, which keeps mCollisionTrees aligned with
            // mParts by index.
            bool readPart()
            {
                mFile.mParts.emplace_back();
                DE2_Part& part = mFile.mParts.back();
                uint32_t t = 0;
                if(!mView.readU32(part.mPartValue) || !count(t, 16))
                    return false;
                part.mTriangleCount = t;
                part.mTriangles.resize(t);
                for(DE2_Triangle& tri : part.mTriangles)
                {
                    // Each triangle is eight 16-bit fields, 16 bytes, in this order: three vertex
                    // indices, three texture-coordinate indices, the flags and the texture name
                    // index.
                    uint16_t* values[8] = {&tri.vertex[0],   &tri.vertex[1],   &tri.vertex[2], &tri.texCoord[0],
                                           &tri.texCoord[1], &tri.texCoord[2], &tri.flags,     &tri.name};
                    for(uint16_t* value : values)
                        if(!mView.readU16(*value))
                            return false;
                }

                mFile.mCollisionTrees.emplace_back();
                uint32_t treeFlag = 0;
                if(!mView.readU32(treeFlag))
                    return false;
                if(treeFlag == 0)
                    return true;
                DE2_CollisionInfo& root = mFile.mCollisionTrees.back();
                uint16_t childCount = 0;
                // The root stores a full float box, like a view node; only the levels below it are
                // quantised against it.
                if(!readBox(mView, root.mBox) || !mView.readU16(childCount))
                    return false;
                TreeError error;
                if(childCount == 0)
                {
                    // A root that is itself a leaf is checked against this part's triangle count
                    // t.
                    if(readLeaf(mView, root.mLeaf) && checkLeaf(root.mLeaf, t, "triangle", error))
                        return true;
                    // A failure with no recorded reason is a short read, which reason() reports.
                    return error.mWhat.empty() ? false : refuse(error.mWhat);
                }
                if(!fits(mView, childCount, 14))
                    return false;
                // Only the root level is reserved. Its count is at most 65535 and has just passed
                // the size check.
                root.mChildren.reserve(childCount);
                for(uint16_t i = 0; i < childCount; ++i)
                    if(readQuantisedNode(mFile, root, root.mBox, mView, 1, error) < 0)
                        return error.mWhat.empty() ? false : refuse(error.mWhat);
                return true;
            }

            // Two marker searches: the first enters the section, which is not read, and the second
            // leaves it. The view hierarchy therefore starts right after the second marker with no
            // search of its own. On failure Find_xV4 returns the view to where it was.
            bool skipSection()
            {
                mSection = "the section after the parts";
                return Find_xV4(mView, 2);
            }

            bool readViewHierarchy()
            {
                mSection = "the view hierarchy";
                // A single placeholder root, whose only child becomes the file's top node.
                mFile.mViewHierarchy.assign(1, DE2_CollisionInfo());
                TreeError error;
                if(readViewNode(mFile, mFile.mViewHierarchy.front(), mView, 0, error))
                    return true;
                return error.mWhat.empty() ? false : refuse(error.mWhat);
            }

            // Each name is a 32-bit length followed by that many bytes, and the kept name is cut
            // at its first NUL. Terrain names keep only the part after the last slash or
            // backslash, lower-cased; for example "Maps\\Grass.BMP" becomes "grass.bmp".
            bool readNames(std::vector<std::string>& names, uint32_t& nameCount, bool terrain)
            {
                uint32_t n = 0;
                if(!section(terrain ? "the terrain-name section" : "the texture-name section") || !count(n, 4))
                    return false;
                nameCount = n;
                names.reserve(n);
                for(uint32_t i = 0; i < n; ++i)
                {
                    uint32_t length = 0;
                    if(!mView.readU32(length))
                        return false;
                    if(length > mView.remaining())
                        return refuse("a name of " + std::to_string(length) + " bytes is longer than the file");
                    // Copies length bytes starting at the current position, which the check above
                    // has proved are in the buffer.
                    std::string name(mView.bytes(), mView.tell(), length);
                    mView.skip(length);
                    name.resize(std::strlen(name.c_str()));
                    if(terrain)
                    {
                        const size_t slash = name.find_last_of("/\\");
                        if(slash != std::string::npos)
                            name.erase(0, slash + 1);
                        for(char& c : name)
                            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    }
                    names.push_back(std::move(name));
                }
                return true;
            }

            // Each entry is a count of 16-byte records. Only the first 32-bit value of the first
            // record is kept, as a part index, and the rest are skipped. An entry with no records
            // stores 0.
            bool readMeshParts()
            {
                uint32_t n = 0;
                if(!section("the mesh-part section") || !count(n, 4))
                    return false;
                mFile.mMeshPartCount = n;
                mFile.mMeshParts.reserve(n);
                for(uint32_t i = 0; i < n; ++i)
                {
                    uint32_t entries = 0, partIndex = 0;
                    if(!count(entries, 16))
                        return false;
                    if(entries > 0 && !mView.readU32(partIndex))
                        return false;
                    // The count passed the 16-byte check, so this skip stays inside the file.
                    if(entries > 0 && !mView.skip(size_t(entries) * 16 - 4))
                        return false;
                    mFile.mMeshParts.push_back(partIndex);
                }
                return true;
            }

            // Every user of the file (drawing, collision, surfaces) indexes the
            // lists with these: one bad triangle makes the file unusable.
            bool checkTriangles()
            {
                // Which texture-coordinate list a corner indexes depends on the triangle's
                // usesUVList: mUVs when true, mCoords otherwise.
                for(size_t p = 0; p < mFile.mParts.size(); ++p)
                    for(const DE2_Triangle& tri : mFile.mParts[p].mTriangles)
                    {
                        const size_t coordCount = tri.usesUVList() ? mFile.mUVs.size() : mFile.mCoords.size();
                        for(int c = 0; c < 3; ++c)
                            if(tri.vertex[c] >= mFile.mVertices.size() || tri.texCoord[c] >= coordCount)
                                return refuse("a triangle of part " + std::to_string(p) +
                                              " names a vertex or texture coordinate beyond the lists");
                        if(tri.name >= mFile.mTextureNames.size())
                            return refuse("a triangle of part " + std::to_string(p) + " names texture " +
                                          std::to_string(tri.name) + " of " +
                                          std::to_string(mFile.mTextureNames.size()));
                    }
                return true;
            }

            FileView& mView;
            DE2_File& mFile;
            std::string mSection;
            std::string mReason;
            // Non-zero exactly when the short coordinate form was read.
            uint32_t mShortCount = 0;
        };

        // Exact float equality as a hash key: +0 and -0 are one key; a NaN equals
        // nothing and is never looked up.
        struct FloatKey
        {
            // The bit patterns of the three floats, as produced by floatBits.
            uint32_t a, b, c;
            bool operator==(const FloatKey& o) const { return a == o.a && b == o.b && c == o.c; }
        };

        struct FloatKeyHash
        {
            // Mixes the three patterns into one size_t with multiplies, shifts and xors.
            size_t operator()(const FloatKey& k) const
            {
                uint64_t h = k.a * 0x9E3779B97F4A7C15ull;
                h ^= (h >> 29) + k.b * 0xBF58476D1CE4E5B9ull;
                h ^= (h >> 31) + k.c * 0x94D049BB133111EBull;
                return static_cast<size_t>(h ^ (h >> 32));
            }
        };

        // Maps -0 to the same key as +0, since -0 == 0 holds. Every other value keeps its exact
        // bits, so for non-NaN values equal keys mean equal floats.
        uint32_t floatBits(float f)
        {
            if(f == 0.0f)
                return 0;
            uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            return bits;
        }

        // A NaN in any component gives no key, so it never matches, just as == never holds for
        // NaN.
        bool makeKey(float a, float b, float c, FloatKey& key)
        {
            if(std::isnan(a) || std::isnan(b) || std::isnan(c))
                return false;
            key = {floatBits(a), floatBits(b), floatBits(c)};
            return true;
        }

        // First index of each distinct value, as the linear searches would find it.
        class FirstIndex
        {
        public:
            explicit FirstIndex(size_t expected) { mMap.reserve(expected); }

            // Returns -1 both for a value never added and for any value containing a NaN.
            int find(float a, float b, float c) const
            {
                FloatKey key;
                if(!makeKey(a, b, c, key))
                    return -1;
                const auto it = mMap.find(key);
                return it == mMap.end() ? -1 : static_cast<int>(it->second);
            }

            // Keeps the earlier index when the value is known already.
            void add(float a, float b, float c, uint32_t index)
            {
                FloatKey key;
                // emplace leaves an existing key untouched, which keeps the earlier index.
                if(makeKey(a, b, c, key))
                    mMap.emplace(key, index);
            }

        private:
            std::unordered_map<FloatKey, uint32_t, FloatKeyHash> mMap;
        };

        // Applies the same index tests as checkTriangles, so processPart does not rely on the file
        // having come through Reader.
        bool indicesFit(const DE2_File& file, const DE2_Part& part)
        {
            for(const DE2_Triangle& tri : part.mTriangles)
            {
                const size_t coordCount = tri.usesUVList() ? file.mUVs.size() : file.mCoords.size();
                for(int c = 0; c < 3; ++c)
                    if(tri.vertex[c] >= file.mVertices.size() || tri.texCoord[c] >= coordCount)
                        return false;
                if(tri.name >= file.mTextureNames.size())
                    return false;
            }
            return true;
        }
    }

    // Resets every list and count to a default-constructed file.
    void DE2_File::Clear()
    {
        *this = DE2_File();
    }

    // Reads the stream in 64 KiB chunks until it reports its end or returns nothing. The view
    // carries the stream's name for log messages.
    bool readDE2(const Ogre::DataStreamPtr& stream, DE2_File& file)
    {
        if(!stream || !stream->isReadable())
            return false;
        // From the stream's position to its end: the model is found where the
        // caller's stream stands, but only a stream that ends with the file
        // keeps a damaged model from running on into what follows.
        std::string bytes;
        char buffer[65536];
        while(!stream->eof())
        {
            const size_t got = stream->read(buffer, sizeof buffer);
            if(got == 0)
                break;
            bytes.append(buffer, got);
        }
        FileView view(std::move(bytes), stream->getName());
        return readDE2(view, file);
    }

    bool readDE2(FileView& view, DE2_File& file)
    {
        // A view that is not open returns false without a log and without clearing the file.
        if(!view.isOpen())
            return false;
        Reader reader(view, file);
        if(reader.read())
            return true;
        // Logs the reason once, then clears the file so that a caller never sees a half-filled
        // model.
        logCritical("DE2::readDE2", view.getName() + ": " + reader.reason() + "; the model is not used");
        file.Clear();
        return false;
    }

    // Any reason for a failure is dropped; the caller sees only the -1.
    int loadCollisionInfo(DE2_File& file, DE2_CollisionInfo& parent, const AABB& parentBox, FileView& view,
                          int /*index*/, unsigned int depth)
    {
        TreeError error;
        return readQuantisedNode(file, parent, parentBox, view, depth, error);
    }

    bool loadViewHierInfo(DE2_File& file, DE2_CollisionInfo& parent, FileView& view, unsigned int depth)
    {
        TreeError error;
        return readViewNode(file, parent, view, depth, error);
    }

    // Linear search from start with exact == on each component, so -0 matches +0 and a NaN matches
    // nothing.
    int FindVertex(const std::vector<DE2_Vertex>& list, const DE2_Vertex& v, unsigned int start)
    {
        for(size_t i = start; i < list.size(); ++i)
            if(list[i].x == v.x && list[i].y == v.y && list[i].z == v.z)
                return static_cast<int>(i);
        return -1;
    }

    // Compares u, v and w only, ignoring colours. A negative start is treated as 0.
    int FindTexCoor(const std::vector<DE2_TextureCoord>& list, const DE2_TextureCoord& t, int start)
    {
        for(size_t i = start < 0 ? 0 : static_cast<size_t>(start); i < list.size(); ++i)
            if(list[i].u == t.u && list[i].v == t.v && list[i].w == t.w)
                return static_cast<int>(i);
        return -1;
    }

    // Finds all count markers or none: after a failure the view returns to where it started.
    bool Find_xV4(FileView& view, int count)
    {
        const size_t start = view.tell();
        for(int i = 0; i < count; ++i)
            if(!sync(view))
            {
                view.seek(start);
                return false;
            }
        return true;
    }

    // Drops any folder, replaces the last three characters with "tex" and lower-cases the result;
    // "Maps\\Road.BMP" becomes "road.tex". A name shorter than three characters just gets "tex"
    // appended.
    std::string textureFileName(const std::string& storedName)
    {
        std::string name = storedName;
        const size_t slash = name.find_last_of("/\\");
        if(slash != std::string::npos)
            name.erase(0, slash + 1);
        if(name.size() >= 3)
            name.resize(name.size() - 3);
        name += "tex";
        for(char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name;
    }

    void processPart(const DE2_File& file, unsigned int partIndex, MSHData& out)
    {
        // Cleared first, so every early return leaves out empty: an unknown part, an index beyond
        // the lists, or too many texture coordinates.
        out.clear();
        if(partIndex >= file.mPartCount || partIndex >= file.mParts.size())
            return;
        const DE2_Part& part = file.mParts[partIndex];
        if(!indicesFit(file, part))
        {
            logCritical("DE2::processPart", "part " + std::to_string(partIndex) +
                                            " names a vertex, texture coordinate or texture beyond the lists");
            return;
        }
        const size_t t = part.mTriangles.size();

        // Welding: each corner looks its value up among the entries made before
        // its triangle; the hash maps give the first equal entry, as a linear
        // search from the start would.
        std::vector<DE2_Vertex> positions;
        std::vector<DE2_TextureCoord> coords;
        // Sized for the worst case, where none of the three corners of any triangle is shared.
        FirstIndex positionIndex(t * 3);
        FirstIndex coordIndex(t * 3);
        out.mPositionIndices.resize(t);
        out.mTexCoordIndices.resize(t);
        for(size_t j = 0; j < t; ++j)
        {
            const DE2_Triangle& tri = part.mTriangles[j];
            const std::vector<DE2_TextureCoord>& source = tri.usesUVList() ? file.mUVs : file.mCoords;

            uint32_t texIndex[3];
            int found[3];
            // All three corners are looked up before any is added, so each lookup sees only
            // entries from earlier triangles. Two equal new coordinates in one triangle therefore
            // get two separate entries.
            for(int c = 0; c < 3; ++c)
            {
                const DE2_TextureCoord& rec = source[tri.texCoord[c]];
                found[c] = coordIndex.find(rec.u, rec.v, rec.w);
            }
            for(int c = 0; c < 3; ++c)
            {
                if(found[c] >= 0)
                {
                    texIndex[c] = static_cast<uint32_t>(found[c]);
                    continue;
                }
                texIndex[c] = static_cast<uint32_t>(coords.size());
                coords.push_back(source[tri.texCoord[c]]);
            }
            // The second of two equal new coordinates is not registered, because add keeps the
            // earlier index; later triangles find the first one.
            for(int c = 0; c < 3; ++c)
                if(found[c] < 0)
                {
                    const DE2_TextureCoord& rec = coords[texIndex[c]];
                    coordIndex.add(rec.u, rec.v, rec.w, texIndex[c]);
                }
            // Checked after each triangle. The limit counts entries, so a part may use at most
            // MaxTexCoords - 1 coordinates.
            if(coords.size() >= MSHData::MaxTexCoords)
            {
                logCritical("DE2::processPart", "part " + std::to_string(partIndex) + " needs more than " +
                                                std::to_string(MSHData::MaxTexCoords - 1) +
                                                " texture coordinates; it is not drawn");
                out.clear();
                return;
            }
            out.mTexCoordIndices[j] = {texIndex[0], texIndex[1], texIndex[2]};

            uint32_t appended[3];
            for(int c = 0; c < 3; ++c)
            {
                const DE2_Vertex& v = file.mVertices[tri.vertex[c]];
                found[c] = positionIndex.find(v.x, v.y, v.z);
                appended[c] = static_cast<uint32_t>(positions.size());
            }
            // New corners get consecutive indices in corner order. Example: a triangle with
            // corners A, A and B, all new, appends entries 0, 1 and 2.
            uint32_t next = static_cast<uint32_t>(positions.size());
            for(int c = 0; c < 3; ++c)
                if(found[c] < 0)
                {
                    appended[c] = next++;
                    positions.push_back(file.mVertices[tri.vertex[c]]);
                }
            uint32_t posIndex[3];
            for(int c = 0; c < 3; ++c)
            {
                if(found[c] >= 0)
                {
                    posIndex[c] = static_cast<uint32_t>(found[c]);
                    continue;
                }
                const DE2_Vertex& v = positions[appended[c]];
                positionIndex.add(v.x, v.y, v.z, appended[c]);
                // The first copy when two corners brought the same new position; a
                // position that equals nothing (NaN) keeps its own entry.
                const int first = positionIndex.find(v.x, v.y, v.z);
                posIndex[c] = first >= 0 ? static_cast<uint32_t>(first) : appended[c];
            }
            // In the example of three new corners A, A and B, the lookup after add sends both A
            // corners to entry 0, giving indices 0, 0 and 2. Entry 1 stays in positions but no
            // triangle uses it.
            out.mPositionIndices[j] = {posIndex[0], posIndex[1], posIndex[2]};
        }

        out.mPositionCount = static_cast<uint32_t>(positions.size());
        out.mTriangleCount = static_cast<uint32_t>(t);
        out.mTexCoordCount = static_cast<uint32_t>(coords.size());
        out.mPositions.reserve(positions.size());
        for(const DE2_Vertex& v : positions)
            out.mPositions.emplace_back(v.x, v.y, -v.z);
        out.mTexCoords.reserve(coords.size());
        out.mColours.reserve(coords.size());
        for(const DE2_TextureCoord& c : coords)
        {
            out.mTexCoords.emplace_back(c.u, c.v, c.w);
            // Colour bytes are scaled to 0..1, with alpha always 1.
            out.mColours.emplace_back(c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f, 1.0f);
        }

        // Texture file names: derived once per stored name the part uses,
        // collected sorted with their UV flags, then numbered. Kept to the names
        // this part uses: a model of many parts and many names would otherwise
        // cost parts x names.
        std::unordered_map<uint16_t, std::string> derived;
        std::map<std::string, bool> uvFlags;
        for(const DE2_Triangle& tri : part.mTriangles)
        {
            auto it = derived.find(tri.name);
            if(it == derived.end())
                it = derived.emplace(tri.name, textureFileName(file.mTextureNames[tri.name])).first;
            bool& uv = uvFlags[it->second];
            // A texture is marked as using UVs when any triangle that uses it takes the UV list.
            uv = uv || tri.usesUVList();
        }
        // Textures are numbered in sorted file-name order, and stored names that derive the same
        // file name share one number.
        std::map<std::string, uint32_t> position;
        for(const auto& entry : uvFlags)
        {
            position[entry.first] = static_cast<uint32_t>(out.mTextureNames.size());
            out.mTextureNames.push_back(entry.first);
            out.mUVTextures.push_back(entry.second);
        }
        out.mTextureCount = static_cast<uint32_t>(out.mTextureNames.size());
        std::unordered_map<uint16_t, uint32_t> textureOfStored;
        textureOfStored.reserve(derived.size());
        for(const auto& entry : derived)
            textureOfStored[entry.first] = position[entry.second];
        out.mTriangleTextures.reserve(t);
        for(const DE2_Triangle& tri : part.mTriangles)
            out.mTriangleTextures.push_back(textureOfStored[tri.name]);
    }
}
