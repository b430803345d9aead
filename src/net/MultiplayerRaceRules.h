// The rules of a networked race that need no scene: where each car of the
// session stands on the grid, and how a received car state moves a remote car
// (a momentum that carries it to the received place over one send interval, or
// a jump when it is too far off). Used by MultiPlayerMode; plain arithmetic.
#pragma once

#include "net/MultiplayerSessionData.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>

class MultiplayerRaceRules
{
public:
    // A remote car further than this (scene units) from its received place is
    // put there at once; at this distance or nearer it is steered there.
    static constexpr float MoveAtOnceDistance = 100.0f;

    // Computer car i of the session stands on grid slot i; with n computer cars
    // the human of index k in the session's player list stands on slot n + k.
    static unsigned aiGridSlot(unsigned aiIndex) { return aiIndex; }
    static unsigned humanGridSlot(unsigned aiCount, unsigned humanIndex) { return aiCount + humanIndex; }

    // Whether a car at live position p is put at once at received position r.
    static bool movesAtOnce(const Ogre::Vector3& p, const Ogre::Vector3& r);

    // How much of the remaining error is made up per second: the whole of it
    // over one send interval (ms). A zero interval counts as 1 ms.
    static float correctionGain(unsigned sendIntervalMs);

    struct Momentum
    {
        Ogre::Vector3 linear = Ogre::Vector3::ZERO;
        Ogre::Vector3 angular = Ogre::Vector3::ZERO;
    };
    // The momenta that take a car at live position p and orientation q (scene
    // frame) to the received state over one send interval: the received
    // momenta plus the gain times the position error (without the mass) and
    // the mass times the gain times the turn still to make. The momenta are in
    // the physics' frame, whose Z points the other way: the Z errors enter
    // negated.
    static Momentum correction(const MultiplayerSessionData& received, const Ogre::Vector3& p,
                               const Ogre::Quaternion& q, float mass, unsigned sendIntervalMs);
};
