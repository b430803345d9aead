/*
 * Works out how much the lamps that reach a point are hindered by their exclusion boxes.
 * setLightsInReach must be called before getGrey: it turns each light into a lamp record, with its
 * position and range taken at that call and the exclusion list that its name selects. getGrey then
 * checks the point against every lamp in range and returns 1 as soon as one lamp lights it
 * unhindered. Otherwise it keeps the darkest box value over all lamps.
 */
#include "scene/ExclusionBoxesObjectListener.h"

#include <OgreLight.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

ExclusionBoxesObjectListener::ExclusionBoxesObjectListener(const std::vector<LightEclusion>& exclusions)
    : mExclusions(exclusions)
{
}

ExclusionBoxesObjectListener::~ExclusionBoxesObjectListener() = default;

bool ExclusionBoxesObjectListener::isBoxContainsPoint(const Ogre::Vector3& minimum, const Ogre::Vector3& maximum,
                                                      const Ogre::Vector3& point, float margin)
{
    // The test is strict, so a point on a face, or any point when margin is at least half the
    // box's width, is outside; NaN fails too.
    for(int axis = 0; axis < 3; ++axis)
        if(!(minimum[axis] + margin < point[axis] && point[axis] < maximum[axis] - margin))
            return false;
    return true;
}

bool ExclusionBoxesObjectListener::isBoxFalloff(const Ogre::Vector3& minimum, const Ogre::Vector3& maximum,
                                                const Ogre::Vector3& point, float margin)
{
    return !isBoxContainsPoint(minimum, maximum, point, margin);
}

int ExclusionBoxesObjectListener::getDE2LightIndex(const std::string& lightName)
{
    const auto cached = mLightIndexCache.find(lightName);
    if(cached != mLightIndexCache.end())
        return cached->second;

    // As "Lamp_%d" reads it: blanks and a sign may follow the prefix, anything
    // may follow the digits; a number beyond an int names no lamp.
    static const std::string Prefix = "Lamp_";
    // "Lamp_3" gives 3 and index 2. A name without the prefix or without digits keeps 0, so it
    // gets index -1 and no exclusion list. Failures are cached as well.
    long number = 0;
    if(lightName.compare(0, Prefix.size(), Prefix) == 0)
    {
        const char* digits = lightName.c_str() + Prefix.size();
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(digits, &end, 10);
        // Excluding INT_MIN keeps number - 1 within int.
        if(end != digits && errno == 0 && value > INT_MIN && value <= INT_MAX)
            number = value;
    }
    const int index = static_cast<int>(number - 1);
    mLightIndexCache.emplace(lightName, index);
    return index;
}

bool ExclusionBoxesObjectListener::boxGrey(const Exclusion& box, const Ogre::Vector3& h, float& grey)
{
    const Ogre::Vector3& lo = box.mMin;
    const Ogre::Vector3& hi = box.mMax;
    if(!isBoxContainsPoint(lo, hi, h, 0.0f))
        return false;
    // In the inner core, at least mFalloff from every face, the full exclusion applies.
    if(!isBoxFalloff(lo, hi, h, box.mFalloff))
    {
        grey = box.mMinExclude;
        return true;
    }
    // Distances to the nearest faces of a box that stands on y = 0 and is
    // centred on x and z, as the older game's boxes are.
    const float dx = h.x > 0.0f ? hi.x - h.x : h.x - lo.x;
    const float dy = h.y >= hi.y * 0.5f ? hi.y - h.y : h.y;
    const float dz = h.z > 0.0f ? hi.z - h.z : h.z - lo.z;
    const float nearest = std::min({dx, dy, dz});
    // At a face nearest is 0 and grey is 1; where nearest * mInverseFalloff reaches 1, grey is
    // mMinExclude.
    grey = box.mMinExclude + (1.0f - nearest * box.mInverseFalloff) * (1.0f - box.mMinExclude);
    return true;
}

void ExclusionBoxesObjectListener::setLightsInReach(const std::vector<Ogre::Light*>& lights)
{
    mLightsInReach = lights;
    prepareLamps();
}

void ExclusionBoxesObjectListener::prepareLamps()
{
    mLamps.clear();
    mLamps.reserve(mLightsInReach.size());
    for(Ogre::Light* light : mLightsInReach)
    {
        const int index = getDE2LightIndex(light->getName());
        // A missing or out-of-range index leaves a null list, which getGrey treats as an
        // unhindered lamp.
        const bool named = index >= 0 && static_cast<size_t>(index) < mExclusions.size();
        mLamps.push_back({light->getDerivedPosition(), light->getAttenuationRange(),
                          named ? &mExclusions[static_cast<size_t>(index)].mExclusions : nullptr});
    }
}

float ExclusionBoxesObjectListener::getGrey(const Ogre::Vector3& world) const
{
    float grey = 1.0f;
    for(const Lamp& lamp : mLamps)
    {
        if(lamp.position.distance(world) >= lamp.range)
            continue;
        // One lamp in range with no boxes lights the point fully, whatever the other lamps give.
        if(!lamp.boxes || lamp.boxes->empty())
            return 1.0f;
        float darkest = 1.0f;
        bool inside = false;
        for(const Exclusion& box : *lamp.boxes)
        {
            float v = 1.0f;
            // Each box is tested in its own space, through its inverse transform.
            if(boxGrey(box, box.mInverseTransform * world, v))
            {
                inside = true;
                darkest = std::min(darkest, v);
            }
        }
        // This lamp reaches the point unhindered.
        if(!inside)
            return 1.0f;
        grey = std::min(grey, darkest);
    }
    // Held to [0.2, 1]; a box whose values are not numbers darkens nothing.
    if(!(grey < 1.0f))
        return 1.0f;
    return std::max(grey, MinGrey);
}
