#include "scene/CollisionDetection.h"

#include "state/FileView.h"
#include "support/CollisionModels.h"
#include "support/LogCapture.h"
#include "writers/DE2Writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>
#include <set>

using CollisionModels::Builder;
using CollisionModels::Triangle;
using Ogre::Vector3;

namespace
{
    // A 20 x 20 floor at y = 0 in two triangles facing up; they share the
    // diagonal from (-10, 0, -10) to (10, 0, 10). Triangle 0 covers x >= z.
    std::vector<Triangle> floorQuad(float y = 0.0f)
    {
        return {Triangle{Vector3(-10, y, -10), Vector3(10, y, -10), Vector3(10, y, 10)},
                Triangle{Vector3(-10, y, -10), Vector3(10, y, 10), Vector3(-10, y, 10)}};
    }

    CollisionDetection modelOf(const std::function<void(Builder&)>& parts)
    {
        Builder builder;
        parts(builder);
        CollisionDetection collision;
        EXPECT_TRUE(collision.init(builder.finish()));
        return collision;
    }

    // The squared distance from p to the nearest point of the triangle (C. Ericson,
    // Real-Time Collision Detection, 5.1.5): the reference for the trees.
    float squaredDistance(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c)
    {
        const Vector3 ab = b - a, ac = c - a, ap = p - a;
        const float d1 = ab.dotProduct(ap), d2 = ac.dotProduct(ap);
        if(d1 <= 0 && d2 <= 0)
            return ap.squaredLength();
        const Vector3 bp = p - b;
        const float d3 = ab.dotProduct(bp), d4 = ac.dotProduct(bp);
        if(d3 >= 0 && d4 <= d3)
            return bp.squaredLength();
        const float vc = d1 * d4 - d3 * d2;
        if(vc <= 0 && d1 >= 0 && d3 <= 0)
            return (p - (a + ab * (d1 / (d1 - d3)))).squaredLength();
        const Vector3 cp = p - c;
        const float d5 = ab.dotProduct(cp), d6 = ac.dotProduct(cp);
        if(d6 >= 0 && d5 <= d6)
            return cp.squaredLength();
        const float vb = d5 * d2 - d1 * d6;
        if(vb <= 0 && d2 >= 0 && d6 <= 0)
            return (p - (a + ac * (d2 / (d2 - d6)))).squaredLength();
        const float va = d3 * d6 - d5 * d4;
        if(va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
            return (p - (b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6))))).squaredLength();
        const float denom = 1.0f / (va + vb + vc);
        return (p - (a + ab * (vb * denom) + ac * (vc * denom))).squaredLength();
    }

    std::vector<std::pair<int, int>> candidatesOf(const CollisionDetection& c)
    {
        std::vector<std::pair<int, int>> list;
        for(const FoundCollision& f : c.getCandidates())
            list.emplace_back(f.part, f.triangle);
        return list;
    }

    // The sphere query's candidates as the file's trees define them: depth
    // first, children in stored order, from the view's top node's children
    // into each part tree named by a reached view leaf, below its root; a box
    // the sphere misses hides its subtree. The box test is the game's, in the
    // same single-precision steps, so the lists must agree to the last one.
    struct ReferenceWalk
    {
        const DE2::DE2_File& file;
        Vector3 centre;
        float squaredRadius;
        std::vector<std::pair<int, int>> found;

        bool reaches(const DE2::AABB& box) const
        {
            float squares[3];
            for(int k = 0; k < 3; ++k)
            {
                const float e = centre[k] < box.mMin[k]   ? box.mMin[k] - centre[k]
                                : centre[k] > box.mMax[k] ? centre[k] - box.mMax[k]
                                                          : 0.0f;
                squares[k] = e * e;
            }
            return squares[0] + squares[1] + squares[2] <= squaredRadius;
        }
        void part(const DE2::DE2_CollisionInfo& node, int p)
        {
            if(!reaches(node.mBox))
                return;
            if(node.mChildren.empty() && node.mLeaf >= 0)
                found.emplace_back(p, node.mLeaf);
            for(const DE2::DE2_CollisionInfo& child : node.mChildren)
                part(child, p);
        }
        void view(const DE2::DE2_CollisionInfo& node)
        {
            if(!reaches(node.mBox))
                return;
            if(node.mChildren.empty() && node.mLeaf >= 0)
                for(const DE2::DE2_CollisionInfo& child : file.mCollisionTrees[node.mLeaf].mChildren)
                    part(child, node.mLeaf);
            for(const DE2::DE2_CollisionInfo& child : node.mChildren)
                view(child);
        }
        std::vector<std::pair<int, int>> operator()()
        {
            const DE2::DE2_CollisionInfo& top = file.mViewHierarchy[0].mChildren[0];
            if(top.mChildren.empty())
                view(top);
            for(const DE2::DE2_CollisionInfo& child : top.mChildren)
                view(child);
            return found;
        }
    };

    std::vector<std::pair<int, int>> referenceCandidates(const DE2::DE2_File& file, const Vector3& centre, float radius)
    {
        return ReferenceWalk{file, centre, radius * radius, {}}();
    }

    // Random spheres over the model's box and a little around it, now and then
    // a large one: the candidates of each, in order, are those of a walk of the
    // file's trees.
    void expectCandidatesInFileOrder(const DE2::DE2_File& file, unsigned int seed, float radiusUpTo)
    {
        CollisionDetection c;
        ASSERT_TRUE(c.init(file));
        const DE2::AABB box = file.mViewHierarchy[0].mChildren[0].mBox;
        std::mt19937 random(seed);
        auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
        for(int query = 0; query < 2000; ++query)
        {
            const Vector3 centre(uniform(box.mMin.x - 5, box.mMax.x + 5), uniform(box.mMin.y - 5, box.mMax.y + 5),
                                 uniform(box.mMin.z - 5, box.mMax.z + 5));
            const float radius = query % 50 == 0 ? uniform(20, 200) : uniform(0.0f, radiusUpTo);
            c.performCollisionDetection(centre, centre, radius);
            ASSERT_EQ(referenceCandidates(file, centre, radius), candidatesOf(c)) << "sphere " << centre << " r " << radius;
        }
    }

    // Every triangle a sphere really meets (squared distance below r^2 with a
    // little room for rounding), tested one by one.
    std::set<std::pair<int, int>> trianglesMet(const CollisionDetection& c, const Vector3& centre, float radius)
    {
        std::set<std::pair<int, int>> met;
        for(size_t p = 0; p < c.getPartCount(); ++p)
            for(size_t t = 0; t < c.getTriangleCount(p); ++t)
            {
                Vector3 a, b, d;
                c.getGeoverts(int32_t(p), int32_t(t), a, b, d);
                if(squaredDistance(centre, a, b, d) < radius * radius * 0.999f)
                    met.emplace(int(p), int(t));
            }
        return met;
    }
}

TEST(CollisionDetectionTest, FaceNormalsFollowTheFilesWindingAndDegenerateOnesStayZero)
{
    CollisionDetection c = modelOf([](Builder& b) {
        b.addPart(floorQuad());
        b.addPart({Triangle{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0)}});
    });
    EXPECT_EQ(Vector3(0, 1, 0), c.getFaceNormal(0, 0));
    EXPECT_EQ(Vector3(0, 1, 0), c.getFaceNormal(0, 1));
    EXPECT_EQ(Vector3::ZERO, c.getFaceNormal(1, 0));
}

TEST(CollisionDetectionTest, SphereQueryCases)
{
    struct Case
    {
        const char* name;
        Vector3 centre, second;
        float radius, initial;
        std::vector<std::pair<int, int>> candidates;
        std::vector<unsigned int> overlaps;
        bool chosen;
        unsigned int index;
        float value;
    };
    const Vector3 above(5, 5, -5);
    const Case cases[] = {
        {"sphere above the floor, inside triangle 0", {5, 0.5f, -5}, above, 1.0f, 1.0f, {{0, 0}, {0, 1}}, {0}, true, 0,
         -0.5f},
        // Its centre projects onto the shared edge: inside both, the first wins the tie.
        {"sphere on the shared edge", {2, 0.5f, 2}, above, 1.0f, 1.0f, {{0, 0}, {0, 1}}, {0, 1}, true, 0, -0.5f},
        {"second point behind the face", {5, 0.5f, -5}, {5, -1, -5}, 1.0f, 1.0f, {{0, 0}, {0, 1}}, {}, false, 77,
         1.0f},
        {"second point exactly on the plane", {5, 0.5f, -5}, {5, 0, -5}, 1.0f, 1.0f, {{0, 0}, {0, 1}}, {}, false, 77,
         1.0f},
        // Touching exactly is no overlap, but it is nearer than the initial value.
        {"sphere just touching", {5, 1, -5}, above, 1.0f, 2.0f, {{0, 0}, {0, 1}}, {}, true, 0, 0.0f},
        {"touching, initial value not above it", {5, 1, -5}, above, 1.0f, 0.0f, {{0, 0}, {0, 1}}, {}, false, 77, 0.0f},
        // Beyond the outer edge x = 10 by 0.6: the edge's line is 0.6 away.
        {"sphere past the quad's edge", {10.6f, 0, -5}, above, 1.0f, 1.0f, {{0, 0}, {0, 1}}, {0}, true, 0, -0.8f},
        // Past the corner (10, 0, -10) diagonally: the corner is 0.5 * sqrt(2) away.
        {"sphere past a corner", {10.5f, 0, -10.5f}, above, 1.0f, 1.0f, {{0, 0}, {0, 1}}, {0}, true, 0,
         -std::sqrt(0.5f)},
        {"sphere far above", {5, 3, -5}, above, 1.0f, 1.0f, {}, {}, false, 77, 1.0f},
    };
    CollisionDetection c = modelOf([](Builder& b) { b.addPart(floorQuad()); });
    for(const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        c.performCollisionDetection(k.centre, k.second, k.radius);
        EXPECT_EQ(k.candidates, candidatesOf(c));
        unsigned int index = 77;
        float value = -99.0f;
        EXPECT_EQ(k.chosen, c.collideSphere(k.centre, k.radius, k.initial, k.centre, k.radius, index, value));
        EXPECT_EQ(k.overlaps, c.getArrayOfCollisions());
        EXPECT_EQ(k.index, index);
        EXPECT_NEAR(k.value, value, 1e-5f);
        for(unsigned int i : c.getArrayOfCollisions())
            EXPECT_LT(c.getCollision(i).value, 0.0f);
    }
}

// The edge tests work in the plane of the normal's two lesser axes and follow
// the sign of its greatest one. One triangle, turned and mirrored into all 48
// axis-aligned orientations (the winding swapped where a mirror would turn it
// inside out), must give the same separations and segment hits in every one.
TEST(CollisionDetectionTest, ExactTestsDoNotDependOnTheTrianglesOrientation)
{
    // Face normal (C - A) x (B - A) points up +y; spheres of radius 1 in front.
    const Vector3 a(0, 0, 0), b(4, 0, 0), c(0, 0, 4);
    struct Case
    {
        const char* name;
        Vector3 centre;
        float separation;
    };
    const Case cases[] = {
        {"over the inside", {1, 0.5f, 1}, -0.5f},
        {"over an edge line", {2, 0.5f, 0}, -0.5f},
        {"past edge AB only", {1, 0.5f, -0.6f}, 0.5f - 0.8f},
        {"past the long edge only", {2.2f, 0.5f, 2.2f}, 0.5f - std::sqrt(1.0f - 0.08f)},
        {"past corner A", {-0.3f, 0.5f, -0.4f}, 0.5f - std::sqrt(0.75f)},
        {"too far past an edge", {1, 0.5f, -1.2f}, CollisionDetection::NoContact},
        {"too far above", {1, 1.5f, 1}, CollisionDetection::NoContact},
    };
    const int perms[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {2, 1, 0}, {1, 0, 2}};
    for(int perm = 0; perm < 6; ++perm)
        for(int signs = 0; signs < 8; ++signs)
        {
            // Coordinate k of a turned point is coordinate perms[k] of the
            // original, negated where the sign bit is set.
            const auto turn = [&](const Vector3& v) {
                Vector3 out;
                for(int k = 0; k < 3; ++k)
                    out[k] = (signs >> k & 1 ? -1.0f : 1.0f) * v[perms[perm][k]];
                return out;
            };
            const bool odd = perm >= 3;
            const bool mirrored = odd != ((signs & 1) ^ (signs >> 1 & 1) ^ (signs >> 2 & 1));
            const Triangle t = mirrored ? Triangle{turn(a), turn(c), turn(b)} : Triangle{turn(a), turn(b), turn(c)};
            CollisionDetection collision = modelOf([&](Builder& builder) { builder.addPart({t}); });
            SCOPED_TRACE("orientation " + std::to_string(perm) + "/" + std::to_string(signs));
            EXPECT_TRUE(collision.getFaceNormal(0, 0).positionEquals(turn(Vector3(0, 1, 0)), 1e-6f));
            for(const Case& k : cases)
            {
                SCOPED_TRACE(k.name);
                const float s = collision.collideTriangle(turn(k.centre), 1.0f, 0, 0);
                EXPECT_NEAR(k.separation, s, 1e-5f);
                // Straight down through the plane from 1 above, 2 long: a hit halfway
                // down exactly when the point is over the triangle.
                const Ogre::Ray down(turn(k.centre + Vector3(0, 0.5f, 0)), turn(Vector3(0, -2, 0)));
                const bool over = k.separation == -0.5f;
                EXPECT_FLOAT_EQ(over ? 0.5f : -1.0f, std::max(collision.segmentTriangle(down, 0, 0), -1.0f));
            }
        }
}

TEST(CollisionDetectionTest, SphereReachesABoxWhenTheSquaredExcessIsWithinTheRadius)
{
    // One flat triangle, its box x 0..1, y 0, z 0..1.
    CollisionDetection c = modelOf([](Builder& b) {
        b.addPart({Triangle{Vector3(0, 0, 0), Vector3(1, 0, 1), Vector3(1, 0, 0)}});
    });
    const struct
    {
        Vector3 centre;
        float radius;
        size_t found;
    } cases[] = {
        {{-3, 0, 0.5f}, 3.0f, 1},       // excess exactly the radius
        {{-3, 0, 0.5f}, 2.999f, 0},
        {{0.5f, 3, 4}, 4.25f, 1},       // y and z: 9 + 9 = 18 <= 4.25^2
        {{0.5f, 3, 4}, 4.2f, 0},        // 18 > 17.64, though each axis alone is within
        {{0.5f, 0, 0.5f}, 0.0f, 1},     // a point inside
    };
    for(const auto& k : cases)
    {
        c.performCollisionDetection(k.centre, k.centre + Vector3(0, 10, 0), k.radius);
        EXPECT_EQ(k.found, c.getCandidates().size()) << k.centre << " r " << k.radius;
    }
}

TEST(CollisionDetectionTest, StackedFloorsChooseTheShallowestOverlap)
{
    // A road at y = 0 and a bridge deck at y = 2 above it.
    CollisionDetection c = modelOf([](Builder& b) {
        b.addPart(floorQuad(0.0f));
        b.addPart(floorQuad(2.0f));
    });
    const Vector3 centre(5, 2.5f, -5);
    c.performCollisionDetection(centre, centre + Vector3(0, 1, 0), 3.5f);
    unsigned int index = 0;
    float value = 1.0f;
    ASSERT_TRUE(c.collideSphere(centre, 3.5f, 1.0f, centre, 3.5f, index, value));
    // Road -1, deck -3: the road's shallower overlap wins.
    EXPECT_EQ(0, c.getCollision(index).part);
    EXPECT_NEAR(-1.0f, value, 1e-5f);
    ASSERT_EQ(2u, c.getArrayOfCollisions().size());
    EXPECT_NEAR(-3.0f, c.getCollision(c.getArrayOfCollisions()[1]).value, 1e-5f);

    // The margin: a point outside every leaf box grown by it skips them all.
    EXPECT_FALSE(c.collideSphere(centre, 3.5f, 1.0f, Vector3(5, 2.5f, -5), 0.4f, index, value));
    EXPECT_TRUE(c.getArrayOfCollisions().empty());
}

TEST(CollisionDetectionTest, DegenerateAndSingleLeafParts)
{
    CollisionDetection c = modelOf([](Builder& b) {
        b.addPart({Triangle{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0)}});            // a line
        b.addPart({Triangle{Vector3(10, 0, 0), Vector3(10, 0, 2), Vector3(12, 0, 0)}}, 0, true); // root is the leaf
    });
    // The degenerate triangle is a candidate, always behind, never chosen.
    c.performCollisionDetection(Vector3(1, 0.5f, 0), Vector3(1, 5, 0), 1.0f);
    ASSERT_EQ(1u, c.getCandidates().size());
    EXPECT_TRUE(c.getCollision(0).behind);
    unsigned int index = 0;
    float value = 0.0f;
    EXPECT_FALSE(c.collideSphere(Vector3(1, 0.5f, 0), 1.0f, 1.0f, Vector3(1, 0.5f, 0), 1.0f, index, value));

    // The single-leaf part gives no sphere candidate but stops a segment.
    c.performCollisionDetection(Vector3(10.5f, 0.5f, 0.5f), Vector3(10.5f, 5, 0.5f), 1.0f);
    EXPECT_TRUE(c.getCandidates().empty());
    Vector3 hit;
    int32_t part = -1, triangle = -1;
    EXPECT_TRUE(c.performPointCollisionDetection(Ogre::Ray(Vector3(10.5f, 1, 0.5f), Vector3(0, -2, 0)), hit, part,
                                                 triangle));
    EXPECT_EQ(1, part);
    EXPECT_FALSE(c.performPointCollisionDetection(Ogre::Ray(Vector3(1, 1, 0), Vector3(0, -2, 0)), hit, part,
                                                  triangle));
}

// Nested trees of uneven depth: candidates come depth first, children in stored
// order, a part named by two view leaves is searched twice, and a box the query
// misses hides its whole subtree, even leaves whose own boxes it would reach.
TEST(CollisionDetectionTest, QueriesFollowTheTreesDepthFirst)
{
    // Part 0: six unit triangles along x at 0, 2, ..., 10; part 1: two at z = 4.
    std::vector<Triangle> row, pair;
    for(int i = 0; i < 6; ++i)
        row.push_back(Triangle{Vector3(2.0f * i, 0, 0), Vector3(2.0f * i, 0, 1), Vector3(2.0f * i + 1, 0, 0)});
    for(int i = 0; i < 2; ++i)
        pair.push_back(Triangle{Vector3(2.0f * i, 0, 4), Vector3(2.0f * i, 0, 5), Vector3(2.0f * i + 1, 0, 4)});
    Builder builder;
    builder.addPart(row);
    builder.addPart(pair);
    DE2::DE2_File file = builder.finish();

    using Node = DE2::DE2_CollisionInfo;
    const auto leaf = [&](int part, int triangle) { return file.mCollisionTrees[part].mChildren[triangle]; };
    const auto inner = [](DE2::AABB box, std::vector<Node> children) {
        Node node;
        node.mBox = box;
        node.mChildren = std::move(children);
        return node;
    };
    const DE2::AABB near = CollisionModels::boxOf({Vector3(0, 0, 0), Vector3(5, 0, 1)});
    const DE2::AABB far = CollisionModels::boxOf({Vector3(100, 50, 100), Vector3(101, 51, 101)});
    // Part 0: [A: [2, B: [0, 1]], C (far away): [3, 4], 5]; part 1: [1, 0].
    Node tree0 = inner(file.mCollisionTrees[0].mBox,
                       {inner(near, {leaf(0, 2), inner(near, {leaf(0, 0), leaf(0, 1)})}),
                        inner(far, {leaf(0, 3), leaf(0, 4)}), leaf(0, 5)});
    Node tree1 = inner(file.mCollisionTrees[1].mBox, {leaf(1, 1), leaf(1, 0)});
    file.mCollisionTrees = {tree0, tree1};
    // View: [V: [part 1, nothing], part 0, part 1 again].
    Node top = file.mViewHierarchy[0].mChildren[0];
    const Node view0 = top.mChildren[0], view1 = top.mChildren[1];
    Node none = view1;
    none.mLeaf = -1;
    top.mChildren = {inner(top.mBox, {view1, none}), view0, view1};
    file.mViewHierarchy[0].mChildren = {top};

    CollisionDetection c;
    ASSERT_TRUE(c.init(file));
    const Vector3 centre(5, 0.5f, 2.5f);
    c.performCollisionDetection(centre, centre + Vector3(0, 5, 0), 20.0f);
    const std::vector<std::pair<int, int>> expected = {{1, 1}, {1, 0}, {0, 2}, {0, 0}, {0, 1}, {0, 5}, {1, 1}, {1, 0}};
    EXPECT_EQ(expected, candidatesOf(c));
    // More than the reserved room is fine; every candidate names its own leaf.
    for(const FoundCollision& f : c.getCandidates())
    {
        ASSERT_NE(nullptr, f.node);
        EXPECT_EQ(f.triangle, f.node->mLeaf);
        EXPECT_TRUE(f.node->mChildren.empty());
    }

    // The segment query walks the same way: the far box hides triangle 3.
    Vector3 hit;
    int32_t part = -1, triangle = -1;
    EXPECT_FALSE(c.performPointCollisionDetection(Ogre::Ray(Vector3(6.2f, 1, 0.2f), Vector3(0, -2, 0)), hit, part,
                                                  triangle));
    ASSERT_TRUE(c.performPointCollisionDetection(Ogre::Ray(Vector3(10.2f, 1, 0.2f), Vector3(0, -2, 0)), hit, part,
                                                 triangle));
    EXPECT_EQ(std::make_pair(0, 5), std::make_pair(int(part), int(triangle)));
}

TEST(CollisionDetectionTest, SegmentQueryCases)
{
    CollisionDetection c = modelOf([](Builder& b) {
        b.addPart(floorQuad(0.0f));
        b.addPart(floorQuad(2.0f));
    });
    const struct
    {
        const char* name;
        Vector3 origin, direction;
        bool hit;
        int part, triangle;
        Vector3 point;
    } cases[] = {
        {"down through the deck first", {5, 5, -5}, {0, -10, 0}, true, 1, 0, {5, 2, -5}},
        {"up from under the road to the deck's underside", {5, 1, -5}, {0, 5, 0}, true, 1, 0, {5, 2, -5}},
        {"ending exactly on the road: t = 1 is no hit", {5, 1, -5}, {0, -1, 0}, false, 0, 0, {}},
        {"starting on the road: t = 0 hits", {5, 0, -5}, {0, -1, 0}, true, 0, 0, {5, 0, -5}},
        {"across the shared edge: the first found stays", {3, 1, 3}, {0, -2, 0}, true, 0, 0, {3, 0, 3}},
        {"along the shared edge, in the plane", {-10, 0, -10}, {20, 0, 20}, false, 0, 0, {}},
        {"beside the floors", {15, 5, 0}, {0, -10, 0}, false, 0, 0, {}},
        {"zero length", {5, 1, -5}, {0, 0, 0}, false, 0, 0, {}},
        {"a slanted segment to the deck's edge", {-12, 4, 0}, {4, -4, 0}, true, 1, 1, {-10, 2, 0}},
    };
    for(const auto& k : cases)
    {
        SCOPED_TRACE(k.name);
        Vector3 hit;
        int32_t part = -5, triangle = -5;
        ASSERT_EQ(k.hit, c.performPointCollisionDetection(Ogre::Ray(k.origin, k.direction), hit, part, triangle));
        if(!k.hit)
            continue;
        EXPECT_EQ(k.part, part);
        EXPECT_EQ(k.triangle, triangle);
        EXPECT_TRUE(hit.positionEquals(k.point, 1e-5f)) << hit;
    }
}

TEST(CollisionDetectionTest, TriangleLookUps)
{
    Builder b;
    b.addPart(floorQuad());
    b.addPart({Triangle{Vector3(0, 5, 0), Vector3(1, 5, 1), Vector3(1, 5, 0)}}, 2);
    CollisionDetection c;
    ASSERT_TRUE(c.init(b.finish()));
    c.performCollisionDetection(Vector3(0.7f, 5.2f, 0.2f), Vector3(0.7f, 6, 0.2f), 0.5f);
    ASSERT_EQ(1u, c.getCandidates().size());
    const FoundCollision& f = c.getCollision(0);
    Vector3 v0, v1, v2;
    c.getGeoverts(f, v0, v1, v2);
    EXPECT_EQ(Vector3(1, 5, 1), v1);
    Ogre::Vector2 t0, t1, t2;
    c.getGeovertsTexture(f, t0, t1, t2);
    EXPECT_EQ(Ogre::Vector2(1, 0), t1);
    EXPECT_EQ(Ogre::Vector2(0, 1), t2);
    EXPECT_EQ("terrain2.tra", c.getTerrainName(f));
}

TEST(CollisionDetectionTest, HostileModelsAreRefusedWithOneCriticalLine)
{
    const struct
    {
        const char* name;
        std::function<void(DE2::DE2_File&)> damage;
        const char* reason;
    } cases[] = {
        {"vertex beyond the list", [](DE2::DE2_File& f) { f.mParts[0].mTriangles[1].vertex[2] = 99; }, "vertex"},
        {"coordinate beyond the coloured list",
         [](DE2::DE2_File& f) { f.mParts[0].mTriangles[0].flags = 1; }, "texture coordinate"},
        {"terrain name beyond the list", [](DE2::DE2_File& f) { f.mParts[0].mTriangles[0].name = 1; }, "terrain 1 of 1"},
        {"tree leaf beyond the triangles", [](DE2::DE2_File& f) { f.mCollisionTrees[0].mChildren[1].mLeaf = 2; },
         "triangle 2 of 2"},
        {"tree leaf below -1", [](DE2::DE2_File& f) { f.mCollisionTrees[0].mChildren[1].mLeaf = -7; }, "triangle -7"},
        {"view leaf beyond the parts",
         [](DE2::DE2_File& f) { f.mViewHierarchy[0].mChildren[0].mChildren[0].mLeaf = 1; }, "part 1 of 1"},
        {"a tree per part missing", [](DE2::DE2_File& f) { f.mCollisionTrees.pop_back(); }, "0 collision trees"},
        {"no view hierarchy", [](DE2::DE2_File& f) { f.mViewHierarchy.clear(); }, "no view hierarchy"},
        {"a tree deeper than the cap",
         [](DE2::DE2_File& f) {
             DE2::DE2_CollisionInfo* node = &f.mCollisionTrees[0];
             for(unsigned int i = 0; i <= DE2::MaxTreeDepth; ++i)
             {
                 node->mChildren.emplace_back();
                 node = &node->mChildren.back();
             }
         },
         "deeper"},
    };
    Builder b;
    b.addPart(floorQuad());
    const DE2::DE2_File good = b.finish();
    for(const auto& k : cases)
    {
        SCOPED_TRACE(k.name);
        DE2::DE2_File file = good;
        k.damage(file);
        LogCapture log;
        CollisionDetection c;
        EXPECT_FALSE(c.init(file));
        EXPECT_FALSE(c.isReady());
        EXPECT_EQ(1u, log.criticalCount());
        EXPECT_TRUE(log.contains(k.reason));
        // An empty model answers with nothing.
        c.performCollisionDetection(Vector3(5, 0.5f, -5), Vector3(5, 5, -5), 1.0f);
        EXPECT_TRUE(c.getCandidates().empty());
        Vector3 hit;
        int32_t part, triangle;
        EXPECT_FALSE(c.performPointCollisionDetection(Ogre::Ray(Vector3(5, 1, -5), Vector3(0, -2, 0)), hit, part,
                                                      triangle));
    }
}

TEST(CollisionDetectionTest, QueriesKeepTheirVectorsWithinTheReservedSizes)
{
    CollisionDetection c = modelOf([](Builder& b) { b.addPart(floorQuad()); });
    c.performCollisionDetection(Vector3(5, 0.5f, -5), Vector3(5, 5, -5), 1.0f);
    const FoundCollision* first = c.getCandidates().data();
    EXPECT_GE(c.getCandidates().capacity(), CollisionDetection::CandidateReserve);
    unsigned int index;
    float value;
    c.collideSphere(Vector3(5, 0.5f, -5), 1.0f, 1.0f, Vector3(5, 0.5f, -5), 1.0f, index, value);
    const unsigned int* overlaps = c.getArrayOfCollisions().data();
    for(int i = 0; i < 100; ++i)
    {
        c.performCollisionDetection(Vector3(2, 0.5f, 2), Vector3(5, 5, -5), 1.0f);
        c.collideSphere(Vector3(2, 0.5f, 2), 1.0f, 1.0f, Vector3(2, 0.5f, 2), 1.0f, index, value);
    }
    // The same blocks: nothing was allocated again.
    EXPECT_EQ(first, c.getCandidates().data());
    EXPECT_EQ(overlaps, c.getArrayOfCollisions().data());
}

// The trees must find exactly what testing every triangle finds, on the sample
// track with its stacked road, walls and slopes.
TEST(CollisionDetectionTest, TreesAgreeWithEveryTriangleOnTheSampleTrack)
{
    const DE2::DE2_File file = CollisionModels::sampleTrack();
    CollisionDetection c;
    ASSERT_TRUE(c.init(file));
    const DE2::AABB bounds = file.mViewHierarchy[0].mChildren[0].mBox;
    std::mt19937 random(17);
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    auto pointIn = [&]() {
        return Vector3(uniform(bounds.mMin.x, bounds.mMax.x), uniform(bounds.mMin.y - 1, bounds.mMin.y + 12),
                       uniform(bounds.mMin.z, bounds.mMax.z));
    };

    size_t touching = 0, hits = 0;
    for(int query = 0; query < 3000; ++query)
    {
        // Sphere: every triangle it really meets must be among the candidates.
        const Vector3 centre = pointIn();
        const float radius = uniform(0.3f, 4.0f);
        const auto meets = [&](int p, int t) {
            Vector3 a, b2, c2;
            c.getGeoverts(p, t, a, b2, c2);
            return squaredDistance(centre, a, b2, c2) < radius * radius * 0.999f;
        };
        c.performCollisionDetection(centre, centre, radius);
        std::set<std::pair<int, int>> fromTree;
        for(const FoundCollision& f : c.getCandidates())
            if(meets(f.part, f.triangle))
                fromTree.emplace(f.part, f.triangle);
        std::set<std::pair<int, int>> reference;
        for(size_t p = 0; p < c.getPartCount(); ++p)
            for(size_t t = 0; t < c.getTriangleCount(p); ++t)
                if(meets(int(p), int(t)))
                    reference.emplace(int(p), int(t));
        ASSERT_EQ(reference, fromTree) << "sphere " << centre << " r " << radius;
        touching += reference.size();

        // Segment: the nearest hit of all triangles.
        const Ogre::Ray ray(pointIn(), Vector3(uniform(-30, 30), uniform(-15, 5), uniform(-30, 30)));
        float best = 1.0f;
        for(size_t p = 0; p < c.getPartCount(); ++p)
            for(size_t t = 0; t < c.getTriangleCount(p); ++t)
            {
                const float param = c.segmentTriangle(ray, int(p), int(t));
                if(param >= 0.0f && param < best)
                    best = param;
            }
        Vector3 hit;
        int32_t part, triangle;
        const bool found = c.performPointCollisionDetection(ray, hit, part, triangle);
        ASSERT_EQ(best < 1.0f, found) << "segment " << ray.getOrigin() << " " << ray.getDirection();
        if(found)
        {
            ++hits;
            EXPECT_TRUE(hit.positionEquals(ray.getPoint(best), 1e-3f));
            EXPECT_NEAR(best, c.segmentTriangle(ray, part, triangle), 1e-6f);
        }
    }
    // The random queries did meet the track.
    EXPECT_GT(touching, 300u);
    EXPECT_GT(hits, 300u);
}

// A mesh built to break a tree: a cluster of triangles all in one place (their
// quantised boxes pile up and reach past their parents'), degenerate triangles
// (points and lines), a part of one triangle, a part whose root holds a hundred
// leaves side by side, and a part named by two view leaves. The sphere query
// must give exactly the file trees' candidates, in their order, and among them
// every triangle that the sphere meets.
TEST(CollisionDetectionTest, SphereQueryFollowsTheFileTreesExactlyOnAHostileMesh)
{
    std::mt19937 random(29);
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    DE2Writer::Model model;
    model.uvs.resize(1);
    model.terrainNames = {"hostile.tra"};
    model.textureNames = {"Textures\\Hostile.bmp"};
    const auto vertexAt = [&](float x, float y, float z) {
        model.vertices.push_back({x, y, z});
        return static_cast<uint16_t>(model.vertices.size() - 1);
    };
    const auto triangle = [&](uint16_t a, uint16_t b, uint16_t c) {
        DE2Writer::Triangle t;
        t.vertex[0] = a;
        t.vertex[1] = b;
        t.vertex[2] = c;
        return t;
    };
    std::vector<DE2Writer::Triangle> cluster, degenerate, single, wide;
    for(int i = 0; i < 300; ++i)
    {
        // Within a thousandth of a unit, many of them the very same triangle.
        const float d = i % 3 == 0 ? 0.0f : uniform(0.0f, 0.001f);
        cluster.push_back(triangle(vertexAt(10 + d, 1, 10), vertexAt(10, 1 + d, 10.001f), vertexAt(10.001f, 1, 10 + d)));
    }
    for(int i = 0; i < 40; ++i)
    {
        const uint16_t a = vertexAt(uniform(-20, 20), uniform(-2, 2), uniform(-20, 20));
        const uint16_t b = i % 2 ? a : vertexAt(uniform(-20, 20), uniform(-2, 2), uniform(-20, 20));
        degenerate.push_back(triangle(a, b, i % 4 == 1 ? b : a));   // a point or a line
        degenerate.push_back(triangle(a, vertexAt(uniform(-20, 20), uniform(-2, 2), uniform(-20, 20)), b));
    }
    single.push_back(triangle(vertexAt(-5, 0, -5), vertexAt(-5, 0, 5), vertexAt(5, 0, -5)));
    for(int i = 0; i < 100; ++i)
        wide.push_back(triangle(vertexAt(i * 0.3f - 15, 0.5f, 3), vertexAt(i * 0.3f - 15, 0.5f, 4),
                                vertexAt(i * 0.3f - 14.8f, 0.5f, 3)));
    for(const auto& triangles : {cluster, degenerate, single, wide})
    {
        DE2Writer::Part part;
        part.triangles = triangles;
        part.tree = DE2Writer::splitTree(model.vertices, triangles);
        model.parts.push_back(part);
    }
    model.parts[3].tree = DE2Writer::flatTree(model.vertices, wide);
    model.view = DE2Writer::flatView(model.vertices, model.parts);
    DE2Writer::ViewNode again = model.view.children[0];
    model.view.children.insert(model.view.children.begin() + 2, again);
    model.meshParts = DE2Writer::meshPartPerPart(model.parts.size());
    FileView view(DE2Writer::build(model), "hostile.de2");
    DE2::DE2_File file;
    ASSERT_TRUE(DE2::readDE2(view, file));
    CollisionDetection c;
    ASSERT_TRUE(c.init(file));

    size_t found = 0, met = 0;
    for(int query = 0; query < 3000; ++query)
    {
        // Half the spheres about the cluster, from a speck to the whole mesh.
        const Vector3 centre = query % 2 ? Vector3(uniform(9.99f, 10.01f), uniform(0.99f, 1.01f), uniform(9.99f, 10.01f))
                                         : Vector3(uniform(-22, 22), uniform(-3, 3), uniform(-22, 22));
        const float radius = query % 7 == 0 ? uniform(5, 40) : uniform(0.0f, 2.0f);
        c.performCollisionDetection(centre, centre + Vector3(0, 1, 0), radius);
        const std::vector<std::pair<int, int>> candidates = candidatesOf(c);
        ASSERT_EQ(referenceCandidates(file, centre, radius), candidates)
            << "sphere " << centre << " r " << radius;
        const std::set<std::pair<int, int>> reference = trianglesMet(c, centre, radius);
        std::set<std::pair<int, int>> fromTree;
        for(const auto& candidate : candidates)
            if(reference.count(candidate))
                fromTree.insert(candidate);
        ASSERT_EQ(reference, fromTree) << "sphere " << centre << " r " << radius;
        found += candidates.size();
        met += reference.size();
    }
    // The queries met the cluster and the rest, and more than the reserved room.
    EXPECT_GT(met, 3000u);
    EXPECT_GT(found / 3000, CollisionDetection::CandidateReserve);

    // A damaged file: boxes inside out or NaN here and there. Such a box hides
    // what the file's trees hide, no more and no less.
    int count = 0;
    std::function<void(DE2::DE2_CollisionInfo&)> damage = [&](DE2::DE2_CollisionInfo& node) {
        if(++count % 7 == 0)
            std::swap(node.mBox.mMin.x, node.mBox.mMax.x);
        if(count % 11 == 0)
            node.mBox.mMax.y = std::numeric_limits<float>::quiet_NaN();
        for(DE2::DE2_CollisionInfo& child : node.mChildren)
            damage(child);
    };
    for(DE2::DE2_CollisionInfo& tree : file.mCollisionTrees)
        damage(tree);
    expectCandidatesInFileOrder(file, 37, 10.0f);
}

// The same order on the sample track, its boxes quantised as the file stores
// them (a child's box can reach past its parent's).
TEST(CollisionDetectionTest, SphereQueryFollowsTheFileTreesExactlyOnTheSampleTrack)
{
    expectCandidatesInFileOrder(CollisionModels::sampleTrack(), 31, 5.0f);
}
