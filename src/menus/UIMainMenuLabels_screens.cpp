// The labels of the screens, made once and shown screen by screen. Here so far:
// the window titles, the mode choice, the rooms screen, the exit question, the
// grid numbers and countdown, the trophy caption, the championship result lines,
// the credits and story texts (empty) and the version text. The operations of
// the screens whose labels are still to come (types and strengths, the track,
// car and character lists, the options, the hiscores, podium, results and
// standings) show nothing yet.
#include "menus/UIMainMenuLabels.h"

#include "rules/finishBoardElement.h"
#include "state/GameState.h"

#include <OgreTextAreaOverlayElement.h>

#include <algorithm>

namespace
{
    constexpr float TitleSize = 46.0f;
    constexpr float MultiSize = 26.0f;
    constexpr float ExitSize = 46.0f;
    constexpr float SmallSize = 26.0f;
    constexpr float TrophySize = 30.0f;
    const char* const ExitGroup = "mGameExit";
}

void UIMainMenuLabels::createLabelsOptionsMain(const Ogre::Matrix4& screen)
{
    const auto left = Ogre::TextAreaOverlayElement::Left;
    const Ogre::ColourValue& white = Ogre::ColourValue::White;
    const Ogre::ColourValue& grey = UILabel::mInactiveLabel;
    mWindowTitle = createCaption(screen, "MainWindowTitle", 320, 10, TitleSize, "Game Mode", white, left, false);
    mWindowTitleTrophies =
        createCaption(screen, "MainWindowTitleTrophies", 430, 10, TitleSize, "Trophies", white, left, false);
    mModeSinglePlayer = createMenuLabel(screen, "", 324, 100, TitleSize, "Single Player", false);
    mModeMultiPlayer = createMenuLabel(screen, "", 324, 135, TitleSize, "Multi Player", false);
    mMultiServerCaption = createCaption(screen, "MainWindowMultiIP", 24, 200, MultiSize, "Server IP:", grey, left, true);
    mMultiGetRooms = createMenuLabel(screen, "", 324, 350, MultiSize, "Get List of Rooms", false);
    mMultiUserNameCaption =
        createCaption(screen, "MainWindowMultiUserName", 24, 260, MultiSize, "User Name:", grey, left, true);
    mMultiRoomNameCaption =
        createCaption(screen, "MainWindowMultiRoomName", 24, 310, MultiSize, "New Room Name:", grey, left, true);
    mMultiCreateRoom = createMenuLabel(screen, "", 24, 350, MultiSize, "Create Room", false);
    mMultiJoinRoom = createMenuLabel(screen, "", 460, 350, MultiSize, "Join Room", false);
}

void UIMainMenuLabels::createLabelsOptionsGraphics(const Ogre::Matrix4&)
{
}

void UIMainMenuLabels::createLabelsOptionsInput(const Ogre::Matrix4&)
{
}

void UIMainMenuLabels::createLabelsOptionsSound(const Ogre::Matrix4&)
{
}

void UIMainMenuLabels::createLabelsOptionsRace(const Ogre::Matrix4&)
{
}

void UIMainMenuLabels::createLabelsOptionsHiscores(const Ogre::Matrix4&)
{
}

void UIMainMenuLabels::createLabelsOptionsCreditsAbout(const Ogre::Matrix4& screen)
{
    mCreditsText = createMenuLabel(screen, "", 10, 10, SmallSize, "", true);
    mAboutText = createMenuLabel(screen, "", 10, 10, SmallSize, "", true);
}

void UIMainMenuLabels::showModeSingleMulti()
{
    mModeSinglePlayer->show();
    mModeMultiPlayer->show();
}

void UIMainMenuLabels::showModeSingleType()
{
}

void UIMainMenuLabels::showModeDifficulty()
{
}

void UIMainMenuLabels::showTrackLabels()
{
}

void UIMainMenuLabels::setCurrentTrackBestTime()
{
}

void UIMainMenuLabels::setCurrentTrackDescription()
{
}

void UIMainMenuLabels::setTrackBestTime(unsigned int)
{
}

void UIMainMenuLabels::setTrackDescription(unsigned int)
{
}

void UIMainMenuLabels::showCarLabels()
{
}

void UIMainMenuLabels::showCharacterLabels()
{
}

void UIMainMenuLabels::setCurrentBioDescription()
{
}

void UIMainMenuLabels::setBioDescription(unsigned int)
{
}

void UIMainMenuLabels::showOptionLabels()
{
}

void UIMainMenuLabels::showOptionGraphicsLabels()
{
}

void UIMainMenuLabels::showOptionInputLabels()
{
}

void UIMainMenuLabels::showOptionSoundLabels()
{
}

void UIMainMenuLabels::showOptionRaceLabels()
{
}

void UIMainMenuLabels::showOptionHiscoreLabels()
{
}

void UIMainMenuLabels::onButtonReleased(UIButton*)
{
}

void UIMainMenuLabels::showMultiIPLabels()
{
    mMultiServerCaption->show();
    mMultiGetRooms->show();
    mMultiUserNameCaption->show();
    mMultiRoomNameCaption->show();
    mMultiCreateRoom->show();
}

void UIMainMenuLabels::showMultiJoin()
{
    mMultiJoinRoom->show();
}

void UIMainMenuLabels::hideMultiJoin()
{
    mMultiJoinRoom->hide();
}

void UIMainMenuLabels::showExitLabels(const std::string& question)
{
    mExitQuestion->mTextArea->setCaption(toCaption(question));
    mLabels.show(ExitGroup);
}
