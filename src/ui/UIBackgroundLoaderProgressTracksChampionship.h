// The loading screen of a championship race: the race layout of the progress
// screen with a strip of 3, 5 or 8 track slices across the middle (by the
// championship's strength; the slice of the track about to be raced lit, the
// others dark), the track's title, the strength badge and the track's best
// hiscore entry. The 32 slices, one title per available track and the badges
// are loaded at construction; show loads no picture.
#pragma once

#include "ui/UIBackgroundLoaderProgress.h"

#include <array>
#include <string>
#include <vector>

class UIBackgroundLoaderProgressTracksChampionship : public UIBackgroundLoaderProgress
{
public:
    static constexpr unsigned int MaxSlices = 8;

    UIBackgroundLoaderProgressTracksChampionship(const ModeContext& context, const PFLoader& archive,
                                                 const std::string& folder, const std::string& file, float top,
                                                 float bottom, float left, float right);

    // trackIndex: the championship's finished tracks, so the slice to light
    // (none when it is past the strip).
    virtual void show(unsigned int trackIndex, const ModeContext& context, bool strengthBadge);
    // Removes as many slices as the last show made, whatever the strength is now.
    void hide() override;
    using UIBackgroundLoaderProgress::show;

    // Slices of a strength's strip: 3 for Novice, 5 for Advanced, 8 for Expert
    // and Insane, none for anything else.
    static unsigned int sliceCount(int strength);

protected:
    void loadThirds(const PFLoader& archive);
    void loadFifths(const PFLoader& archive);
    void loadEighths(const PFLoader& archive);
    void loadTextureAndCreateMaterial(const PFLoader& archive, const std::string& folder, const std::string& file,
                                      std::vector<std::string>& materials);

    std::vector<std::string> mThirdsDark, mThirdsLight;
    std::vector<std::string> mFifthsDark, mFifthsLight;
    std::vector<std::string> mEighthsDark, mEighthsLight;
    std::array<Ogre::PanelOverlayElement*, MaxSlices> mSlices{};
    unsigned int mStrength = 0;   // of the last show: how many slices hide removes

private:
    // One strip's dark pictures, then its light ones, of the first `count` slices.
    void loadStrip(const PFLoader& archive, const std::string& folder, unsigned int count,
                   std::vector<std::string>& dark, std::vector<std::string>& light);
};
