/*
 * Builds the main menu screen and routes the player's input through it. load reads the overlay
 * viewport size and loads the shared textures and materials. It then lays out the edit boxes, room
 * tables, scroll buttons and red message line on mMainBackground, with positions mapped through
 * screenMatrix. Keys and clicks go first to the UIMainMenuLabels base, then to the widgets here.
 * mSubmenuState then decides what Enter, Space or a click does. Panel clicks change the screen or
 * start a race through the GameModeSwitcher. destroy stops the video and releases every widget
 * that load created.
 */
#include "menus/UIMainMenu.h"

#include "app/BaseApp.h"
#include "app/GameModeSwitcher.h"
#include "app/LoaderListener.h"
#include "net/MultiplayerRoomInfo.h"
#include "state/GameState.h"
#include "vehicles/KWPlayerCar.h"

#include <OgreLogManager.h>
#include <OgreOverlayManager.h>
#include <OgrePanelOverlayElement.h>
#include <OgreRenderWindow.h>

namespace
{
    // The name, user and room boxes accept up to 20 characters. The server box accepts up to 256.
    constexpr unsigned int NameLength = 20;
    constexpr unsigned int ServerLength = 256;
    // These sizes are handed to the widgets' init and to charHeight, which scales them with the
    // viewport.
    constexpr float NameTextSize = 106.0f;
    constexpr float BoxTextSize = 36.0f;
    constexpr float MessageSize = 26.0f;
    const char* const DefaultRoomName = "Kartwell!";

    // The viewport as a number without a fraction.
    std::string whole(float value)
    {
        // The cast drops the fraction, so 1279.9 is logged as "1279".
        return std::to_string(static_cast<long long>(value));
    }
}

// The server box shows this host when the game state has no server name.
const char* const UIMainMenu::DefaultLobbyHost = "127.0.0.1";

// The constructor only stores its arguments. mRoomInfo starts as a default MultiplayerRoomInfo
// until setRoomInfo replaces it.
UIMainMenu::UIMainMenu(const ModeContext& context, GameMode mode, MenuMode* menuMode, SinglePlayerMenuStates state,
                       const UIElementMetrics* metrics, MillisecondClock* clock)
    : UIMainMenuLabels(context, mode, metrics), mGridTimer(clock), mMenuMode(menuMode), mSubmenuState(state),
      mNameEditBox(NameLength, metrics, clock), mServerEditBox(ServerLength, metrics, clock),
      mUserEditBox(NameLength, metrics, clock), mRoomEditBox(NameLength, metrics, clock), mRoomsTable(metrics),
      mScrollUpButton(metrics), mScrollDownButton(metrics), mRoomInfoTable(metrics),
      mRoomInfo(std::make_shared<MultiplayerRoomInfo>())
{
}

UIMainMenu::~UIMainMenu() = default;

void UIMainMenu::load(CustomTrayManager* trayManager, const GameState& gameState, LoaderListener* listener)
{
    // The overlays' viewport as the last frame drawn left it; before any frame, the window.
    const Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    // Before the first frame these read zero.
    float width = float(overlays.getViewportWidth()), height = float(overlays.getViewportHeight());
    // The fallback applies only when a render window exists. Otherwise the zero or negative size
    // goes on to the second load unchanged.
    if((width <= 0.0f || height <= 0.0f) && mModeContext.getRenderWindow())
    {
        width = float(mModeContext.getRenderWindow()->getWidth());
        height = float(mModeContext.getRenderWindow()->getHeight());
    }
    load(trayManager, gameState, listener, width, height);
}

void UIMainMenu::load(CustomTrayManager* trayManager, const GameState& gameState, LoaderListener* listener,
                      float width, float height)
{
    // All the Vector4 layouts below are in menu coordinates that this matrix maps to the viewport,
    // so it is computed once per load.
    const Ogre::Matrix4 matrix = screenMatrix(width, height);
    const PFLoader& gameshell = gameState.getPFLoaderGameshell();
    // Textures must come before materials, because createMenuMaterial drops any texture that
    // textureExists cannot find.
    loadCommonTextures(gameshell);
    createBackgroundTextures(gameshell, listener);
    // The progress report is sent only when a listener was given.
    if(listener)
        listener->loadState(1.0f, "all loaded");
    Ogre::LogManager::getSingleton().logMessage("[UIMainMenu::load]: viewport [" + whole(width) + "x" +
                                                whole(height) + "]");

    // Every widget below is attached to mMainBackground, which is passed on only after
    // createBackgroundUI has run.
    createCommonMaterials();
    createBackgroundMaterials();
    createBackgroundUI(matrix, trayManager);
    createLabels(matrix);
    createControls(matrix, mMainBackground);

    mNameEditBox.setBackgroundMaterial("Test/CustomBackgroundBlackTransparent");
    mNameEditBox.mKeyFilter = UIEditBox::FilterName;
    mNameEditBox.init(matrix, mMainBackground, Ogre::Vector4(205, 193, 260, 50), NameTextSize, false);
    mNameEditBox.setText(toCaption(gameState.mPlayerName));

    // The server box must be initialised before the user and room boxes, because they reuse its
    // material name.
    mServerEditBox.loadBackground("OriginalEditBox");
    mServerEditBox.init(matrix, mMainBackground, Ogre::Vector4(20, 215, 170, 18), BoxTextSize, false);
    mServerEditBox.mKeyFilter = UIEditBox::FilterDigits;
    mServerEditBox.setText(toCaption(gameState.mServerName.empty() ? DefaultLobbyHost : gameState.mServerName));

    // The lobby's nick and room name are names too.
    mUserEditBox.setBackgroundMaterial(mServerEditBox.getMaterialName());
    mUserEditBox.mKeyFilter = UIEditBox::FilterName;
    mUserEditBox.init(matrix, mMainBackground, Ogre::Vector4(20, 270, 170, 18), BoxTextSize, false);
    mUserEditBox.setText(toCaption(gameState.mPlayerName));

    mRoomEditBox.setBackgroundMaterial(mServerEditBox.getMaterialName());
    mRoomEditBox.mKeyFilter = UIEditBox::FilterName;
    mRoomEditBox.init(matrix, mMainBackground, Ogre::Vector4(20, 320, 170, 18), BoxTextSize, false);
    mRoomEditBox.setText(DefaultRoomName);

    // Only the rooms table reports clicks to this menu, through onTableReleased. The room info
    // table gets no listener.
    mRoomsTable.loadBackground(true);
    mRoomsTable.init(matrix, mMainBackground, Ogre::Vector4(330, 73, 310, 22), BoxTextSize);
    mRoomsTable.mListener = this;
    mRoomInfoTable.loadBackground(false);
    mRoomInfoTable.init(matrix, mMainBackground, Ogre::Vector4(24, 58, 250, 22), BoxTextSize);

    mScrollUpButton.loadBackground("OriginalButtonSBUp");
    // Both scroll buttons sit at x 600, at the top (y 50) and the bottom (y 340) of the rooms
    // table.
    mScrollUpButton.init(matrix, mMainBackground, Ogre::Vector4(600, 50, 12, 12), true);
    mScrollUpButton.mListener = this;
    mScrollDownButton.loadBackground("OriginalButtonSBDown");
    mScrollDownButton.init(matrix, mMainBackground, Ogre::Vector4(600, 340, 12, 12), true);
    mScrollDownButton.mListener = this;

    // The message line is centred at menu point (320, 372), and its height scales with the
    // viewport height.
    const Ogre::Vector4 at = toPixels(matrix, Ogre::Vector4(320, 372, 0, 0));
    mMessageText = static_cast<Ogre::TextAreaOverlayElement*>(createTextArea("MainWindowMessage", 0, 0, at.x, at.y));
    setUpText(mMessageText, charHeight(height, MessageSize), Ogre::TextAreaOverlayElement::Center);
    mMessageText->setColour(Ogre::ColourValue::Red);
    mMainBackground->addChild(mMessageText);

    // The track and car are selected before switchState so that the first screen built already
    // shows them.
    UIMainMenuBackground::selectTrack(gameState.getTrackNameAsOriginal());
    UIMainMenuBackground::selectCar(playerBaseCar());
    switchState(mSubmenuState);
    // A championship keeps its mode, tracks, car and options to its end.
    if(mGameMode == MenuChampionship)
    {
        // Controls 0 to 3 are disabled for a championship. setTopmostSubmenu enables the same four
        // again.
        for(unsigned int i = 0; i < 4; ++i)
            setControlActive(i, false);
    }
}

void UIMainMenu::destroy(CustomTrayManager* trayManager)
{
    // The video is stopped before its screen's elements are destroyed.
    mVideoPlayer.stop();
    UIMainMenuLabels::destroy(trayManager);
    for(UIEditBox* box : {&mNameEditBox, &mServerEditBox, &mUserEditBox, &mRoomEditBox})
        box->destroy(trayManager);
    mRoomsTable.destroy(trayManager);
    mRoomInfoTable.destroy(trayManager);
    mScrollUpButton.destroy(trayManager);
    mScrollDownButton.destroy(trayManager);
    // After this, setMessage only stores its text and showMessage returns, until the next load.
    mMessageText = nullptr;
}

void UIMainMenu::keyUp(MyGUI::KeyCode key, wchar_t text)
{
    UIMainMenuLabels::keyUp(key, text);
    for(UIEditBox* box : {&mNameEditBox, &mServerEditBox, &mUserEditBox, &mRoomEditBox})
        box->keyUp(key, text);

    // Editing a field the room browser marked red makes it neutral again.
    if(mServerEditBox.mFocused)
    {
        mServerEditBox.setColor(Ogre::ColourValue::White);
        mMultiServerCaption->setColour(UILabel::mInactiveLabel);
    }
    if(mUserEditBox.mFocused)
        mMultiUserNameCaption->setColour(UILabel::mInactiveLabel);
    if(mRoomEditBox.mFocused)
        mMultiRoomNameCaption->setColour(UILabel::mInactiveLabel);

    const bool enter = key == MyGUI::KeyCode::Return;
    const bool space = key == MyGUI::KeyCode::Space;
    // The volume is read on each key so that a restarted video follows the current FX setting.
    const float volume = mModeContext.getGameState().getFXVolume();
    switch(mSubmenuState)
    {
    case OptionChangeName:
        if(enter)
            onNameChange();
        break;
    // On the trophy video, Enter leaves to the trophies. Space hides the award sentence and plays
    // the video again from the start.
    case TrophyVideo:
        if(enter)
            leaveVideoScreen();
        else if(space)
        {
            mTrophyAwardLabel->hide();
            mVideoPlayer.restart(volume);
        }
        break;
    case OptionCredits:
    // On the credits or about screen, Space puts the video back on the background and hides both
    // texts before replaying.
    case OptionAbout:
        if(enter)
            leaveVideoScreen();
        else if(space)
        {
            mMainBackground->setMaterialName("Test/VideoTexture");
            mCreditsText->hide();
            mAboutText->hide();
            mVideoPlayer.restart(volume);
        }
        break;
    default: break;
    }
}

void UIMainMenu::mousePressed(const Ogre::Vector2& position)
{
    UIMainMenuLabels::mousePressed(position);
    // A press moves the keyboard to the box under the mouse.
    for(UIEditBox* box : {&mNameEditBox, &mServerEditBox, &mUserEditBox, &mRoomEditBox})
        box->mouseReleased(position);
    mRoomsTable.mousePressed(position);
    mScrollUpButton.mousePressed(position);
    mScrollDownButton.mousePressed(position);
}

void UIMainMenu::mouseReleased(const Ogre::Vector2& position, OIS::MouseButtonID button)
{
    // The screen is recorded before the base class handles the click, so a click that changes the
    // screen can be told apart.
    const SinglePlayerMenuStates before = mSubmenuState;
    UIMainMenuLabels::mouseReleased(position, button);
    mRoomsTable.mouseReleased(position);
    mScrollUpButton.mouseReleased(position);
    mScrollDownButton.mouseReleased(position);

    // A click anywhere ends a video screen, unless the click itself changed the screen.
    if(before == mSubmenuState)
        leaveVideoScreen();
}

void UIMainMenu::leaveVideoScreen()
{
    // Every screen other than the three video screens is left unchanged, so callers need not check
    // the state first.
    if(mSubmenuState != TrophyVideo && mSubmenuState != OptionCredits && mSubmenuState != OptionAbout)
        return;
    mVideoPlayer.stop();
    // A trophy video returns to the trophies, and the credits or about screens return to the
    // graphics options.
    switchState(mSubmenuState == TrophyVideo ? OptionTrophies : OptionGraphics);
}

void UIMainMenu::mouseMoved(const Ogre::Vector2& position)
{
    UIMainMenuLabels::mouseMoved(position);
    mRoomsTable.mouseMoved(position);
    mScrollUpButton.mouseMoved(position);
    mScrollDownButton.mouseMoved(position);
}

void UIMainMenu::panelHit(Ogre::PanelOverlayElement* panel)
{
    if(!panel)
        return;
    // The ifs are independent, but a panel has only one name, so at most one branch acts.
    const std::string& name = panel->getName();
    if(name == "Mode")
    {
        switchState(ModeSingleMulti);
        selectMode();
    }
    if(name == "Track")
        switchState(SelectTrack);
    if(name == "Car")
        switchState(SelectCar);
    if(name == "Option")
        switchState(OptionGraphics);
    if(name == "Race")
    {
        GameState& state = mModeContext.getGameState();
        const GameModeSwitcher* switcher = mModeContext.getGameModeSwitcher();
        Championship& championship = state.mChampionship;
        // A time trial starts its race at once with no AI. A championship race press either begins
        // the championship or steps through the standings and grid. Any other mode goes to the
        // grid.
        if(mGameMode == MenuTimeTrial)
        {
            state.setAICountInRace(0);
            startRace();
        }
        else if(mGameMode == MenuChampionship && (!switcher || switcher->getMode() != MenuChampionship))
        {
            // A championship begins here.
            state.setAICountInRace(state.getAICount());
            championship.init();
            switchState(RaceGrid);
        }
        else if(mGameMode == MenuChampionship)
        {
            // Between two races: the standings first, then the next grid.
            if(mSubmenuState == Leaderboard)
            {
                if(championship.mIsFinished)
                {
                    mModeContext.getGameModeSwitcher()->switchMode(MenuSinglePlayer);
                    setTopmostSubmenu();
                }
                else
                    switchState(RaceGrid);
            }
            else if(championship.mIsStandingsShown)
                switchState(RaceGrid);
            else
            {
                // The first press after a race shows the standings once. The flag sends the next
                // press to the grid.
                championship.mIsStandingsShown = true;
                switchState(Leaderboard);
            }
        }
        else
        {
            // The AI count is used only on tracks that allow AI. On other tracks the race has no
            // AI.
            state.setAICountInRace(state.isAITrack() ? state.getAICount() : 0);
            switchState(RaceGrid);
        }
    }
    if(name == "Exit")
    {
        // The shell asks the exit or retire question, or closes it.
        if(BaseApp* app = mModeContext.getBaseApp())
            app->setShutdown(true);
    }
}

void UIMainMenu::playVideo(unsigned int trophy)
{
    // The index is stored before switchState so that the TrophyVideo screen can pick the right
    // video.
    mTrophyIndex = trophy;
    switchState(TrophyVideo);
}

void UIMainMenu::startRace()
{
    GameModeSwitcher* switcher = mModeContext.getGameModeSwitcher();
    // Without a switcher the press does nothing.
    if(!switcher)
        return;
    switch(mGameMode)
    {
    // Each menu mode maps to its race mode, and any mode other than championship or time trial
    // starts a single race.
    case MenuChampionship: switcher->switchMode(RaceChampionship); break;
    case MenuTimeTrial: switcher->switchMode(RaceTimeTrial); break;
    default: switcher->switchMode(RaceSingle); break;
    }
}

void UIMainMenu::setSubmenu(const std::string& question)
{
    // The question is stored first because the ExitConfirm screen shows it.
    mExitQuestionText = question;
    switchState(ExitConfirm);
}

void UIMainMenu::setTopmostSubmenu()
{
    // The menu resets to single player and enables again the four controls that a championship
    // load disabled.
    mGameMode = MenuSinglePlayer;
    for(unsigned int i = 0; i < 4; ++i)
        setControlActive(i, true);
    switchState(ModeSingleMulti);
    selectMode();
    UIMainMenuBackground::selectTrack(mModeContext.getGameState().getTrackNameAsOriginal());
}

void UIMainMenu::setPodiumSubmenu()
{
    switchState(Podium);
}

void UIMainMenu::setDefaultBackground(bool toOptions)
{
    mVideoPlayer.stop();
    // Before load, mMainBackground is null, so only the video stop and the control visibility take
    // effect.
    if(mMainBackground)
        mMainBackground->setMaterialName("Test/MainBackground");
    for(unsigned int i = 0; i < ControlCount; ++i)
        setControlShow(i, true);
    if(toOptions)
        switchState(OptionGraphics);
}

void UIMainMenu::onButtonOver(UIButton* button)
{
    UIMainMenuLabels::onButtonOver(button);
}

void UIMainMenu::setMessage(const std::string& message)
{
    // The message is kept even when it cannot be shown yet. An empty message leaves any line
    // already on screen as it is.
    mMessage = message;
    if(mMessageText && !mMessage.empty())
        showMessage(mMessage);
}

void UIMainMenu::showMessage(const std::string& text)
{
    // The text element is null before load and after destroy.
    if(!mMessageText)
        return;
    mMessageText->setCaption(toCaption(text));
    mMessageText->show();
}
