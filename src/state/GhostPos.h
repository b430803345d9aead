// One recorded pose of a time-trial car: the body and its four wheels, as the
// ghost records it every physics step and stores it in the ghost file (35
// little-endian floats, 140 bytes). A plain value, kept with the game state
// because the ghost sections file stores it.
#pragma once

#include <OgreQuaternion.h>
#include <OgreVector.h>

class KWBaseGraphicsVehicle;

class GhostPos
{
public:
    static constexpr unsigned FloatCount = 35;
    static constexpr unsigned ByteSize = FloatCount * 4;

    // Everything at the origin, every orientation the identity.
    GhostPos();
    // The local pose of the car's scene node and its four wheel nodes; a node the
    // model does not have yet keeps the default.
    explicit GhostPos(const KWBaseGraphicsVehicle& vehicle);

    // The pose at time t between this pose (at t0) and other (at t1): positions
    // straight, orientations by spherical interpolation.
    GhostPos lerp(const GhostPos& other, float t0, float t1, float t) const;

    // In file order: body position x, y, z; body orientation w, x, y, z; the four
    // wheel positions; the four wheel orientations.
    void toFloats(float (&values)[FloatCount]) const;
    static GhostPos fromFloats(const float (&values)[FloatCount]);

    bool isFinite() const;
    bool operator==(const GhostPos& other) const;

    Ogre::Vector3 mBodyPosition;
    Ogre::Quaternion mBodyOrientation;
    Ogre::Vector3 mWheelPositions[4];
    Ogre::Quaternion mWheelOrientations[4];
};
