/*
 * Takes the orientation's rotation-matrix columns into the physics frame; forward is the flipped z
 * column, reversed.
 */
#include "vehicles/PhysicsAxes.h"

PhysicsAxes::PhysicsAxes(const Ogre::Quaternion& orientation)
{
    Ogre::Matrix3 r;
    orientation.ToRotationMatrix(r);
    mRight = Ogre::Vector3(r[0][0], r[1][0], -r[2][0]);
    mUp = Ogre::Vector3(r[0][1], r[1][1], -r[2][1]);
    mForward = Ogre::Vector3(-r[0][2], -r[1][2], r[2][2]);
    mBody.FromAxes(mRight, mUp, mForward);
}
