/*
 * Builds, loads text for, tears down and hides the main menu's text layer. createLabels runs the
 * per-screen builders in a fixed order and, when the game state reports a patch, fills the track
 * and biography text maps from patch files through getTextFileContent. createMenuLabel and
 * createCaption place elements by design coordinates on the main background, and clickable labels
 * report back to this layer. destroy ends any key capture, then destroys the background's elements
 * and each widget through the tray manager, and forgetElements nulls every cached pointer so that
 * none refers to a destroyed element.
 */
#include "menus/UIMainMenuLabels.h"

#include "state/FileView.h"
#include "state/GameState.h"

#include <OgreOverlayManager.h>
#include <OgrePanelOverlayElement.h>

UIMainMenuLabels::UIMainMenuLabels(const ModeContext& context, GameMode mode, const UIElementMetrics* metrics)
    : UIMainMenuBackground(context, mode, metrics), mButtons(&mMetrics), mButtonTicks(&mMetrics), mLabels(&mMetrics)
{
}

UIMainMenuLabels::~UIMainMenuLabels() = default;

// Widgets join their managers in creation order, and that order is the order in which mouse input
// visits them, so reordering these calls changes which widget sees an event first.
void UIMainMenuLabels::createLabels(const Ogre::Matrix4& screen)
{
    createLabelsOptionsMain(screen);
    createLabelsOptionsGraphics(screen);
    createLabelsOptionsInput(screen);
    createLabelsOptionsSound(screen);
    createLabelsOptionsRace(screen);
    createLabelsOptionsHiscores(screen);
    createLabelsOptionsCreditsAbout(screen);
    createLabelsOptionsOther(screen);
    // Without a patch the description maps stay as they were.
    if(mModeContext.getGameState().mPatchFound)
        loadDescriptions();
}

void UIMainMenuLabels::loadDescriptions()
{
    // Clearing first lets a repeated call rebuild the maps without keeping texts of ids that are
    // no longer listed.
    mTrackDescriptions.clear();
    mBioDescriptions.clear();
    STRKartwell& catalogue = mModeContext.getGameState().getSTRKartwell();
    for(const std::string& track : catalogue.getArrayValue("", "available tracks"))
    {
        // An absent or empty file gives an empty string, so that track gets no entry at all.
        // emplace keeps the first text when an id is listed twice.
        const std::string text = getTextFileContent("data/tracks/" + catalogue.getBaseDir(track), "english.blah");
        if(!text.empty())
            mTrackDescriptions.emplace(track, text);
    }
    for(const std::string& character : catalogue.getArrayValue("", "available characters"))
    {
        // Characters without a biography folder are skipped, and so are characters whose file is
        // empty.
        const std::string folder = catalogue.getCharacterFolderForBio(character);
        if(folder.empty())
            continue;
        const std::string text = getTextFileContent("data/gameshell/bios/" + folder, "english.blah");
        if(!text.empty())
            mBioDescriptions.emplace(character, text);
    }
}

std::string UIMainMenuLabels::getTextFileContent(const std::string& folder, const std::string& fileName) const
{
    const FileView file(mModeContext.getGameState().getPFLoaderPatch(), folder, fileName);
    // An absent file and an empty one both give an empty string, so callers cannot tell the two
    // apart.
    return file.isOpen() ? file.bytes() : std::string();
}

UILabel* UIMainMenuLabels::createMenuLabel(const Ogre::Matrix4& screen, const std::string& group, float x, float y,
                                           float size, const std::string& caption, bool fixed,
                                           Ogre::TextAreaOverlayElement::Alignment alignment)
{
    // Converts the design point to pixels. The text height comes from the viewport height and the
    // size k, so it scales with the window.
    const Ogre::Vector4 at = toPixels(screen, Ogre::Vector4(x, y, 0.0f, 0.0f));
    const float height = charHeight(viewportHeight(screen), size);
    UILabel* label = mLabels.add(group);
    // The label starts with zero width and height at the pixel point. The caption and character
    // height set below give it its extent.
    label->init(0.0f, 0.0f, at.x, at.y);
    if(fixed)
        label->setFixed(true);
    Ogre::TextAreaOverlayElement* text = label->mTextArea;
    text->setCaption(toCaption(caption));
    text->setCharHeight(height);
    text->setSpaceWidth(SpaceWidth);
    text->setHeight(height);
    text->setAlignment(alignment);
    // Only clickable labels get the inactive grey and this layer as listener. Fixed labels keep
    // their default colour and report nothing.
    if(!fixed)
    {
        text->setColour(UILabel::mInactiveLabel);
        label->mListener = this;
    }
    // Without a main background the text is created but not attached to any parent.
    if(mMainBackground)
        mMainBackground->addChild(text);
    return label;
}

Ogre::TextAreaOverlayElement* UIMainMenuLabels::createCaption(const Ogre::Matrix4& screen, const std::string& name,
                                                              float x, float y, float size, const std::string& caption,
                                                              const Ogre::ColourValue& colour,
                                                              Ogre::TextAreaOverlayElement::Alignment alignment,
                                                              bool fitHeight)
{
    // Forwards to the base with the main background as parent.
    return UIBaseMenu::createCaption(screen, mMainBackground, name, x, y, size, caption, colour, alignment, fitHeight);
}

void UIMainMenuLabels::destroy(CustomTrayManager* trayManager)
{
    // A pending capture would keep a label of the old screen.
    mIsWaitingForKey = false;
    mWaitingKeyLabel = nullptr;
    // The background layer's elements go first, then each button, tick box and label through the
    // tray manager.
    UIMainMenuBackground::destroy(trayManager);
    mButtons.forEach([trayManager](UIButton& button) { button.destroy(trayManager); });
    mButtonTicks.forEach([trayManager](UIButtonTick& tick) { tick.destroy(trayManager); });
    mLabels.forEach([trayManager](UILabel& label) { label.destroy(trayManager); });
    // Runs after the widgets are destroyed, so that later show, hide or caption calls find null
    // instead of dangling pointers.
    forgetElements();
}

void UIMainMenuLabels::forgetElements()
{
    mButtons.clear();
    mButtonTicks.clear();
    mLabels.clear();
    for(std::vector<UILabel*>* list : {&mTrackLabels, &mCarLabels, &mCharacterLabels, &mOptionLabels,
                                       &mKeyBindingLabels})
        list->clear();

    // Chained assignments null every cached element. Any new cached pointer must be added here
    // too.
    mWindowTitle = mWindowTitleTrophies = mVersionLabel = mTimerLabel = nullptr;
    mMultiServerCaption = mMultiUserNameCaption = mMultiRoomNameCaption = nullptr;
    mModeSinglePlayer = mModeMultiPlayer = mModeSingleRace = mModeChampionship = mModeTimeTrial = nullptr;
    mDifficultyNovice = mDifficultyAdvanced = mDifficultyExpert = mDifficultyInsane = nullptr;
    mTrackDescription = mTrackBestTime = mTrackViewBy = mTrackViewSwitch = nullptr;
    mBioDescription = mBioViewBy = mBioViewSwitch = nullptr;
    mGraphicsResolution = mGraphicsApply = mInputTypeValue = mInputResetDefaults = nullptr;
    mSoundFXValue = mMusicValue = mOpponentsValue = mTransmissionValue = mSpeedDisplayValue = mGammaValue = nullptr;
    mHiscoreTrackTitle = mHiscoreReplayStat = mHiscoreHotTime = nullptr;
    mExitQuestion = mExitYes = mExitNo = mTrophyAwardLabel = mCreditsText = mAboutText = nullptr;
    mMultiGetRooms = mMultiCreateRoom = mMultiJoinRoom = nullptr;
    mInputTypeLeft = mInputTypeRight = mSoundFXDown = mSoundFXUp = mMusicDown = mMusicUp = nullptr;
    mGammaDown = mGammaUp = mOpponentsDown = mOpponentsUp = mHiscoreTrackLeft = mHiscoreTrackRight = nullptr;
    mShadowsTick = mVSyncTick = mFullscreenTick = mMirrorTick = mGhostTick = nullptr;
    mSpecularPlayerTick = mAttenuationPlayerTick = mSpecularAITick = nullptr;
    mHiscoreReplayIcon = nullptr;
    // Array slots are nulled, not removed, so their fixed sizes such as RowCount stay.
    mHiscoreNames.fill(nullptr);
    mHiscoreTimes.fill(nullptr);
    mHiscoreIcons.fill(nullptr);
    mGridNames.fill(nullptr);
    mPodiumNames.fill(nullptr);
    mResultsTitles.fill(nullptr);
    mLeaderboardTitles.fill(nullptr);
    for(auto& column : mResultsTable)
        column.fill(nullptr);
    for(auto& column : mLeaderboardTable)
        column.fill(nullptr);
    mChampionshipResults.fill(nullptr);
}

void UIMainMenuLabels::setWindowTitle(const std::string& title)
{
    // Does nothing before createLabels or after destroy, when the title is null.
    if(mWindowTitle)
        mWindowTitle->setCaption(toCaption(title));
}

void UIMainMenuLabels::hideAllLabels()
{
    // Not every element need exist, so each pointer is checked before it is hidden.
    auto hide = [](Ogre::OverlayElement* element) {
        if(element)
            element->hide();
    };
    // The casts give the braced list one common element type. The window title is left out on
    // purpose.
    for(Ogre::OverlayElement* element : {static_cast<Ogre::OverlayElement*>(mWindowTitleTrophies),
                                         static_cast<Ogre::OverlayElement*>(mMultiServerCaption),
                                         static_cast<Ogre::OverlayElement*>(mMultiUserNameCaption),
                                         static_cast<Ogre::OverlayElement*>(mMultiRoomNameCaption),
                                         static_cast<Ogre::OverlayElement*>(mHiscoreReplayIcon),
                                         static_cast<Ogre::OverlayElement*>(mVersionLabel),
                                         static_cast<Ogre::OverlayElement*>(mTimerLabel)})
        hide(element);
    for(Ogre::OverlayElement* element : mGridNames)
        hide(element);
    for(Ogre::OverlayElement* element : mPodiumNames)
        hide(element);
    for(Ogre::OverlayElement* element : mResultsTitles)
        hide(element);
    for(Ogre::OverlayElement* element : mLeaderboardTitles)
        hide(element);
    for(Ogre::OverlayElement* element : mChampionshipResults)
        hide(element);
    // One pass per row covers the hiscore icons and every column of both tables, all RowCount
    // long.
    for(unsigned int row = 0; row < RowCount; ++row)
    {
        hide(mHiscoreIcons[row]);
        for(const auto& column : mResultsTable)
            hide(column[row]);
        for(const auto& column : mLeaderboardTable)
            hide(column[row]);
    }
    // Buttons, tick boxes and labels are hidden through their managers.
    mButtons.forEach([](UIButton& button) { button.hide(); });
    mButtonTicks.forEach([](UIButtonTick& tick) { tick.hide(); });
    mLabels.forEach([](UILabel& label) { label.hide(); });
}
