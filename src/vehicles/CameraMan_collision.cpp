// The chase camera against the track: a segment query from the pivot toward the
// wanted camera point; on a hit the point slides along the hit triangle (kept
// within it) and the query runs again, at most MaxSlides times.
#include "vehicles/CameraMan.h"

#include "scene/StaticMeshProcesser.h"

#include <OgreRay.h>

#include <algorithm>
#include <cmath>

namespace
{
    // The triangle's plane seen along the axis its normal leans on most.
    Ogre::Vector2 project(const Ogre::Vector3& v, int dropped)
    {
        switch(dropped)
        {
        case 0: return Ogre::Vector2(v.y, v.z);
        case 1: return Ogre::Vector2(v.x, v.z);
        default: return Ogre::Vector2(v.x, v.y);
        }
    }

    int droppedAxis(const Ogre::Vector3& n)
    {
        const float x = std::fabs(n.x), y = std::fabs(n.y), z = std::fabs(n.z);
        if(x > y && x > z)
            return 0;
        return z >= y ? 2 : 1;
    }
}

bool CameraMan::compareCamParams(Ogre::Vector2 a1, Ogre::Vector2 a2, Ogre::Vector2 b1, Ogre::Vector2 b2,
                                 Ogre::Vector2& crossing) const
{
    if(std::max(a1.x, a2.x) < std::min(b1.x, b2.x) || std::max(b1.x, b2.x) < std::min(a1.x, a2.x))
        return false;
    if(std::max(a1.y, a2.y) < std::min(b1.y, b2.y) || std::max(b1.y, b2.y) < std::min(a1.y, a2.y))
        return false;
    const Ogre::Vector2 r = a2 - a1;
    const Ogre::Vector2 s = b2 - b1;
    const float denominator = r.crossProduct(s);
    if(denominator == 0.0f)
        return false;
    const Ogre::Vector2 between = b1 - a1;
    const float t = between.crossProduct(s) / denominator;
    const float u = between.crossProduct(r) / denominator;
    if(!(t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f))
        return false;
    crossing = a1 + t * r;
    return true;
}

Ogre::Vector3 CameraMan::chaseTarget(const Ogre::Vector3& pivot, Ogre::Vector3 direction)
{
    const float reach = mPivotDistance + WallMargin;
    unsigned int slides = 0;
    Ogre::Vector3 hit = pivot;
    for(unsigned int pass = 0; pass < MaxSlides; ++pass)
    {
        int32_t part = 0, triangle = 0;
        if(!mStaticMeshProcesser.performPointCollisionDetection(Ogre::Ray(pivot, direction * reach), hit, part,
                                                                 triangle))
            return pivot + direction * mPivotDistance;

        // Sliding along the same face again is fine; coming back to an earlier
        // one means the camera is boxed in.
        const std::pair<int32_t, int32_t> face(part, triangle);
        if(slides == 0)
            mSlides[slides++] = face;
        else if(mSlides[slides - 1].first != part && mSlides[slides - 1].second != triangle)
        {
            if(std::find(mSlides, mSlides + slides - 1, face) != mSlides + slides - 1)
                break;
            mSlides[slides++] = face;
        }

        Ogre::Vector3 corners[3];
        mStaticMeshProcesser.getGeoverts(part, triangle, corners[0], corners[1], corners[2]);
        Ogre::Vector3 normal = (corners[2] - corners[0]).crossProduct(corners[1] - corners[0]);
        normal.normalise();
        const Ogre::Vector3 foot = pivot - normal * std::fabs(normal.dotProduct(pivot) - normal.dotProduct(corners[0]));
        const float along = std::sqrt(std::max(0.0f, reach * reach - (pivot - foot).squaredLength()));
        const Ogre::Vector3 w = hit - foot;
        if(w.squaredLength() < 0.01f)
            break;
        const Ogre::Vector3 slideDirection = w / w.length();
        const Ogre::Vector3 slid =
            keepOnTriangle(hit, foot + along * slideDirection, slideDirection, corners, normal);
        direction = slid - pivot;
        direction.normalise();
    }
    // Stopped at the last hit: stay short of it on the line from the pivot.
    const Ogre::Vector3 back = hit - pivot;
    const float length = back.length();
    return length > 0.0f ? hit - WallMargin * back / length : hit;
}

Ogre::Vector3 CameraMan::keepOnTriangle(const Ogre::Vector3& hit, const Ogre::Vector3& slid,
                                        const Ogre::Vector3& along, const Ogre::Vector3 (&corners)[3],
                                        const Ogre::Vector3& normal) const
{
    const int dropped = droppedAxis(normal);
    const Ogre::Vector2 hit2 = project(hit, dropped);
    const Ogre::Vector2 slid2 = project(slid, dropped);
    const float slideSquared = (hit2 - slid2).squaredLength();
    if(slideSquared == 0.0f)
        return slid;
    for(int edge = 0; edge < 3; ++edge)
    {
        Ogre::Vector2 crossing;
        if(!compareCamParams(hit2, slid2, project(corners[edge], dropped), project(corners[(edge + 1) % 3], dropped),
                             crossing))
            continue;
        // Up to the edge, and half a unit over it so the next query passes.
        const float k = std::sqrt((hit2 - crossing).squaredLength() / slideSquared);
        const Ogre::Vector3 shorter = hit + (slid - hit) * k + 0.5f * along;
        return (shorter - hit).squaredLength() < (slid - hit).squaredLength() ? shorter : slid;
    }
    return slid;
}
