/*
 * Builds the championship loading screen on top of the progress screen it derives from. When the
 * base has a window, the constructor turns every slice picture of the three strips into a
 * material, and does the same for one title picture per available track and for the strength
 * badges, so show only picks materials by name. show reads the AI strength from the game state and
 * picks the strip with that many slices. It lays the slices side by side across the 640-wide strip
 * and lights the one at trackIndex. hide destroys the slices that the last show made, counting
 * them by the strength show stored, then the base's elements.
 */
#include "ui/UIBackgroundLoaderProgressTracksChampionship.h"

#include "state/Conversions.h"
#include "state/GameState.h"

#include <OgrePanelOverlayElement.h>
#include <OgreTextAreaOverlayElement.h>

namespace
{
    // The strips' tracks, left to right; a strip of n slices shows the first n.
    const char* const SliceNames[] = {"desert", "speedway", "dam", "mountain forest",
                                      "mineshaft", "alpine", "city", "nutopia"};

    // Top and bottom of every slice, in the same units as the 640-wide strip that show divides;
    // each slice is 188 tall.
    constexpr float StripTop = 140.0f, StripBottom = 328.0f;
}

UIBackgroundLoaderProgressTracksChampionship::UIBackgroundLoaderProgressTracksChampionship(
    const ModeContext& context, const PFLoader& archive, const std::string& folder, const std::string& file,
    float top, float bottom, float left, float right)
    : UIBackgroundLoaderProgress(context, archive, folder, file, top, bottom, left, right)
{
    // Without a window nothing below is loaded, so the material lists stay empty.
    if(!hasWindow())
        return;
    loadThirds(archive);
    loadFifths(archive);
    loadEighths(archive);
    // Title materials are keyed by track name; each comes from "text-english.tga" under
    // "data/tracks/", the track's base folder and "/misc/loading".
    const STRKartwell& catalogue = context.getGameState().getSTRKartwell();
    for(const std::string& track : catalogue.getArrayValue("", "available tracks"))
    {
        const std::string material = UIBackground::loadTextureAndCreateMaterial(
            archive, "data/tracks/" + catalogue.getBaseDir(track) + "/misc/loading", "text-english.tga");
        // emplace keeps the first material if a track name is listed twice.
        mTitleMaterials.emplace(track, material);
    }
    loadStrengthBadges(archive);
}

// Maps mAIStrength to a strip size; any value outside 0 to 3 gives 0, so show lays out no slice
// and hide removes none.
unsigned int UIBackgroundLoaderProgressTracksChampionship::sliceCount(int strength)
{
    switch(strength)
    {
    case 0: return 3;
    case 1: return 5;
    case 2:
    case 3: return 8;
    default: return 0;
    }
}

void UIBackgroundLoaderProgressTracksChampionship::loadTextureAndCreateMaterial(const PFLoader& archive,
                                                                                const std::string& folder,
                                                                                const std::string& file,
                                                                                std::vector<std::string>& materials)
{
    // Appends, so given loadStrip's order a strip's vector index equals its slice index.
    materials.push_back(UIBackground::loadTextureAndCreateMaterial(archive, folder, file));
}

void UIBackgroundLoaderProgressTracksChampionship::loadStrip(const PFLoader& archive, const std::string& folder,
                                                             unsigned int count, std::vector<std::string>& dark,
                                                             std::vector<std::string>& light)
{
    // Dark pictures first, slices 0 to count-1, then light ones in the same order; count must not
    // exceed the eight SliceNames.
    for(unsigned int i = 0; i < count; ++i)
        loadTextureAndCreateMaterial(archive, folder, std::string(SliceNames[i]) + "-dark.tga", dark);
    for(unsigned int i = 0; i < count; ++i)
        loadTextureAndCreateMaterial(archive, folder, std::string(SliceNames[i]) + "-light.tga", light);
}

void UIBackgroundLoaderProgressTracksChampionship::loadThirds(const PFLoader& archive)
{
    loadStrip(archive, "data/misc/loading/thirds", 3, mThirdsDark, mThirdsLight);
}

void UIBackgroundLoaderProgressTracksChampionship::loadFifths(const PFLoader& archive)
{
    loadStrip(archive, "data/misc/loading/fifths", 5, mFifthsDark, mFifthsLight);
}

void UIBackgroundLoaderProgressTracksChampionship::loadEighths(const PFLoader& archive)
{
    loadStrip(archive, "data/misc/loading/eighths", 8, mEighthsDark, mEighthsLight);
}

void UIBackgroundLoaderProgressTracksChampionship::show(unsigned int trackIndex, const ModeContext& context,
                                                        bool strengthBadge)
{
    UIBackgroundLoaderProgress::show();
    // When the base did not show, nothing is laid out and mStrength keeps its previous value.
    if(!isShown())
        return;
    const GameState& state = context.getGameState();
    const std::string track = state.getTrackNameAsOriginal();
    // Stored before the layout so that hide later removes exactly this many slices, even if the
    // strength changes in the meantime.
    mStrength = static_cast<unsigned int>(state.mAIStrength);

    const unsigned int count = sliceCount(state.mAIStrength);
    // Only counts 3 and 5 pick their own strips; every other count, 8 or the 0 of an unknown
    // strength, takes the eighths vectors.
    const std::vector<std::string>& dark = count == 3 ? mThirdsDark : count == 5 ? mFifthsDark : mEighthsDark;
    const std::vector<std::string>& light = count == 3 ? mThirdsLight : count == 5 ? mFifthsLight : mEighthsLight;
    // For example, 5 slices are 128 wide each, so slice 2 spans 256 to 384, between StripTop and
    // StripBottom.
    const float sliceWidth = 640.0f / float(count);
    for(unsigned int i = 0; i < count; ++i)
    {
        const Ogre::Vector4 rect(float(i) * sliceWidth, StripTop, float(i + 1) * sliceWidth, StripBottom);
        // Names depend only on the slice index, so each show reuses the names that hide freed; a
        // trackIndex of count or more lights no slice.
        mSlices[i] = showPicture("LoaderScreenProgressTrack" + Conversions::JxToString(i), rect,
                                 i == trackIndex ? light[i] : dark[i]);
    }
    showTrackDetails(track, strengthBadge, "LoaderScreenProgressBestTimeChampionship");
}

void UIBackgroundLoaderProgressTracksChampionship::hide()
{
    // Counts by the strength of the last show, not the current state, so it matches what show
    // created.
    for(unsigned int i = 0; i < sliceCount(int(mStrength)); ++i)
    {
        detachAndDestroy(mSlices[i]);
        // Cleared so no pointer to a destroyed element remains in mSlices.
        mSlices[i] = nullptr;
    }
    hideTrackDetails();
    UIBackgroundLoaderProgress::hide();
}
