// What the player's car listener needs of the track's lighting exclusion boxes:
// the boxes grouped by lamp, the lamps in reach at the last light query, a cache
// from lamp names to DE2 light numbers, and the grey a point of the car gets. The
// groups belong to the game state and must outlive the listener.
#pragma once

#include "formats/TrackRecords.h"

#include <OgreMovableObject.h>

#include <map>
#include <string>
#include <vector>

class ExclusionBoxesObjectListener : public Ogre::MovableObject::Listener
{
public:
    // Grey is never darker than this.
    static constexpr float MinGrey = 0.2f;

    explicit ExclusionBoxesObjectListener(const std::vector<LightEclusion>& exclusions);
    ~ExclusionBoxesObjectListener() override;

    // Strictly inside on each axis, `margin` in from both faces.
    static bool isBoxContainsPoint(const Ogre::Vector3& minimum, const Ogre::Vector3& maximum,
                                   const Ogre::Vector3& point, float margin);
    // Within `margin` of a face, or outside: the negation of isBoxContainsPoint.
    static bool isBoxFalloff(const Ogre::Vector3& minimum, const Ogre::Vector3& maximum, const Ogre::Vector3& point,
                             float margin);

    // "Lamp_1" is light 0; "Lamp_0" and names of another form give -1.
    int getDE2LightIndex(const std::string& lightName);

    // The brightness, 0.2 to 1, of a point of the car in the world under the
    // lights in reach: below 1 only when every lamp reaching it has a box that
    // holds it, then the darkest such box's. A lamp whose number names no
    // group (or an empty one) lights the point fully.
    float getGrey(const Ogre::Vector3& world) const;

    const std::vector<Ogre::Light*>& getLightsInReach() const { return mLightsInReach; }
    void setLightsInReach(const std::vector<Ogre::Light*>& lights);

protected:
    // What getGrey needs of each light in reach, looked up once per query
    // rather than once per vertex.
    void prepareLamps();

    const std::vector<LightEclusion>& mExclusions;
    std::vector<Ogre::Light*> mLightsInReach;
    std::map<std::string, int> mLightIndexCache;

private:
    struct Lamp
    {
        Ogre::Vector3 position;
        float range;
        const std::vector<Exclusion>* boxes;   // null or empty: lights fully
    };

    // The box's brightness at the box-space point h, or false when h is not inside it.
    static bool boxGrey(const Exclusion& box, const Ogre::Vector3& h, float& grey);

    std::vector<Lamp> mLamps;
};
