// The main menu's screens: switchState hides what any screen shows and builds
// the one asked for from every layer's parts.
#include "menus/UIMainMenu.h"

#include "menus/MenuMode.h"
#include "rules/finishBoardElement.h"
#include "state/GameState.h"
#include "vehicles/KWPlayerCar.h"

#include <OgreLogManager.h>
#include <OgrePanelOverlayElement.h>

#include <algorithm>

namespace
{
    // The folder and texture name handed to the video player for every screen video.
    const char* const VideoFolder = "data/gameshell";
    const char* const VideoTextureName = "VideoTexture";
}

// An index of TrophyCount or more plays a fixed file instead of a trophy's video.
std::string UIMainMenu::trophyVideoFile(unsigned int trophy)
{
    return trophy < TrophyCount ? trophyVideo(trophy) : "apple.avi";
}

// Hides what any screen may have shown, so switchState builds each screen from nothing.
void UIMainMenu::hideAll()
{
    hideAllBackgrounds();
    hideAllLabels();
    for(UIEditBox* box : {&mNameEditBox, &mServerEditBox, &mUserEditBox, &mRoomEditBox})
        box->hide();
    mRoomsTable.hide();
    mRoomInfoTable.hide();
    mScrollUpButton.hide();
    mScrollDownButton.hide();
    if(mMessageText)
        mMessageText->hide();
}

void UIMainMenu::switchState(const SinglePlayerMenuStates& requested)
{
    // A copy: the screens below switch again themselves, and the argument may be mSubmenuState.
    const SinglePlayerMenuStates state = requested;
    hideAll();
    // A capture left pending would bind the next key typed anywhere.
    if(state != OptionInput)
        cancelKeyCapture();
    // A message belongs to its screen; the room actions come back to the rooms screen.
    const bool roomAction = state == MultiCreateRoom || state == MultiJoinRoom;
    // The message is kept when the same screen is asked for again or a room action runs, so it can
    // be shown once more below.
    if(state != mSubmenuState && !roomAction && !(state == MultiIP && mSubmenuState == MultiIP))
        mMessage.clear();
    // The room browser's two values only run an action; every other screen stops the grid.
    if(state != MultiCreateRoom && state != MultiJoinRoom && state != RaceGrid)
        mGridShown = false;

    GameState& gameState = mModeContext.getGameState();
    // Set when createRoom or joinRoom returns false. enterLobby has then already switched to
    // MultiIP, so mSubmenuState stays MultiIP instead of becoming the action's value.
    bool backToRooms = false;
    auto hideControls = [this] {
        for(unsigned int i = 0; i < ControlCount; ++i)
            setControlShow(i, false);
    };
    auto background = [this](const char* material) {
        if(mMainBackground)
            mMainBackground->setMaterialName(material);
    };
    auto modeBackground = [this] {
        mBackgroundA->show();
        mBackgroundB->show();
    };

    switch(state)
    {
    case ModeSingleMulti:
        mGameMode = MenuSinglePlayer;
        showModeSingleMulti();
        modeBackground();
        setWindowTitle("Game Mode");
        break;
    // The user box is refilled with the player's name each time the rooms screen opens.
    case MultiIP:
        mRoomsTable.show(RoomRows);
        mScrollUpButton.show();
        mScrollDownButton.show();
        mRoomInfoTable.show(RoomInfoRows);
        showMultiIPLabels();
        mUserEditBox.setText(toCaption(gameState.mPlayerName));
        mServerEditBox.show();
        mUserEditBox.show();
        mRoomEditBox.show();
        setWindowTitle("Rooms");
        break;
    // A room action that comes back to the rooms screen leaves that screen recorded.
    case MultiCreateRoom: backToRooms = !createRoom(); break;
    case MultiJoinRoom: backToRooms = !joinRoom(); break;
    case ModeSingleType:
        mModeSinglePlayer->show();
        showModeSingleType();
        modeBackground();
        setWindowTitle("Game Mode");
        break;
    case ModeDifficulty:
        mModeSinglePlayer->show();
        showModeDifficulty();
        modeBackground();
        setWindowTitle("Game Mode");
        break;
    case SelectTrack:
        mBackgroundTrack->show();
        showTrackLabels();
        setCurrentTrackLogo();
        setCurrentTrackBestTime();
        setCurrentTrackDescription();
        setWindowTitle("Select Track");
        break;
    case SelectCar:
        mBackgroundCar->show();
        mBackgroundCarS->show();
        showCarLabels();
        setCurrentCarLogo();
        setWindowTitle("Select Car");
        break;
    case SelectCharacter:
        showBackgroundCharacter();
        showCharacterLabels();
        setCurrentBioDescription();
        setWindowTitle("Select Character");
        break;
    case OptionGraphics:
        setDefaultBackground(false);
        showOptionLabels();
        showOptionGraphicsLabels();
        setWindowTitle("Options: Graphics");
        break;
    // The options tab set the title just before.
    case OptionInput:
        showOptionLabels();
        showOptionInputLabels();
        break;
    case OptionSound:
        showOptionLabels();
        showOptionSoundLabels();
        break;
    case OptionRace:
        showOptionLabels();
        showOptionRaceLabels();
        break;
    case OptionHiscore:
        showOptionLabels();
        showOptionHiscoreLabels();
        break;
    case OptionChangeName:
        background("Test/NameBackground");
        hideControls();
        mNameEditBox.setText(toCaption(gameState.mPlayerName));
        // The box takes focus at once, so keys go to it without a click.
        mNameEditBox.mFocused = true;
        mNameEditBox.show();
        setWindowTitle("");
        break;
    case OptionTrophies:
        background("Test/TrophiesBackground");
        showBackgroundFruis(gameState.mPlayerData);
        hideControls();
        mWindowTitleTrophies->show();
        setWindowTitle("");
        break;
    // The three video screens differ only in file. UIMainMenu::frameStarted shows their end text
    // when the video finishes.
    case OptionCredits:
    case OptionAbout:
    case TrophyVideo:
        background(VideoMaterial);
        hideControls();
        playScreenVideo(state == OptionCredits ? "tarnwick.avi"
                        : state == OptionAbout ? "intro.avi"
                                               : trophyVideoFile(mTrophyIndex));
        setWindowTitle("");
        break;
    case RaceGrid: showRaceGrid(); break;
    case Podium:
    {
        // Used when no finish board exists, so the podium shows empty places.
        static const std::vector<finishBoardElement> noBoard;
        const auto& last = mModeContext.getFinishBoard();
        const std::vector<finishBoardElement>& board = last ? *last : noBoard;
        for(Ogre::PanelOverlayElement* place : mBackgroundPodium)
            place->show();
        showBackgroundCharacterSmallPodium(board);
        showPodiumLabels(board);
        setWindowTitle("Podium");
        break;
    }
    case Leaderboard:
        showLeaderboardLabels(gameState.mChampionship.getLeaderboard());
        setWindowTitle("Leaderboard");
        break;
    case ChampionshipResults:
        showChampionshipResults();
        setWindowTitle("");
        break;
    case ExitConfirm:
        mBackgroundExitSign->show();
        showExitLabels(mExitQuestionText);
        setWindowTitle("");
        break;
    default: break;   // no such screen: everything stays hidden
    }
    // For the example above, state is MultiCreateRoom while mSubmenuState is MultiIP, so the
    // message is not shown twice.
    if(!backToRooms)
        mSubmenuState = state;
    if(!mMessage.empty() && state == mSubmenuState)
        showMessage(mMessage);
    // Which screen the player is on, for whoever reads the log after a report.
    Ogre::LogManager::getSingleton().logMessage(
        "[UIMainMenu::switchState]: screen " + std::to_string(int(state)) + " \"" +
        (mWindowTitle ? std::string(mWindowTitle->getCaption().asUTF8()) : std::string()) + "\"");
}

// Plays at the effects volume.
void UIMainMenu::playScreenVideo(const std::string& file)
{
    const GameState& gameState = mModeContext.getGameState();
    mVideoPlayer.init(gameState.getPFLoaderGameshell(), VideoFolder, file, VideoTextureName);
    mVideoPlayer.start(gameState.getFXVolume());
}

// The first call shows the grid and resets the countdown. A second call while the grid is up
// starts the race at once. mGridShown is cleared by switchState for any other screen.
void UIMainMenu::showRaceGrid()
{
    if(mGridShown)
    {
        // "Race" again, or the character chosen twice: no more waiting.
        mGridShown = false;
        startRace();
        return;
    }
    mGridShown = true;
    if(mMenuMode)
        mMenuMode->recalculateCharacterNames({mModeContext.getGameState().getPlayerCar().getCharacterName()});
    showBackgroundCharacterSmall();
    showRaceGridCharactersLabels();
    mGridTimer.reset();
    setWindowTitle(mGameMode == MenuChampionship ? "Starting Grid Championship" : "Starting Grid");
    mTimerLabel->show();
}

// When the car is missing from the list, std::find returns end, so the index equals the list's
// size.
unsigned int UIMainMenu::playerCarIndex() const
{
    const std::vector<std::string> cars =
        mModeContext.getGameState().getSTRKartwell().getArrayValue("", "available cars");
    // Not in the list: an index the award texts name no car by.
    return unsigned(std::find(cars.begin(), cars.end(), playerBaseCar()) - cars.begin());
}

// Each pending award gives one sentence. Awards 4 to 7 use their own text; 8 to 14 use text 8; 15
// to 21 use text 9; 22 to 29 use text 10 with award minus 22; 30 uses text 11. A first award of 3
// or less also adds its unlocked line. For example, awards {2, 9, 23} write award 2, its unlocked
// line, text 8, then text 10 with 1.
void UIMainMenu::showChampionshipResults()
{
    if(mMainBackground)
        mMainBackground->setMaterialName("Test/EndChampionshipBackground");
    for(unsigned int i = 0; i < ControlCount; ++i)
        setControlShow(i, false);

    GameState& gameState = mModeContext.getGameState();
    const std::vector<uint32_t> awards = gameState.mChampionship.mPendingAwards;
    const unsigned int car = playerCarIndex();
    unsigned int line = 0;
    // More sentences than lines: the first twelve.
    auto write = [this, &line](const std::string& text) {
        // Lines past RowCount are still counted but not written.
        if(line < RowCount)
            mChampionshipResults[line]->setCaption(toCaption(text));
        ++line;
    };
    if(!awards.empty() && awards.front() <= 3)
    {
        write(Championship::getAwardString(int(awards.front()), gameState, car, 0));
        write(Championship::getUnlockedString(int(awards.front())));
    }
    for(uint32_t award : awards)
    {
        if(award >= 4 && award <= 7)
            write(Championship::getAwardString(int(award), gameState, car, 0));
        else if(award >= 8 && award <= 14)
            write(Championship::getAwardString(8, gameState, car, 0));
        else if(award >= 15 && award <= 21)
            write(Championship::getAwardString(9, gameState, car, 0));
        else if(award >= 22 && award <= 29)
            write(Championship::getAwardString(10, gameState, car, award - 22));
        else if(award == 30)
            write(Championship::getAwardString(11, gameState, car, 0));
    }
    showChampionshipResultsLabels();
}
