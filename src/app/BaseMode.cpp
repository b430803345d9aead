#include "app/BaseMode.h"

BaseMode::BaseMode(const ModeContext& context)
    : mModeContext(context)
{
}

BaseMode::~BaseMode() = default;

Ogre::ColourValue BaseMode::pingToColor(unsigned int ping) const
{
    if(ping == 0 || ping >= 500)
        return Ogre::ColourValue(1.0f, 0.0f, 0.0f, 1.0f);
    if(ping <= 350)
        return Ogre::ColourValue(0.0f, 1.0f, 0.0f, 1.0f);
    return Ogre::ColourValue(1.0f, 0.5f, 0.0f, 1.0f);
}
