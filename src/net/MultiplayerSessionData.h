// One car's state as it travels through a race session: the car state packet
// that every client sends about its own car, and the host about each computer
// car. A plain value, copied freely; it holds no name (the controller keys it
// by player name).
#pragma once

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <cstdint>

struct MultiplayerSessionData
{
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Quaternion rotation = Ogre::Quaternion::IDENTITY;
    Ogre::Vector3 velocity = Ogre::Vector3::ZERO;
    Ogre::Vector3 angularVelocity = Ogre::Vector3::ZERO;
    bool isAcc = false;
    bool isBrake = false;
    float steering = 0.0f;
    uint64_t timestamp = 0;   // the sender's session clock when it wrote the packet, ms
    uint32_t lap = 0;
    float lapPosition = 0.0f;
};
