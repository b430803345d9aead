#include "scene/CollisionDetection.h"

#include "state/GameLog.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace
{
    // The plane a triangle's edge tests work in: the two axes other than its
    // normal's dominant one, in cyclic order; flip when that component is negative.
    struct Projection
    {
        uint8_t a = 0, b = 1;
        bool flip = false;
    };

    // Cyclic order makes a cross product in the plane equal that component of
    // the 3D one.
    Projection projectionOf(const Ogre::Vector3& n)
    {
        const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
        int dominant = 2;
        if(ax > ay && ax > az)
            dominant = 0;
        else if(ay > az)
            dominant = 1;
        return {static_cast<uint8_t>((dominant + 1) % 3), static_cast<uint8_t>((dominant + 2) % 3),
                n[dominant] < 0.0f};
    }

    // Box tests work on x, y, z and a fourth lane kept at zero in one register
    // (vector extensions of GCC and Clang): a handful of instructions without a
    // branch, with the same single-precision steps as one axis at a time.
    using Float4 = float __attribute__((vector_size(16)));
    using Mask4 = int32_t __attribute__((vector_size(16)));

    Float4 select(Mask4 mask, Float4 yes, Float4 no)
    {
        return reinterpret_cast<Float4>((reinterpret_cast<Mask4>(yes) & mask) | (reinterpret_cast<Mask4>(no) & ~mask));
    }

    // One bit a lane, lane 0 in bit 0.
    unsigned int laneBits(Mask4 mask)
    {
#if defined(__SSE__)
        return static_cast<unsigned int>(_mm_movemask_ps(reinterpret_cast<__m128>(mask)));
#else
        return (mask[0] & 1u) | (mask[1] & 2u) | (mask[2] & 4u) | (mask[3] & 8u);
#endif
    }

    Float4 positivePart(Float4 v)
    {
#if defined(__SSE__)
        return reinterpret_cast<Float4>(_mm_max_ps(reinterpret_cast<__m128>(v), _mm_setzero_ps()));
#else
        return select(v > Float4{}, v, Float4{});
#endif
    }

    Float4 xyz(const Ogre::Vector3& v)
    {
        return Float4{v.x, v.y, v.z, 0.0f};
    }

    // Three floats followed by four bytes that are not a float: the fourth lane
    // is cleared (its bits could read as a slow denormal).
    Float4 loadXYZ(const unsigned char* from)
    {
        Float4 v;
        std::memcpy(&v, from, sizeof v);
        const Mask4 keep = {-1, -1, -1, 0};
        return reinterpret_cast<Float4>(reinterpret_cast<Mask4>(v) & keep);
    }

    // The box of a flat tree node: minimum x, y, z at bytes 0 to 11 and maximum
    // x, y, z at bytes 16 to 27.
    struct Box4
    {
        Float4 low, high;
    };

    Box4 boxOf(const void* node)
    {
        const auto* bytes = static_cast<const unsigned char*>(node);
        return {loadXYZ(bytes), loadXYZ(bytes + 16)};
    }

    // Whether a sphere reaches a box: on each axis the excess is how far the
    // centre lies below the minimum or else above the maximum (0 within); their
    // squares, summed x, y, z, are at most the squared radius.
    bool sphereReaches(const Box4& box, Float4 centre, float squaredRadius)
    {
        // Above the maximum, or nothing: the positive part of centre - maximum.
        const Float4 e = select(centre < box.low, box.low - centre, positivePart(centre - box.high));
        const Float4 squares = e * e;
        return squares[0] + squares[1] + squares[2] <= squaredRadius;
    }

    // The minimum x that keeps a candidate's box from holding any point.
    constexpr float NoBox = std::numeric_limits<float>::quiet_NaN();

    Float4 splat(float f)
    {
        return Float4{f, f, f, f};
    }

    Float4 load4(const float (&from)[4])
    {
        Float4 v;
        std::memcpy(&v, from, sizeof v);
        return v;
    }

    using LeafTriangle = CollisionDetection::LeafTriangle;

    // The next corner's coordinates in each lane: corner i + 1 for corner i.
    Float4 nextCorner(Float4 v)
    {
        return __builtin_shufflevector(v, v, 1, 2, 0, 3);
    }

    // Which of the three edge lines V0-V1, V1-V2, V2-V0 the point q lies
    // outside of (bit i for edge i), all three at once. A point on an edge line
    // is inside it. The face normal is (V2 - V0) x (V1 - V0), so inside points
    // give edge cross products of the opposite sign to the normal's dominant
    // component, for either winding: the flip negates them (exactly, as
    // negating a float is exact) so that "outside" is always "above zero".
    unsigned int outsideEdges(const LeafTriangle& t, const Ogre::Vector3& q)
    {
        const int a = t.axisA(), b = t.axisB();
        const Float4 fromA = load4(t.mAxes[a]), fromB = load4(t.mAxes[b]);
        const Float4 cross =
            (nextCorner(fromA) - fromA) * (splat(q[b]) - fromB) - (nextCorner(fromB) - fromB) * (splat(q[a]) - fromA);
        // Times 1 or -1: exact, and without a branch on the winding.
        const Float4 outward = cross * splat(t.mAxes[2][3]);
        return laneBits(outward > Float4{}) & 7u;
    }

    // The segment parameter t in [0, 1) at which the ray's segment hits the
    // triangle (edges included), or -1.
    float segmentHit(const Ogre::Ray& ray, const LeafTriangle& t)
    {
        const Ogre::Vector3& n = t.mNormal;
        const float denominator = n.dotProduct(ray.getDirection());
        if(denominator == 0.0f)
            return -1.0f;
        const float param = (n.dotProduct(t.corner(0)) - n.dotProduct(ray.getOrigin())) / denominator;
        if(!(param >= 0.0f && param < 1.0f))
            return -1.0f;
        const Ogre::Vector3 h = ray.getOrigin() + ray.getDirection() * param;
        return outsideEdges(t, h) == 0 ? param : -1.0f;
    }

    // The separation of a sphere from the triangle: negative when they overlap,
    // CollisionDetection::NoContact when apart. Inlined into collideSphere's
    // loop, which then keeps its state in registers.
    inline __attribute__((always_inline)) float separation(const Ogre::Vector3& centre, float radius,
                                                           const LeafTriangle& t)
    {
        const Ogre::Vector3& normal = t.mNormal;
        const float d = normal.dotProduct(centre - t.corner(0));
        if(d > radius)
            return CollisionDetection::NoContact;
        const Ogre::Vector3 q = centre - normal * d;
        const unsigned int outside = outsideEdges(t, q);
        const float squaredRadius = radius * radius;

        float c = 0.0f;
        switch(outside)
        {
        case 0:
            return d - radius;
        case 1:
        case 2:
        case 4:
        {
            const int i = outside == 1 ? 0 : outside == 2 ? 1 : 2;
            const Ogre::Vector3 a = t.corner(i);
            const Ogre::Vector3 e = t.corner((i + 1) % 3) - a;
            const float length2 = e.squaredLength();
            const float along = (q - a).dotProduct(e);
            c = (q - a).squaredLength() - (length2 > 0.0f ? along * along / length2 : 0.0f);
            break;
        }
        case 3:   // edges 0 and 1 share V1
            c = (q - t.corner(1)).squaredLength();
            break;
        case 6:   // edges 1 and 2 share V2
            c = (q - t.corner(2)).squaredLength();
            break;
        case 5:   // edges 2 and 0 share V0
            c = (q - t.corner(0)).squaredLength();
            break;
        default:  // outside all three: only a degenerate triangle; take its nearest corner
            c = std::min({(q - t.corner(0)).squaredLength(), (q - t.corner(1)).squaredLength(),
                          (q - t.corner(2)).squaredLength()});
            break;
        }
        if(!(c < squaredRadius))
            return CollisionDetection::NoContact;
        return d - std::sqrt(squaredRadius - c);
    }

    // One segment query, prepared once for all its box tests.
    struct SegmentProbe
    {
        Float4 origin, direction, inverse;
        Mask4 moving;          // the direction's non-zero components
        float squaredReach;
    };

    SegmentProbe probeOf(const Ogre::Ray& ray)
    {
        SegmentProbe probe;
        probe.origin = xyz(ray.getOrigin());
        probe.direction = xyz(ray.getDirection());
        probe.moving = probe.direction != Float4{};
        probe.inverse = Float4{};
        for(int k = 0; k < 3; ++k)
            if(probe.moving[k])
                probe.inverse[k] = 1.0f / probe.direction[k];
        probe.squaredReach = ray.getDirection().squaredLength();
        return probe;
    }

    // A. Woo's fast ray-box test (Graphics Gems, 1990), limited to the segment:
    // the box is entered through the plane of the axis with the largest entry
    // parameter, and that entry point must lie within the segment's reach.
    bool checkPointCollision(const Box4& box, const SegmentProbe& s)
    {
        const Mask4 below = s.origin < box.low;
        const Mask4 above = (s.origin > box.high) & ~below;
        const Mask4 outside = below | above;
        if(!(outside[0] | outside[1] | outside[2]))
            return true;   // the origin is inside, whatever the reach
        const Float4 plane = select(below, box.low, select(above, box.high, Float4{}));
        const Float4 t = select(outside & s.moving, (plane - s.origin) * s.inverse, Float4{-1.0f, -1.0f, -1.0f, -1.0f});
        int which = 0;
        if(t[1] > t[which])
            which = 1;
        if(t[2] > t[which])
            which = 2;
        const float entryT = t[which];
        if(entryT < 0.0f)
            return false;
        Float4 entry = s.origin + entryT * s.direction;
        const Mask4 off = (entry < box.low) | (entry > box.high);
        for(int k = 0; k < 3; ++k)
            if(k != which && off[k])
                return false;
        entry[which] = plane[which];
        const Float4 step = entry - s.origin;
        const Float4 squares = step * step;
        return squares[0] + squares[1] + squares[2] <= s.squaredReach;
    }

    // Walks a tree without recursion (the file decides its depth) and checks
    // every leaf index against `limit` and the depth against the reader's cap.
    bool checkTree(const DE2::DE2_CollisionInfo& root, size_t limit, const char* what, std::string& why)
    {
        std::vector<std::pair<const DE2::DE2_CollisionInfo*, unsigned int>> stack{{&root, 0u}};
        while(!stack.empty())
        {
            const auto [node, depth] = stack.back();
            stack.pop_back();
            if(depth > DE2::MaxTreeDepth)
            {
                why = "a tree is nested deeper than " + std::to_string(DE2::MaxTreeDepth) + " levels";
                return false;
            }
            if(node->mChildren.empty() && (node->mLeaf < -1 || (node->mLeaf >= 0 && size_t(node->mLeaf) >= limit)))
            {
                why = std::string("a tree leaf names ") + what + " " + std::to_string(node->mLeaf) + " of " +
                      std::to_string(limit);
                return false;
            }
            for(const DE2::DE2_CollisionInfo& child : node->mChildren)
                stack.emplace_back(&child, depth + 1);
        }
        return true;
    }
}

CollisionDetection::LeafTriangle::LeafTriangle(const Ogre::Vector3& v0, const Ogre::Vector3& v1, const Ogre::Vector3& v2,
                                               const Ogre::Vector3& normal, int32_t triangle)
    : mAxes{}, mNormal(normal), mTriangle(triangle)
{
    const Ogre::Vector3* corners[3] = {&v0, &v1, &v2};
    for(int k = 0; k < 3; ++k)
        for(int i = 0; i < 3; ++i)
            mAxes[k][i] = (*corners[i])[k];
    const Projection p = projectionOf(normal);
    mAxes[0][3] = p.a;
    mAxes[1][3] = p.b;
    mAxes[2][3] = p.flip ? -1.0f : 1.0f;
}

void CollisionDetection::clear()
{
    mParts.clear();
    mVertices.clear();
    mUVs.clear();
    mCoords.clear();
    mTerrainNames.clear();
    mViewNodes.clear();
    mPartNodes.clear();
    mPartRoots.clear();
    mLeaves.clear();
    mLeafTriangles.clear();
    mCandidates.clear();
    mCandidateBoxes.clear();
    mCollisions.clear();
    mReady = false;
}

bool CollisionDetection::check(const DE2::DE2_File& file, std::string& why) const
{
    if(file.mCollisionTrees.size() != file.mParts.size())
    {
        why = "the model has " + std::to_string(file.mCollisionTrees.size()) + " collision trees for " +
              std::to_string(file.mParts.size()) + " parts";
        return false;
    }
    if(file.mViewHierarchy.size() != 1 || file.mViewHierarchy.front().mChildren.empty())
    {
        why = "the model has no view hierarchy";
        return false;
    }
    for(size_t p = 0; p < file.mParts.size(); ++p)
    {
        for(const DE2::DE2_Triangle& t : file.mParts[p].mTriangles)
        {
            const size_t coords = t.usesUVList() ? file.mUVs.size() : file.mCoords.size();
            for(int c = 0; c < 3; ++c)
                if(t.vertex[c] >= file.mVertices.size() || t.texCoord[c] >= coords)
                {
                    why = "a triangle of part " + std::to_string(p) +
                          " names a vertex or texture coordinate beyond the lists";
                    return false;
                }
            if(t.name >= file.mTerrainNames.size())
            {
                why = "a triangle of part " + std::to_string(p) + " names terrain " + std::to_string(t.name) +
                      " of " + std::to_string(file.mTerrainNames.size());
                return false;
            }
        }
        if(!checkTree(file.mCollisionTrees[p], file.mParts[p].mTriangles.size(), "triangle", why))
            return false;
    }
    return checkTree(file.mViewHierarchy.front(), file.mParts.size(), "part", why);
}

bool CollisionDetection::init(const DE2::DE2_File& file)
{
    clear();
    std::string why;
    if(!check(file, why))
    {
        logCritical("CollisionDetection::init", "track model refused: " + why);
        return false;
    }
    mParts = file.mParts;
    mVertices = file.mVertices;
    mUVs = file.mUVs;
    mCoords = file.mCoords;
    mTerrainNames = file.mTerrainNames;
    for(DE2::DE2_Part& part : mParts)
    {
        part.mFaceNormals.resize(part.mTriangles.size());
        for(size_t i = 0; i < part.mTriangles.size(); ++i)
        {
            const DE2::DE2_Triangle& t = part.mTriangles[i];
            const Ogre::Vector3 v0 = vertex(t.vertex[0]);
            Ogre::Vector3 n = (vertex(t.vertex[2]) - v0).crossProduct(vertex(t.vertex[1]) - v0);
            n.normalise();   // a zero vector stays zero
            part.mFaceNormals[i] = n;
        }
    }
    flatten(file.mViewHierarchy.front().mChildren.front(), mViewNodes, -1);
    mPartRoots.reserve(file.mCollisionTrees.size());
    for(size_t p = 0; p < file.mCollisionTrees.size(); ++p)
    {
        mPartRoots.push_back(static_cast<uint32_t>(mPartNodes.size()));
        flatten(file.mCollisionTrees[p], mPartNodes, static_cast<int32_t>(p));
    }
    mReady = true;
    return true;
}

// Appends the tree to `out`, depth first with children in stored order. The
// leaves of a part's tree (part >= 0) also get their records in mLeaves and
// mLeafTriangles.
void CollisionDetection::flatten(const DE2::DE2_CollisionInfo& root, std::vector<Node>& out, int32_t part)
{
    static_assert(offsetof(Node, mMin) == 0 && offsetof(Node, mMax) == 16, "boxOf reads the box at these offsets");
    static_assert(sizeof(LeafTriangle) == 64, "a triangle fills one cache line");
    // An explicit list of open nodes (init has bounded the depth): a node is
    // appended when first met, and its end is known once its last child is done.
    struct Open
    {
        const DE2::DE2_CollisionInfo* node;
        size_t index;
        size_t nextChild;
    };
    std::vector<Open> open;
    const auto append = [&](const DE2::DE2_CollisionInfo& source) {
        Node node;
        for(int k = 0; k < 3; ++k)
        {
            node.mMin[k] = source.mBox.mMin[k];
            node.mMax[k] = source.mBox.mMax[k];
        }
        node.mEnd = 0;
        node.mLeaf = -1;   // inner nodes name nothing, whatever they hold
        if(source.mChildren.empty() && source.mLeaf >= 0)
        {
            node.mLeaf = source.mLeaf;
            if(part >= 0)
            {
                node.mLeaf = static_cast<int32_t>(mLeaves.size());
                DE2::DE2_CollisionInfo& leaf = mLeaves.emplace_back();
                leaf.mBox = source.mBox;
                leaf.mLeaf = source.mLeaf;
                mLeafTriangles.push_back(leafTriangle(part, source.mLeaf));
            }
        }
        out.push_back(node);
        open.push_back({&source, out.size() - 1, 0});
    };
    append(root);
    while(!open.empty())
    {
        Open& top = open.back();
        if(top.nextChild < top.node->mChildren.size())
            append(top.node->mChildren[top.nextChild++]);
        else
        {
            out[top.index].mEnd = static_cast<uint32_t>(out.size());
            open.pop_back();
        }
    }
}

// Visits, in depth-first order, the leaves of nodes[first, last) whose boxes and
// whose ancestors' boxes (within the range) `reaches` accepts.
template<typename Reaches, typename Visit>
void CollisionDetection::walk(const Node* nodes, uint32_t first, uint32_t last, Reaches reaches, Visit visit)
{
    for(uint32_t i = first; i < last;)
    {
        const Node& node = nodes[i];
        if(!reaches(node))
        {
            i = node.mEnd;   // past the whole subtree
            continue;
        }
        if(node.mLeaf >= 0)
            visit(node);
        else if(i + 1 < last)
        {
            // The second child lies past the whole first subtree, far in memory
            // on a big track: ask for it now, while the first is walked.
            __builtin_prefetch(&nodes[nodes[i + 1].mEnd]);
        }
        ++i;   // into the children, or on to the next node
    }
}

// Sphere query ------------------------------------------------------------------

void CollisionDetection::performCollisionDetection(const Ogre::Vector3& centre, const Ogre::Vector3& second,
                                                   float radius)
{
    mCandidates.clear();
    mCandidateBoxes.clear();
    if(mCandidates.capacity() < CandidateReserve)
        mCandidates.reserve(CandidateReserve);
    if(mCandidateBoxes.capacity() < (CandidateReserve + 3) / 4)
        mCandidateBoxes.reserve((CandidateReserve + 3) / 4);
    mSquaredRadius = radius * radius;
    if(mReady)
        broadSearch(centre, second);
}

void CollisionDetection::broadSearch(const Ogre::Vector3& centre, const Ogre::Vector3& second)
{
    // The top node's own box is not tested: the search starts at its children,
    // or at the top node itself when it is a view leaf.
    const uint32_t end = mViewNodes.front().mEnd;
    const Float4 c = xyz(centre);
    const float squaredRadius = mSquaredRadius;
    walk(
        mViewNodes.data(), end > 1 ? 1 : 0, end,
        [&](const Node& node) { return sphereReaches(boxOf(&node), c, squaredRadius); },
        [&](const Node& leaf) { narrowSearch(leaf.mLeaf, centre, second); });
}

void CollisionDetection::narrowSearch(int32_t part, const Ogre::Vector3& centre, const Ogre::Vector3& second)
{
    static constexpr CandidateBoxes NoBoxes = {{{NoBox, NoBox, NoBox, NoBox}}, {}};
    // Below the part's root: the root's own box is not tested, and a root that
    // is itself a leaf yields nothing.
    const uint32_t root = mPartRoots[part];
    const Float4 c = xyz(centre);
    const float squaredRadius = mSquaredRadius;
    walk(
        mPartNodes.data(), root + 1, mPartNodes[root].mEnd,
        [&](const Node& node) {
            // A reached leaf reads its triangle at once: start that load before
            // the box test decides.
            if(node.mLeaf >= 0)
                __builtin_prefetch(&mLeafTriangles[node.mLeaf]);
            return sphereReaches(boxOf(&node), c, squaredRadius);
        },
        [&](const Node& node) {
            const LeafTriangle& t = mLeafTriangles[node.mLeaf];
            const bool behind = (second - t.corner(0)).dotProduct(t.mNormal) <= 0.0f;
            const size_t lane = mCandidates.size() % 4;
            mCandidates.push_back(FoundCollision{&mLeaves[node.mLeaf], t.mNormal, 0.0f, part, t.mTriangle, behind});

            if(lane == 0)
                mCandidateBoxes.push_back(NoBoxes);
            CandidateBoxes& boxes = mCandidateBoxes.back();
            for(int k = 0; k < 3; ++k)
            {
                boxes.mMin[k][lane] = node.mMin[k];
                boxes.mMax[k][lane] = node.mMax[k];
            }
            if(behind)
                boxes.mMin[0][lane] = NoBox;
        });
}

float CollisionDetection::collide(const Ogre::Vector3& centre, float radius, unsigned int i) const
{
    return separation(centre, radius, triangleOf(mCandidates[i]));
}

float CollisionDetection::collideTriangle(const Ogre::Vector3& centre, float radius, int32_t part,
                                          int32_t triangle) const
{
    return separation(centre, radius, leafTriangle(part, triangle));
}

bool CollisionDetection::collideSphere(const Ogre::Vector3& centre, float radius, float initialValue,
                                       const Ogre::Vector3& point, float margin, unsigned int& index, float& value)
{
    mCollisions.clear();
    if(mCollisions.capacity() < CollisionReserve)
        mCollisions.reserve(CollisionReserve);
    value = initialValue;
    // The choice is kept in locals and written out at the end, so that the loop
    // need not reload what the outputs might alias.
    float best = initialValue;
    unsigned int bestIndex = 0;
    bool chosen = false;
    const auto test = [&](unsigned int i) {
        const float s = separation(centre, radius, triangleOf(mCandidates[i]));
        bool choose = false;
        if(s < 0.0f)
        {
            mCandidates[i].value = s;
            mCollisions.push_back(i);
            // The shallowest overlap wins; any overlap beats a mere approach.
            choose = best >= 0.0f || s > best;
        }
        else
            choose = best >= 0.0f && s < best;
        if(choose)
        {
            best = s;
            bestIndex = i;
            chosen = true;
        }
    };
    // Four candidates at a time: those not behind whose leaf box grown by the
    // margin holds the point (bounds included) get the exact test, in order.
    const Float4 x = splat(point.x), y = splat(point.y), z = splat(point.z), grow = splat(margin);
    const size_t groups = mCandidateBoxes.size();
    for(size_t group = 0; group < groups; ++group)
    {
        const CandidateBoxes& b = mCandidateBoxes[group];
        const Mask4 inside = (x >= load4(b.mMin[0]) - grow) & (x <= load4(b.mMax[0]) + grow) &
                             (y >= load4(b.mMin[1]) - grow) & (y <= load4(b.mMax[1]) + grow) &
                             (z >= load4(b.mMin[2]) - grow) & (z <= load4(b.mMax[2]) + grow);
        for(unsigned int lanes = laneBits(inside); lanes != 0; lanes &= lanes - 1)
            test(static_cast<unsigned int>(group * 4) + static_cast<unsigned int>(__builtin_ctz(lanes)));
    }
    value = best;
    if(chosen)
        index = bestIndex;
    return chosen;
}

// Segment query -----------------------------------------------------------------

bool CollisionDetection::performPointCollisionDetection(const Ogre::Ray& ray, Ogre::Vector3& hit, int32_t& part,
                                                        int32_t& triangle)
{
    mHit = false;
    mBestParameter = 1.0f;
    mSquaredReach = ray.getDirection().squaredLength();
    if(mReady && mSquaredReach > 0.0f)
        pointBroadSearch(ray);
    hit = mHitPoint;
    part = mHitPart;
    triangle = mHitTriangle;
    return mHit;
}

void CollisionDetection::pointBroadSearch(const Ogre::Ray& ray)
{
    // From the top node, and in each part reached from its root, their own
    // boxes included.
    const SegmentProbe probe = probeOf(ray);
    const auto reaches = [&](const Node& node) { return checkPointCollision(boxOf(&node), probe); };
    walk(mViewNodes.data(), 0, mViewNodes.front().mEnd, reaches, [&](const Node& viewLeaf) {
        const int32_t part = viewLeaf.mLeaf;
        const uint32_t root = mPartRoots[part];
        walk(mPartNodes.data(), root, mPartNodes[root].mEnd, reaches, [&](const Node& node) {
            const LeafTriangle& t = mLeafTriangles[node.mLeaf];
            pointCollisionFinal(ray, part, t.mTriangle, segmentHit(ray, t));
        });
    });
}

float CollisionDetection::segmentTriangle(const Ogre::Ray& ray, int32_t part, int32_t triangle) const
{
    return segmentHit(ray, leafTriangle(part, triangle));
}

void CollisionDetection::pointCollisionFinal(const Ogre::Ray& ray, int32_t part, int32_t triangle, float param)
{
    if(param < 0.0f || !(param < mBestParameter))
        return;
    mBestParameter = param;
    mHit = true;
    mHitPart = part;
    mHitTriangle = triangle;
    mHitPoint = ray.getOrigin() + ray.getDirection() * param;
}

// Look-ups ----------------------------------------------------------------------

void CollisionDetection::getGeoverts(int32_t part, int32_t triangle, Ogre::Vector3& v0, Ogre::Vector3& v1,
                                     Ogre::Vector3& v2) const
{
    const DE2::DE2_Triangle& t = tri(part, triangle);
    v0 = vertex(t.vertex[0]);
    v1 = vertex(t.vertex[1]);
    v2 = vertex(t.vertex[2]);
}

void CollisionDetection::getGeoverts(const FoundCollision& c, Ogre::Vector3& v0, Ogre::Vector3& v1,
                                     Ogre::Vector3& v2) const
{
    getGeoverts(c.part, c.triangle, v0, v1, v2);
}

void CollisionDetection::getGeovertsTexture(const FoundCollision& c, Ogre::Vector2& t0, Ogre::Vector2& t1,
                                            Ogre::Vector2& t2) const
{
    const DE2::DE2_Triangle& t = tri(c.part, c.triangle);
    Ogre::Vector2* out[3] = {&t0, &t1, &t2};
    for(int k = 0; k < 3; ++k)
    {
        const DE2::DE2_TextureCoord& uv = coord(t, k);
        *out[k] = Ogre::Vector2(uv.u, uv.v);
    }
}

const std::string& CollisionDetection::getTerrainName(const FoundCollision& c) const
{
    return mTerrainNames[tri(c.part, c.triangle).name];
}
