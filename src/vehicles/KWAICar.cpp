#include "vehicles/KWAICar.h"

KWAICar::KWAICar() = default;

KWAICar::~KWAICar() = default;

void KWAICar::setAIData(const AIWhole& data, Ogre::SceneManager*, bool)
{
    mAIData = data;
}
