// The loading screen of a race: the track's picture, title, difficulty badge and best lap.
#pragma once

#include "ui/UIBackgroundLoaderProgress.h"

class UIBackgroundLoaderProgressTracks : public UIBackgroundLoaderProgress
{
public:
    using UIBackgroundLoaderProgress::UIBackgroundLoaderProgress;

    // Shows the screen for the race chosen in the context's game state.
    virtual void show(const ModeContext& context, bool strengthBadge);
    using UIBackgroundLoaderProgress::show;
};
