#include "scene/CollisionDetection.h"

#include "state/GameLog.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
    // The plane of the two axes other than the normal's dominant one, in cyclic
    // order, so that a cross product there equals that component of the 3D one.
    struct Projection
    {
        int a = 0, b = 1;
        bool flip = false;   // the dominant component is negative
    };

    Projection projectionOf(const Ogre::Vector3& n)
    {
        const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
        int dominant = 2;
        if(ax > ay && ax > az)
            dominant = 0;
        else if(ay > az)
            dominant = 1;
        return {(dominant + 1) % 3, (dominant + 2) % 3, n[dominant] < 0.0f};
    }

    // Which of the three edge lines V0-V1, V1-V2, V2-V0 the point q lies
    // outside of (bit i for edge i). A point on an edge line is inside it. The
    // face normal is (V2 - V0) x (V1 - V0), so inside points give edge cross
    // products of the opposite sign to the normal's dominant component, for
    // either winding.
    unsigned int outsideEdges(const Ogre::Vector3 (&v)[3], const Ogre::Vector3& q, const Projection& p)
    {
        unsigned int outside = 0;
        for(int i = 0; i < 3; ++i)
        {
            const Ogre::Vector3& from = v[i];
            const Ogre::Vector3& to = v[(i + 1) % 3];
            const float cross =
                (to[p.a] - from[p.a]) * (q[p.b] - from[p.b]) - (to[p.b] - from[p.b]) * (q[p.a] - from[p.a]);
            if(p.flip ? cross < 0.0f : cross > 0.0f)
                outside |= 1u << i;
        }
        return outside;
    }

    bool insideBox(const DE2::AABB& box, const Ogre::Vector3& p, float margin)
    {
        return p.x >= box.mMin.x - margin && p.x <= box.mMax.x + margin && p.y >= box.mMin.y - margin &&
               p.y <= box.mMax.y + margin && p.z >= box.mMin.z - margin && p.z <= box.mMax.z + margin;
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

void CollisionDetection::clear()
{
    mCollisionTrees.clear();
    mViewHierarchy.clear();
    mParts.clear();
    mVertices.clear();
    mUVs.clear();
    mCoords.clear();
    mTerrainNames.clear();
    mCandidates.clear();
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
    mCollisionTrees = file.mCollisionTrees;
    mViewHierarchy = file.mViewHierarchy;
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
    mReady = true;
    return true;
}

// Sphere query ------------------------------------------------------------------

bool CollisionDetection::reachesBox(const DE2::AABB& box, const Ogre::Vector3& centre) const
{
    float excess = 0.0f;
    for(int k = 0; k < 3; ++k)
    {
        float e = 0.0f;
        if(centre[k] < box.mMin[k])
            e = box.mMin[k] - centre[k];
        else if(centre[k] > box.mMax[k])
            e = centre[k] - box.mMax[k];
        excess += e * e;
    }
    return excess <= mSquaredRadius;
}

void CollisionDetection::performCollisionDetection(const Ogre::Vector3& centre, const Ogre::Vector3& second,
                                                   float radius)
{
    mCandidates.clear();
    if(mCandidates.capacity() < CandidateReserve)
        mCandidates.reserve(CandidateReserve);
    mSquaredRadius = radius * radius;
    if(!mReady)
        return;

    const DE2::DE2_CollisionInfo& top = mViewHierarchy.front().mChildren.front();
    if(top.mChildren.empty())
        broadSearch(top, centre);
    else
        for(const DE2::DE2_CollisionInfo& child : top.mChildren)
            broadSearch(child, centre);

    for(FoundCollision& c : mCandidates)
        c.behind = (second - vertex(tri(c.part, c.triangle).vertex[0])).dotProduct(c.normal) <= 0.0f;
}

void CollisionDetection::broadSearch(const DE2::DE2_CollisionInfo& node, const Ogre::Vector3& centre)
{
    if(!reachesBox(node.mBox, centre))
        return;
    if(!node.mChildren.empty())
    {
        for(const DE2::DE2_CollisionInfo& child : node.mChildren)
            broadSearch(child, centre);
        return;
    }
    if(node.mLeaf < 0)
        return;
    for(const DE2::DE2_CollisionInfo& child : mCollisionTrees[node.mLeaf].mChildren)
        narrowSearch(child, centre, node.mLeaf);
}

void CollisionDetection::narrowSearch(const DE2::DE2_CollisionInfo& node, const Ogre::Vector3& centre, int32_t part)
{
    if(!reachesBox(node.mBox, centre))
        return;
    if(!node.mChildren.empty())
    {
        for(const DE2::DE2_CollisionInfo& child : node.mChildren)
            narrowSearch(child, centre, part);
        return;
    }
    if(node.mLeaf < 0)
        return;
    FoundCollision found;
    found.node = &node;
    found.normal = mParts[part].mFaceNormals[node.mLeaf];
    found.part = part;
    found.triangle = node.mLeaf;
    mCandidates.push_back(found);
}

float CollisionDetection::separation(const Ogre::Vector3& centre, float radius, const Ogre::Vector3& normal,
                                     int32_t part, int32_t triangle) const
{
    const DE2::DE2_Triangle& t = tri(part, triangle);
    const Ogre::Vector3 v[3] = {vertex(t.vertex[0]), vertex(t.vertex[1]), vertex(t.vertex[2])};
    const float d = normal.dotProduct(centre - v[0]);
    if(d > radius)
        return NoContact;
    const Ogre::Vector3 q = centre - normal * d;
    const unsigned int outside = outsideEdges(v, q, projectionOf(normal));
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
        const Ogre::Vector3 a = v[i];
        const Ogre::Vector3 e = v[(i + 1) % 3] - a;
        const float length2 = e.squaredLength();
        const float along = (q - a).dotProduct(e);
        c = (q - a).squaredLength() - (length2 > 0.0f ? along * along / length2 : 0.0f);
        break;
    }
    case 3:   // edges 0 and 1 share V1
        c = (q - v[1]).squaredLength();
        break;
    case 6:   // edges 1 and 2 share V2
        c = (q - v[2]).squaredLength();
        break;
    case 5:   // edges 2 and 0 share V0
        c = (q - v[0]).squaredLength();
        break;
    default:  // outside all three: only a degenerate triangle; take its nearest corner
        c = std::min({(q - v[0]).squaredLength(), (q - v[1]).squaredLength(), (q - v[2]).squaredLength()});
        break;
    }
    if(!(c < squaredRadius))
        return NoContact;
    return d - std::sqrt(squaredRadius - c);
}

float CollisionDetection::collide(const Ogre::Vector3& centre, float radius, unsigned int i) const
{
    const FoundCollision& c = mCandidates[i];
    return separation(centre, radius, c.normal, c.part, c.triangle);
}

float CollisionDetection::collideTriangle(const Ogre::Vector3& centre, float radius, int32_t part,
                                          int32_t triangle) const
{
    return separation(centre, radius, getFaceNormal(part, triangle), part, triangle);
}

bool CollisionDetection::collideSphere(const Ogre::Vector3& centre, float radius, float initialValue,
                                       const Ogre::Vector3& point, float margin, unsigned int& index, float& value)
{
    mCollisions.clear();
    if(mCollisions.capacity() < CollisionReserve)
        mCollisions.reserve(CollisionReserve);
    value = initialValue;
    bool chosen = false;
    for(unsigned int i = 0; i < mCandidates.size(); ++i)
    {
        FoundCollision& c = mCandidates[i];
        if(c.behind || !insideBox(c.node->mBox, point, margin))
            continue;
        const float s = collide(centre, radius, i);
        bool choose = false;
        if(s < 0.0f)
        {
            c.value = s;
            mCollisions.push_back(i);
            // The shallowest overlap wins; any overlap beats a mere approach.
            choose = value >= 0.0f || s > value;
        }
        else
            choose = value >= 0.0f && s < value;
        if(choose)
        {
            value = s;
            index = i;
            chosen = true;
        }
    }
    return chosen;
}

// Segment query -----------------------------------------------------------------

bool CollisionDetection::performPointCollisionDetection(const Ogre::Ray& ray, Ogre::Vector3& hit, int32_t& part,
                                                        int32_t& triangle)
{
    mHit = false;
    mBestParameter = 1.0f;
    const Ogre::Vector3& direction = ray.getDirection();
    mSquaredReach = direction.squaredLength();
    for(int k = 0; k < 3; ++k)
        mInverseDirection[k] = direction[k] != 0.0f ? 1.0f / direction[k] : 0.0f;
    if(mReady && mSquaredReach > 0.0f)
        pointBroadSearch(mViewHierarchy.front().mChildren.front(), ray);
    hit = mHitPoint;
    part = mHitPart;
    triangle = mHitTriangle;
    return mHit;
}

bool CollisionDetection::checkPointCollision(const DE2::AABB& box, const Ogre::Vector3& origin,
                                             const Ogre::Vector3& direction) const
{
    // A. Woo's fast ray-box test (Graphics Gems, 1990), limited to the segment.
    bool inside = true;
    float candidate[3] = {0.0f, 0.0f, 0.0f};
    bool middle[3] = {false, false, false};
    for(int k = 0; k < 3; ++k)
    {
        if(origin[k] < box.mMin[k])
        {
            candidate[k] = box.mMin[k];
            inside = false;
        }
        else if(origin[k] > box.mMax[k])
        {
            candidate[k] = box.mMax[k];
            inside = false;
        }
        else
            middle[k] = true;
    }
    if(inside)
        return true;

    int which = 0;
    float maxT[3];
    for(int k = 0; k < 3; ++k)
    {
        maxT[k] = !middle[k] && direction[k] != 0.0f ? (candidate[k] - origin[k]) * mInverseDirection[k] : -1.0f;
        if(maxT[k] > maxT[which])
            which = k;
    }
    if(maxT[which] < 0.0f)
        return false;

    Ogre::Vector3 entry;
    for(int k = 0; k < 3; ++k)
    {
        if(k == which)
        {
            entry[k] = candidate[k];
            continue;
        }
        entry[k] = origin[k] + maxT[which] * direction[k];
        if(entry[k] < box.mMin[k] || entry[k] > box.mMax[k])
            return false;
    }
    return (entry - origin).squaredLength() <= mSquaredReach;
}

void CollisionDetection::pointBroadSearch(const DE2::DE2_CollisionInfo& node, const Ogre::Ray& ray)
{
    if(!checkPointCollision(node.mBox, ray.getOrigin(), ray.getDirection()))
        return;
    if(!node.mChildren.empty())
    {
        for(const DE2::DE2_CollisionInfo& child : node.mChildren)
            pointBroadSearch(child, ray);
        return;
    }
    if(node.mLeaf >= 0)
        pointNarrowSearch(mCollisionTrees[node.mLeaf], ray, node.mLeaf);
}

void CollisionDetection::pointNarrowSearch(const DE2::DE2_CollisionInfo& node, const Ogre::Ray& ray, int32_t part)
{
    if(!checkPointCollision(node.mBox, ray.getOrigin(), ray.getDirection()))
        return;
    if(!node.mChildren.empty())
    {
        for(const DE2::DE2_CollisionInfo& child : node.mChildren)
            pointNarrowSearch(child, ray, part);
        return;
    }
    if(node.mLeaf >= 0)
        pointCollisionFinal(ray, part, node.mLeaf);
}

float CollisionDetection::segmentTriangle(const Ogre::Ray& ray, int32_t part, int32_t triangle) const
{
    const Ogre::Vector3& n = getFaceNormal(part, triangle);
    const DE2::DE2_Triangle& t = tri(part, triangle);
    const Ogre::Vector3 v[3] = {vertex(t.vertex[0]), vertex(t.vertex[1]), vertex(t.vertex[2])};
    const float denominator = n.dotProduct(ray.getDirection());
    if(denominator == 0.0f)
        return -1.0f;
    const float param = (n.dotProduct(v[0]) - n.dotProduct(ray.getOrigin())) / denominator;
    if(!(param >= 0.0f && param < 1.0f))
        return -1.0f;
    const Ogre::Vector3 h = ray.getOrigin() + ray.getDirection() * param;
    return outsideEdges(v, h, projectionOf(n)) == 0 ? param : -1.0f;
}

void CollisionDetection::pointCollisionFinal(const Ogre::Ray& ray, int32_t part, int32_t triangle)
{
    const float param = segmentTriangle(ray, part, triangle);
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
