/*
 * Adds a progress bar, an info line and race details to the picture screen. The constructor loads
 * the bar's cap and middle pictures as alpha-blended materials. show puts the three bar pieces and
 * the info text on the picture panel, and setPercent widens the middle and moves the right cap.
 * hide destroys these elements before the base teardown, because they hang on the base's panel.
 * Subclasses load strength badges and title pictures and call showTrackDetails and
 * hideTrackDetails between show and hide. Bar geometry is kept in design units and scaled to the
 * viewport each time it is laid out.
 */
#include "ui/UIBackgroundLoaderProgress.h"

#include "state/Conversions.h"
#include "state/GameState.h"
#include "state/STRHiscores.h"
#include "state/STRKartwell.h"
#include "state/Tools.h"
#include "ui/UIBase.h"

#include <OgrePanelOverlayElement.h>
#include <OgreTextAreaOverlayElement.h>

#include <vector>

namespace
{
    const char* const BarFolder = "data/misc/loading";
    constexpr float CapWidth = 16.0f;       // the left cap; the right one is a unit narrower
    constexpr float InfoTextSize = 16.0f;
    constexpr float BestTimeTextSize = 26.0f;
    // Design rectangles (left, top, right, bottom) of the race screens.
    const Ogre::Vector4 TitleRect(133.0f, 341.0f, 496.0f, 381.0f);
    const Ogre::Vector4 StrengthRect(0.0f, 0.0f, 280.0f, 119.0f);

    // An empty array gives an empty string, so an array shorter than "lap times" yields a blank
    // part rather than a failure.
    std::string firstOf(const std::vector<std::string>& items)
    {
        return items.empty() ? std::string() : items.front();
    }
}

UIBackgroundLoaderProgress::UIBackgroundLoaderProgress(const ModeContext& context, const PFLoader& archive,
                                                       const std::string& folder, const std::string& file, float top,
                                                       float bottom, float left, float right)
    : UIBackground(context, archive, folder, file), mTop(top), mBottom(bottom), mLeft(left), mRight(right)
{
    // The base made nothing without a window, and neither does this.
    if(!hasWindow())
        return;
    const std::string endTexture = nameGenTextures.generate();
    const std::string middleTexture = nameGenTextures.generate();
    mEndMaterialName = nameGenMaterials.generate();
    mMiddleMaterialName = nameGenMaterials.generate();
    loadPicture(archive, BarFolder, "end.tga", endTexture);
    loadPicture(archive, BarFolder, "middle.tga", middleTexture);
    // Both bar materials blend by alpha, so the caps' transparent parts show the picture beneath.
    createPictureMaterial(mEndMaterialName, endTexture, true);
    createPictureMaterial(mMiddleMaterialName, middleTexture, true);
}

UIBackgroundLoaderProgress::~UIBackgroundLoaderProgress() = default;

UIBackgroundLoaderProgress::BarLayout UIBackgroundLoaderProgress::layoutBar(float viewportWidth,
                                                                            float viewportHeight,
                                                                            float middleUnits) const
{
    // Example on 1280 x 960 with a 640 x 480 design space, mLeft 100, mTop 400, mBottom 420 and
    // middleUnits 200. Then sx = sy = 2, and the left cap is at x 168 with width 32. The middle is
    // at x 200 with width 400, and the right cap is at x 600 with width 30. All three are at top
    // 800 with height 40.
    const float sx = viewportWidth / UIBase::DesignWidth;
    const float sy = viewportHeight / UIBase::DesignHeight;
    const float top = mTop * sy;
    const float height = (mBottom - mTop) * sy;
    return BarLayout{Ogre::Vector4((mLeft - CapWidth) * sx, top, CapWidth * sx, height),
                     Ogre::Vector4(mLeft * sx, top, middleUnits * sx, height),
                     Ogre::Vector4((mLeft + middleUnits) * sx, top, (CapWidth - 1.0f) * sx, height)};
}

Ogre::PanelOverlayElement* UIBackgroundLoaderProgress::showBarPiece(const std::string& name,
                                                                    const Ogre::Vector4& rect,
                                                                    const std::string& material, float u1, float u2)
{
    // rect holds (left, top, width, height), so z and w are the sizes.
    auto* piece = static_cast<Ogre::PanelOverlayElement*>(createPanel(name, rect.z, rect.w, rect.x, rect.y, material));
    // With u1 greater than u2 the picture is mirrored; the left cap reuses the end picture this
    // way.
    piece->setUV(u1, 0.0f, u2, 1.0f);
    attach(piece);
    return piece;
}

void UIBackgroundLoaderProgress::show()
{
    UIBackground::show();
    if(!isShown())
        return;
    const float width = viewportWidth(), height = viewportHeight();
    // At show the middle is one design unit wide, so the bar starts as its two caps.
    const BarLayout bar = layoutBar(width, height, 1.0f);
    mBegin = showBarPiece("LoaderScreenProgressBegin", bar.begin, mEndMaterialName, 1.0f, 0.0f);   // mirrored
    mMiddle = showBarPiece("LoaderScreenProgressMiddle", bar.middle, mMiddleMaterialName, 0.0f, 1.0f);
    mEnd = showBarPiece("LoaderScreenProgressEnd", bar.end, mEndMaterialName, 0.0f, 1.0f);

    const float sx = width / UIBase::DesignWidth, sy = height / UIBase::DesignHeight;
    mInfo = static_cast<Ogre::TextAreaOverlayElement*>(
        createTextArea("LoaderScreenProgressInfo", 0.0f, 0.0f, 320.0f * sx, (mTop + 20.0f) * sy));
    mInfo->setCaption("");
    UIBase::setUpText(mInfo, UIBase::charHeight(height, InfoTextSize), Ogre::TextAreaOverlayElement::Center);
    attach(mInfo);
    renderWindow();
}

void UIBackgroundLoaderProgress::setPercent(float fraction, const std::string& text)
{
    // Stored even while hidden; only a shown screen moves its elements.
    mPercent = fraction;
    if(!isShown())
        return;
    // Example: mLeft 100, mRight 500 and fraction 0.5 give a middle of 200 units. Only the
    // middle's width and the right cap's left change; the left cap stays where show put it.
    const BarLayout bar = layoutBar(viewportWidth(), viewportHeight(), (mRight - mLeft) * fraction);
    mMiddle->setWidth(bar.middle.z);
    mEnd->setLeft(bar.end.x);
    mInfo->setCaption(UIBase::toCaption(text));
    renderWindow();
}

void UIBackgroundLoaderProgress::hide()
{
    // Everything here hangs on mPanel, so it goes before the base hide destroys the panel. The
    // pointers are nulled so a repeated hide skips them.
    detachAndDestroy(mInfo);
    detachAndDestroy(mBegin);
    detachAndDestroy(mMiddle);
    detachAndDestroy(mEnd);
    mInfo = nullptr;
    mBegin = mMiddle = mEnd = nullptr;
    UIBackground::hide();
}

void UIBackgroundLoaderProgress::loadStrengthBadges(const PFLoader& archive)
{
    // Each call generates a texture name, then a material name, in that order.
    mEasyMaterialName = loadTextureAndCreateMaterial(archive, BarFolder, "easy-english.tga");
    mMediumMaterialName = loadTextureAndCreateMaterial(archive, BarFolder, "medium-english.tga");
    mHardMaterialName = loadTextureAndCreateMaterial(archive, BarFolder, "hard-english.tga");
    mInsaneMaterialName = loadTextureAndCreateMaterial(archive, BarFolder, "insane-english.tga");
}

const std::string& UIBackgroundLoaderProgress::getStrengthMaterial(int strength) const
{
    switch(strength)
    {
    case 1: return mMediumMaterialName;
    case 2: return mHardMaterialName;
    case 3: return mInsaneMaterialName;
    default: return mEasyMaterialName;
    }
}

Ogre::PanelOverlayElement* UIBackgroundLoaderProgress::showPicture(const std::string& name,
                                                                   const Ogre::Vector4& design,
                                                                   const std::string& material)
{
    // The result keeps the (left, top, right, bottom) form, hence width as z - x and height as w -
    // y.
    const Ogre::Vector4 pixels =
        UIBase::toPixels(UIBase::screenMatrix(viewportWidth(), viewportHeight()), design);
    auto* picture = static_cast<Ogre::PanelOverlayElement*>(
        createPanel(name, pixels.z - pixels.x, pixels.w - pixels.y, pixels.x, pixels.y, material));
    picture->setUV(0.0f, 0.0f, 1.0f, 1.0f);
    attach(picture);
    return picture;
}

std::optional<std::string> UIBackgroundLoaderProgress::bestTimeCaption(const STRHiscores& hiscores,
                                                                       STRKartwell& catalogue,
                                                                       const std::string& track)
{
    // Hiscore sections are named "<track> parameters".
    const std::string section = track + " parameters";
    const std::vector<std::string> lapTimes = hiscores.getArrayValue(section, "lap times");
    if(lapTimes.empty())
        return std::nullopt;
    float best = 0.0f;
    // Only the first entry is used, taken as the track's best.
    Conversions::JxFromString(lapTimes.front(), best);
    std::string name = firstOf(hiscores.getArrayValue(section, "names"));
    // A coefficient of "0" makes the stored name a character id, looked up for its display title;
    // any other value keeps the name as stored.
    if(firstOf(hiscores.getArrayValue(section, "4th dimension coefficient")) == "0")
        name = catalogue.getCharacterTitle(name);
    return name + " " + Tools::SecondsToString(best);
}

void UIBackgroundLoaderProgress::showTrackDetails(const std::string& track, bool strengthBadge,
                                                  const std::string& bestTimeName)
{
    // A track without a title material gets an empty material name and so a blank panel.
    const auto title = mTitleMaterials.find(track);
    mTitlePanel = showPicture("LoaderScreenProgressTrackTitle", TitleRect,
                              title == mTitleMaterials.end() ? std::string() : title->second);
    GameState& state = mContext.getGameState();
    // The badge follows the game state's mAIStrength through getStrengthMaterial.
    mStrengthPanel = strengthBadge ? showPicture("LoaderScreenProgressUIStrength", StrengthRect,
                                                 getStrengthMaterial(state.mAIStrength))
                                   : nullptr;

    const float width = viewportWidth(), height = viewportHeight();
    mBestTime = static_cast<Ogre::TextAreaOverlayElement*>(createTextArea(
        bestTimeName, 0.0f, 0.0f, 320.0f * width / UIBase::DesignWidth, 440.0f * height / UIBase::DesignHeight));
    // Without lap times the text stays uncaptioned and unstyled, but it is still attached, so
    // hideTrackDetails always has an element to destroy.
    if(const std::optional<std::string> caption =
           bestTimeCaption(state.getSTRHiscores(), state.getSTRKartwell(), track))
    {
        mBestTime->setCaption(UIBase::toCaption(*caption));
        UIBase::setUpText(mBestTime, UIBase::charHeight(height, BestTimeTextSize),
                          Ogre::TextAreaOverlayElement::Center);
    }
    attach(mBestTime);
    renderWindow();
}

void UIBackgroundLoaderProgress::hideTrackDetails()
{
    // Each pointer may be null, which detachAndDestroy skips.
    detachAndDestroy(mBestTime);
    detachAndDestroy(mTitlePanel);
    detachAndDestroy(mStrengthPanel);
    mBestTime = nullptr;
    mTitlePanel = mStrengthPanel = nullptr;
}
