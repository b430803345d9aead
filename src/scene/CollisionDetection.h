// The collision model of one race's track: the box trees of its DE2 model and the
// queries the physics, the race camera and the weapons ask of them (a two-stage
// sphere query, a segment query, per-triangle look-ups). Everything here is in the
// DE2 file's coordinates (Z opposite to the scene's). Built once per race by
// StaticMeshProcesser; init lays each tree out flat, so a query walks one array
// without recursion. The queries allocate nothing while a sphere query finds at
// most 20 candidates and a collideSphere at most 10 overlaps, and box tests take
// no square root. Not re-entrant: results live in the object until the next query.
#pragma once

#include "formats/DE2.h"

#include <OgreRay.h>
#include <OgreVector.h>

#include <cstdint>
#include <string>
#include <vector>

// One triangle near the last sphere query.
struct FoundCollision
{
    const DE2::DE2_CollisionInfo* node = nullptr;   // the part-tree leaf that produced it
    Ogre::Vector3 normal = Ogre::Vector3::ZERO;      // unit face normal (zero for a degenerate triangle)
    float value = 0.0f;       // separation, written by collideSphere for overlapping candidates only
    int32_t part = -1;        // 32 bits: a DE2 part can hold more triangles than 16 bits count
    int32_t triangle = -1;
    bool behind = false;      // the query's second point lies on or behind the triangle's plane
};

class CollisionDetection
{
public:
    // Candidates reserved per sphere query, overlaps per collideSphere.
    static constexpr size_t CandidateReserve = 20;
    static constexpr size_t CollisionReserve = 10;
    // collide() of a sphere that does not touch the triangle.
    static constexpr float NoContact = 1e20f;

    // Takes copies of the model's triangles, vertices, texture coordinates and
    // terrain names, computes the face normals and lays out the trees flat,
    // with each leaf's triangle beside it. Every index
    // the queries will follow is checked first (vertices, texture coordinates,
    // terrain names, tree leaves, part numbers, tree depth): a model that breaks
    // one is refused with one critical line, the model stays empty and the result
    // is false.
    bool init(const DE2::DE2_File& file);
    // Whether init accepted a model. An empty model answers every query with
    // nothing (no candidates, no segment hit).
    bool isReady() const { return mReady; }

    // Sphere query: the candidates become the triangles whose tree boxes the
    // sphere reaches; `behind` is judged against `second`.
    void performCollisionDetection(const Ogre::Vector3& centre, const Ogre::Vector3& second, float radius);
    // Exact test of a sphere against the candidates of the last sphere query
    // (those not behind, whose leaf box grown by `margin` holds `point`). Fills
    // the collisions list with the overlapping ones and chooses the shallowest
    // overlap, or else the nearest non-overlapping one below `initialValue`.
    // `value` is set to initialValue first; `index` is written only on a choice.
    bool collideSphere(const Ogre::Vector3& centre, float radius, float initialValue, const Ogre::Vector3& point,
                       float margin, unsigned int& index, float& value);
    const FoundCollision& getCollision(unsigned int i) const { return mCandidates[i]; }
    const std::vector<FoundCollision>& getCandidates() const { return mCandidates; }
    const std::vector<unsigned int>& getArrayOfCollisions() const { return mCollisions; }

    // Segment from ray.getOrigin() to origin + direction (not normalised): the
    // nearest triangle hit before the end (a hit at the very end is no hit).
    bool performPointCollisionDetection(const Ogre::Ray& ray, Ogre::Vector3& hit, int32_t& part, int32_t& triangle);

    // Look-ups of one triangle by indices that the queries gave.
    void getGeoverts(int32_t part, int32_t triangle, Ogre::Vector3& v0, Ogre::Vector3& v1, Ogre::Vector3& v2) const;
    void getGeoverts(const FoundCollision& c, Ogre::Vector3& v0, Ogre::Vector3& v1, Ogre::Vector3& v2) const;
    void getGeovertsTexture(const FoundCollision& c, Ogre::Vector2& t0, Ogre::Vector2& t1, Ogre::Vector2& t2) const;
    const std::string& getTerrainName(const FoundCollision& c) const;

    // The separation of a sphere from candidate i (NoContact when apart); public
    // so that tools and tests can compare every triangle with the trees.
    float collide(const Ogre::Vector3& centre, float radius, unsigned int i) const;
    // The same for any triangle of the model: brute-force references use it.
    float collideTriangle(const Ogre::Vector3& centre, float radius, int32_t part, int32_t triangle) const;
    // The segment parameter t in [0, 1) at which the segment hits the triangle,
    // or a negative value when it does not.
    float segmentTriangle(const Ogre::Ray& ray, int32_t part, int32_t triangle) const;

    size_t getPartCount() const { return mParts.size(); }
    size_t getTriangleCount(size_t part) const { return mParts[part].mTriangles.size(); }
    const Ogre::Vector3& getFaceNormal(int32_t part, int32_t triangle) const
    {
        return mParts[part].mFaceNormals[triangle];
    }

private:
    // One tree node in a flattened tree: nodes are stored depth first, children
    // in stored order, so a node's subtree is [its index, mEnd) and a walk that
    // skips a missed box jumps to mEnd. 32 bytes, two nodes to a cache line; the
    // box tests read each half (three floats and an integer) as one vector.
    struct alignas(32) Node
    {
        float mMin[3];
        uint32_t mEnd;
        float mMax[3];
        // View tree: the part. Part trees: the leaf's records in mLeaves and
        // mLeafTriangles. -1 for inner nodes and for leaves that name nothing.
        int32_t mLeaf;
    };
public:
    // (Public for the exact tests' own functions in the source file.)
    // A triangle as the exact tests read it, in one cache line: its corners
    // axis by axis (so that the three edges are tested at once), its normal and
    // its index in its part. The leaves' triangles are kept in the leaves'
    // depth-first order, so that the triangles of one query lie side by side.
    struct alignas(64) LeafTriangle
    {
        // mAxes[k][i]: coordinate k of corner i. Lane 3 holds the projection:
        // its first axis, its second axis, and -1 where it flips (else 1), as
        // small floats that the lane's arithmetic cannot slow down.
        float mAxes[3][4];
        Ogre::Vector3 mNormal;
        int32_t mTriangle;

        LeafTriangle() = default;
        LeafTriangle(const Ogre::Vector3& v0, const Ogre::Vector3& v1, const Ogre::Vector3& v2,
                     const Ogre::Vector3& normal, int32_t triangle);
        Ogre::Vector3 corner(int i) const { return Ogre::Vector3(mAxes[0][i], mAxes[1][i], mAxes[2][i]); }
        int axisA() const { return static_cast<int>(mAxes[0][3]); }
        int axisB() const { return static_cast<int>(mAxes[1][3]); }
    };

private:
    // The leaf boxes of four candidates in a row, axis by axis, so that
    // collideSphere tests four at once. A candidate that is behind, and a lane
    // past the last candidate, has NaN for its minimum x: never inside.
    struct alignas(16) CandidateBoxes
    {
        float mMin[3][4];
        float mMax[3][4];
    };

    const DE2::DE2_Triangle& tri(int32_t part, int32_t triangle) const { return mParts[part].mTriangles[triangle]; }
    Ogre::Vector3 vertex(uint16_t index) const
    {
        const DE2::DE2_Vertex& v = mVertices[index];
        return Ogre::Vector3(v.x, v.y, v.z);
    }
    const DE2::DE2_TextureCoord& coord(const DE2::DE2_Triangle& t, int corner) const
    {
        return t.usesUVList() ? mUVs[t.texCoord[corner]] : mCoords[t.texCoord[corner]];
    }
    const LeafTriangle& triangleOf(const FoundCollision& c) const
    {
        return mLeafTriangles[static_cast<size_t>(c.node - mLeaves.data())];
    }
    // Any triangle of the model as the exact tests read it (init has computed its normal).
    LeafTriangle leafTriangle(int32_t part, int32_t triangle) const
    {
        const DE2::DE2_Triangle& t = tri(part, triangle);
        return LeafTriangle(vertex(t.vertex[0]), vertex(t.vertex[1]), vertex(t.vertex[2]), getFaceNormal(part, triangle),
                            triangle);
    }
    bool check(const DE2::DE2_File& file, std::string& why) const;
    void clear();
    void flatten(const DE2::DE2_CollisionInfo& root, std::vector<Node>& out, int32_t part);
    template<typename Reaches, typename Visit>
    static void walk(const Node* nodes, uint32_t first, uint32_t last, Reaches reaches, Visit visit);

    void broadSearch(const Ogre::Vector3& centre, const Ogre::Vector3& second);
    void narrowSearch(int32_t part, const Ogre::Vector3& centre, const Ogre::Vector3& second);

    void pointBroadSearch(const Ogre::Ray& ray);
    void pointCollisionFinal(const Ogre::Ray& ray, int32_t part, int32_t triangle, float param);

    std::vector<DE2::DE2_Part> mParts;
    std::vector<DE2::DE2_Vertex> mVertices;
    std::vector<DE2::DE2_TextureCoord> mUVs;
    std::vector<DE2::DE2_TextureCoord> mCoords;
    std::vector<std::string> mTerrainNames;
    bool mReady = false;

    // The flattened trees: the view tree from its top node (index 0), and every
    // part's tree in one array, part p's root at mPartRoots[p]. mLeaves holds
    // the part trees' leaves that name a triangle (box and triangle, no
    // children): the nodes that FoundCollision points at.
    std::vector<Node> mViewNodes;
    std::vector<Node> mPartNodes;
    std::vector<uint32_t> mPartRoots;
    std::vector<DE2::DE2_CollisionInfo> mLeaves;
    std::vector<LeafTriangle> mLeafTriangles;

    // The candidates of the last sphere query (a candidate's node is its leaf's
    // record in mLeaves, at the same index as its triangle in mLeafTriangles),
    // and beside them their boxes in fours.
    std::vector<FoundCollision> mCandidates;
    std::vector<CandidateBoxes> mCandidateBoxes;
    std::vector<unsigned int> mCollisions;
    float mSquaredRadius = 0.0f;

    bool mHit = false;
    int32_t mHitPart = -1;
    int32_t mHitTriangle = -1;
    float mSquaredReach = 0.0f;
    float mBestParameter = 1.0f;
    Ogre::Vector3 mHitPoint = Ogre::Vector3::ZERO;
};
