#include "vehicles/KWPlayerCar.h"

KWPlayerCar::KWPlayerCar() = default;

KWPlayerCar::~KWPlayerCar() = default;

void KWPlayerCar::keyDown(OIS::KeyCode, const GameState&)
{
}

void KWPlayerCar::keyUp(OIS::KeyCode, const GameState&)
{
}

void KWPlayerCar::mousePressed(OIS::MouseButtonID, const GameState&)
{
}

void KWPlayerCar::mouseReleased(OIS::MouseButtonID, const GameState&)
{
}

void KWPlayerCar::mouseMoved(const Ogre::Vector2&, float)
{
}
