// What the track readers leave in the game state for the whole race: the lighting
// exclusion boxes, grouped by lamp, and the wheel-particle settings per surface
// kind. Plain values; the car light listeners and the wheel particles read them.
#pragma once

#include <OgreColourValue.h>
#include <OgreMatrix4.h>
#include <OgreVector.h>

#include <cstdint>
#include <vector>

// One box in which a lamp lights a car less.
struct Exclusion
{
    Ogre::Vector3 mMin = Ogre::Vector3::ZERO;  // corners in the box's own frame
    Ogre::Vector3 mMax = Ogre::Vector3::ZERO;
    float mFalloff = 0.0f;     // width of the band inside the faces where the dimming fades in
    float mMinExclude = 1.0f;  // light factor deep inside the box (1: unchanged)
    Ogre::Matrix4 mTransform = Ogre::Matrix4::IDENTITY;         // the box's placement as read
    Ogre::Matrix4 mInverseTransform = Ogre::Matrix4::IDENTITY;  // world to the box's frame
    float mInverseFalloff = 0.0f;
};

// The boxes of one lamp; group i belongs to the light "Lamp_" followed by i + 1.
struct LightEclusion
{
    std::vector<Exclusion> mExclusions;
};

// The wheel particles of one surface kind (entry i of the table for surface index i).
struct Particle
{
    int32_t mPicture = 0;  // which of the four wheel-particle pictures, 0 to 3
    Ogre::ColourValue mColour = Ogre::ColourValue::Black;        // the emitter's colour
    Ogre::ColourValue mSecondColour = Ogre::ColourValue::Black;  // kept, not read
    bool mEmits = false;
};
