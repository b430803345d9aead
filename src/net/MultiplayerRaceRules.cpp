/*
 * Turns a received car state into either a jump or steering momenta. correction measures the
 * position and orientation error against the live car and scales it by a gain taken from the send
 * interval.
 */
#include "net/MultiplayerRaceRules.h"

#include "state/GeometryHelpers.h"

bool MultiplayerRaceRules::movesAtOnce(const Ogre::Vector3& p, const Ogre::Vector3& r)
{
    return p.distance(r) > MoveAtOnceDistance;
}

float MultiplayerRaceRules::correctionGain(unsigned sendIntervalMs)
{
    // Example: a 100 ms interval gives 1 / 0.1 = 10 per second, so a 2-unit position error adds 20
    // units per second to the linear momentum.
    return 1.0f / (static_cast<float>(sendIntervalMs == 0 ? 1u : sendIntervalMs) / 1000.0f);
}

MultiplayerRaceRules::Momentum MultiplayerRaceRules::correction(const MultiplayerSessionData& received,
                                                                const Ogre::Vector3& p, const Ogre::Quaternion& q,
                                                                float mass, unsigned sendIntervalMs)
{
    const float g = correctionGain(sendIntervalMs);
    // The error points from the live position toward the received one.
    const Ogre::Vector3 error = received.position - p;
    const Ogre::Vector3 turn = GetAngleBetweenQuaternions(q, received.rotation);
    Momentum momentum;
    momentum.linear = received.velocity + g * Ogre::Vector3(error.x, error.y, -error.z);
    momentum.angular = received.angularVelocity + mass * g * Ogre::Vector3(turn.x, turn.y, -turn.z);
    return momentum;
}
