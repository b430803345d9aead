// Cars in mid-race as the physics gives them (nothing round), for the tests,
// fuzz seeds and benchmarks of the car state packet and the shared data.
// Header only: it stands on the record type alone.
#pragma once

#include "net/MultiplayerSessionData.h"

namespace carstates
{
    // Car i of a field: each a little ahead of the one before, turned a little more.
    inline MultiplayerSessionData movingCar(unsigned i)
    {
        MultiplayerSessionData car;
        car.position = Ogre::Vector3(1234.5678f + i, 17.0321f, -9876.54321f);
        car.rotation = Ogre::Quaternion(Ogre::Radian(0.7f + 0.1f * i), Ogre::Vector3::UNIT_Y);
        car.velocity = Ogre::Vector3(31.41f, -0.27f, 12.3456f);
        car.angularVelocity = Ogre::Vector3(0.013f, 0.731f, -0.0042f);
        car.isAcc = true;
        car.steering = -0.318f;
        car.lap = 2;
        car.lapPosition = 0.61803f;
        return car;
    }
}
