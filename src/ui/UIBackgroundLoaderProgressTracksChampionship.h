// The loading screen of a championship race: a strip of the championship's tracks.
#pragma once

#include "ui/UIBackgroundLoaderProgress.h"

class UIBackgroundLoaderProgressTracksChampionship : public UIBackgroundLoaderProgress
{
public:
    using UIBackgroundLoaderProgress::UIBackgroundLoaderProgress;

    // Shows the screen for entry trackIndex of the catalogue's "available tracks".
    virtual void show(unsigned int trackIndex, const ModeContext& context, bool strengthBadge);
    using UIBackgroundLoaderProgress::show;
};
