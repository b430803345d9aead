// A loading screen: a picture with a progress bar (left cap, growing middle,
// right cap) and a centred line of text under it. While a mode loads, the mode
// switcher hands each progress report to setPercent, which moves the bar,
// replaces the text and redraws the window at once (no frame of the game runs
// meanwhile): one rendered frame per report. The menu after a race shows this
// screen itself; the race loading screens build on it. The bar's rectangle is
// given in the 640 x 480 design space; its pictures are "end.tga" and
// "middle.tga" of "data/misc/loading", blended by their alpha.
#pragma once

#include "ui/UIBackground.h"

#include <OgreVector.h>

#include <map>
#include <optional>
#include <string>

namespace Ogre
{
    class TextAreaOverlayElement;
}
class STRHiscores;
class STRKartwell;

class UIBackgroundLoaderProgress : public UIBackground
{
public:
    // Pixel rectangles (left, top, width, height) of the bar's three pieces.
    struct BarLayout
    {
        Ogre::Vector4 begin, middle, end;
    };

    UIBackgroundLoaderProgress(const ModeContext& context, const PFLoader& archive, const std::string& folder,
                               const std::string& file, float top, float bottom, float left, float right);
    ~UIBackgroundLoaderProgress() override;

    // The picture, then the bar at its start and an empty text.
    void show() override;
    // fraction of the bar's span (not clamped: the modes report 0 to 1) and the
    // step's text; redraws the window.
    virtual void setPercent(float fraction, const std::string& text);
    void hide() override;

    // The bar on a W x H viewport with its middle `middleUnits` design units wide
    // (1 when shown; the span times the fraction once a report came).
    BarLayout layoutBar(float viewportWidth, float viewportHeight, float middleUnits) const;

    // "<name> mm:ss.hh" of the track's best hiscore entry, none without lap
    // times. The name is the display title of the character when the entry's
    // "4th dimension coefficient" is "0". Arrays shorter than "lap times" (a
    // damaged "hiscores.str") give blank parts.
    static std::optional<std::string> bestTimeCaption(const STRHiscores& hiscores, STRKartwell& catalogue,
                                                      const std::string& track);

protected:
    // The four strength badges of "data/misc/loading", each a texture then a material.
    void loadStrengthBadges(const PFLoader& archive);
    // 1 medium, 2 hard, 3 insane, anything else easy.
    const std::string& getStrengthMaterial(int strength) const;

    // A picture panel at a design rectangle (left, top, right, bottom), whole
    // picture, shown on the screen's picture.
    Ogre::PanelOverlayElement* showPicture(const std::string& name, const Ogre::Vector4& design,
                                           const std::string& material);
    // What both race screens show under their own pictures: the track's title
    // (blank for a track without one), the badge of the game state's strength
    // when asked, and the track's best hiscore entry as centred text at (320,
    // 440) in the text element of that name; then the window is redrawn.
    void showTrackDetails(const std::string& track, bool strengthBadge, const std::string& bestTimeName);
    void hideTrackDetails();

    float mTop, mBottom, mLeft, mRight;
    Ogre::PanelOverlayElement* mBegin = nullptr;
    Ogre::PanelOverlayElement* mMiddle = nullptr;
    Ogre::PanelOverlayElement* mEnd = nullptr;
    Ogre::TextAreaOverlayElement* mInfo = nullptr;
    std::string mEndMaterialName;
    std::string mMiddleMaterialName;
    float mPercent = 0.0f;

    std::string mEasyMaterialName;
    std::string mMediumMaterialName;
    std::string mHardMaterialName;
    std::string mInsaneMaterialName;

    std::map<std::string, std::string> mTitleMaterials;   // track id to its title picture
    Ogre::PanelOverlayElement* mTitlePanel = nullptr;
    Ogre::PanelOverlayElement* mStrengthPanel = nullptr;   // null when shown without the badge
    Ogre::TextAreaOverlayElement* mBestTime = nullptr;

private:
    Ogre::PanelOverlayElement* showBarPiece(const std::string& name, const Ogre::Vector4& rect,
                                            const std::string& material, float u1, float u2);
};
