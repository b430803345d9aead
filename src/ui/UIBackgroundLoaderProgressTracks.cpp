/*
 * Builds the race loading screen. The constructor walks the catalogue's "available tracks" and,
 * for each one, loads the loading and title pictures from that track's own folder as opaque
 * materials. It keeps those materials in two maps keyed by track, then loads the strength badges.
 * show lays out the base screen, then the matching track picture and the shared track details;
 * hide removes them before the base hide.
 */
#include "ui/UIBackgroundLoaderProgressTracks.h"

#include "state/GameState.h"

#include <OgrePanelOverlayElement.h>
#include <OgreTextAreaOverlayElement.h>

namespace
{
    // The full design width, between heights 140 and 328.
    const Ogre::Vector4 TrackRect(0.0f, 140.0f, 640.0f, 328.0f);   // left, top, right, bottom
}

UIBackgroundLoaderProgressTracks::UIBackgroundLoaderProgressTracks(const ModeContext& context,
                                                                   const PFLoader& archive, const std::string& folder,
                                                                   const std::string& file, float top, float bottom,
                                                                   float left, float right)
    : UIBackgroundLoaderProgress(context, archive, folder, file, top, bottom, left, right)
{
    // Without a window no track pictures or badges are loaded and the maps stay empty.
    if(!hasWindow())
        return;
    const STRKartwell& catalogue = context.getGameState().getSTRKartwell();
    for(const std::string& track : catalogue.getArrayValue("", "available tracks"))
    {
        // Each track's pictures live under its catalogue base directory.
        const std::string pictureFolder = "data/tracks/" + catalogue.getBaseDir(track) + "/misc/loading";
        const std::string pictureTexture = nameGenTextures.generate();
        const std::string titleTexture = nameGenTextures.generate();
        const std::string pictureMaterial = nameGenMaterials.generate();
        const std::string titleMaterial = nameGenMaterials.generate();
        // A track listed twice keeps its first pictures.
        mTrackMaterials.emplace(track, pictureMaterial);
        mTitleMaterials.emplace(track, titleMaterial);
        // Both pictures are loaded even for a duplicate entry, whose materials then have no map
        // entry.
        loadPicture(archive, pictureFolder, "loading.tga", pictureTexture);
        loadPicture(archive, pictureFolder, "text-english.tga", titleTexture);
        createPictureMaterial(pictureMaterial, pictureTexture, false);
        createPictureMaterial(titleMaterial, titleTexture, false);
    }
    loadStrengthBadges(archive);
}

void UIBackgroundLoaderProgressTracks::show(const ModeContext& context, bool strengthBadge)
{
    UIBackgroundLoaderProgress::show();
    // Nothing is added when the base screen could not be shown.
    if(!isShown())
        return;
    const std::string track = context.getGameState().getTrackNameAsOriginal();
    // A track missing from the map shows a blank picture panel.
    const auto picture = mTrackMaterials.find(track);
    mTrackPanel = showPicture("LoaderScreenProgressTrack", TrackRect,
                              picture == mTrackMaterials.end() ? std::string() : picture->second);
    showTrackDetails(track, strengthBadge, "LoaderScreenProgressBestTime");
}

void UIBackgroundLoaderProgressTracks::hide()
{
    // The details and track panel hang on the base panel, so they go before the base hide.
    hideTrackDetails();
    detachAndDestroy(mTrackPanel);
    mTrackPanel = nullptr;
    UIBackgroundLoaderProgress::hide();
}
