// The loading screen of a single race, a time trial and a networked race: the
// race layout of the progress screen with the track's loading picture across the
// middle, its title under it, the computer drivers' strength badge (not in a
// time trial) and the track's best hiscore entry. Every track's pictures are
// loaded at construction, two per entry of "available tracks"; show loads none.
#pragma once

#include "ui/UIBackgroundLoaderProgress.h"

#include <map>
#include <string>

class UIBackgroundLoaderProgressTracks : public UIBackgroundLoaderProgress
{
public:
    UIBackgroundLoaderProgressTracks(const ModeContext& context, const PFLoader& archive, const std::string& folder,
                                     const std::string& file, float top, float bottom, float left, float right);

    // The race chosen in the context's game state ("speedway night track" shows
    // "speedway track"); the badge only when strengthBadge.
    virtual void show(const ModeContext& context, bool strengthBadge);
    void hide() override;
    using UIBackgroundLoaderProgress::show;

protected:
    std::map<std::string, std::string> mTrackMaterials;   // track id to its loading picture
    Ogre::PanelOverlayElement* mTrackPanel = nullptr;
};
