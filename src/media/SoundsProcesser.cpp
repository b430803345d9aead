#include "media/SoundsProcesser.h"

SoundsProcesser::SoundsProcesser() = default;

SoundsProcesser::~SoundsProcesser()
{
    deinitSounds();
}

void SoundsProcesser::deinitSounds()
{
    // Nothing is loaded yet, so there is nothing to stop or release.
}
