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
    // The exit question and both answers are created in this group, so showExitLabels reveals all
    // three with one mLabels.show call.
    const char* const ExitGroup = "mGameExit";
}

void UIMainMenuLabels::createLabelsOptionsMain(const Ogre::Matrix4& screen)
{
    const auto left = Ogre::TextAreaOverlayElement::Left;
    const Ogre::ColourValue& white = Ogre::ColourValue::White;
    // The inactive grey marks the multiplayer field captions, which are plain text rather than
    // choices.
    const Ogre::ColourValue& grey = UILabel::mInactiveLabel;
    mWindowTitle = createCaption(screen, "MainWindowTitle", 320, 10, TitleSize, "Game Mode", white, left, false);
    mWindowTitleTrophies =
        createCaption(screen, "MainWindowTitleTrophies", 430, 10, TitleSize, "Trophies", white, left, false);
    // The two mode choices stand 35 apart at x 324; showModeSingleMulti reveals them and nothing
    // here hides them.
    mModeSinglePlayer = createMenuLabel(screen, "", 324, 100, TitleSize, "Single Player", false);
    mModeMultiPlayer = createMenuLabel(screen, "", 324, 135, TitleSize, "Multi Player", false);
    // The multiplayer captions run down x 24 at y 200, 260 and 310, with the room actions on the
    // bottom line at y 350.
    mMultiServerCaption = createCaption(screen, "MainWindowMultiIP", 24, 200, MultiSize, "Server IP:", grey, left, true);
    mMultiGetRooms = createMenuLabel(screen, "", 324, 350, MultiSize, "Get List of Rooms", false);
    mMultiUserNameCaption =
        createCaption(screen, "MainWindowMultiUserName", 24, 260, MultiSize, "User Name:", grey, left, true);
    mMultiRoomNameCaption =
        createCaption(screen, "MainWindowMultiRoomName", 24, 310, MultiSize, "New Room Name:", grey, left, true);
    mMultiCreateRoom = createMenuLabel(screen, "", 24, 350, MultiSize, "Create Room", false);
    mMultiJoinRoom = createMenuLabel(screen, "", 460, 350, MultiSize, "Join Room", false);
}

void UIMainMenuLabels::createLabelsOptionsOther(const Ogre::Matrix4& screen)
{
    const Ogre::ColourValue& white = Ogre::ColourValue::White;
    const auto left = Ogre::TextAreaOverlayElement::Left;
    const auto centre = Ogre::TextAreaOverlayElement::Center;
    // The version text is right-aligned at x 630, so a longer version grows leftward from that
    // edge.
    mVersionLabel = createCaption(screen, "MainWindowOptionVersionLabel", 630, 360, SmallSize,
                                  mModeContext.getGameState().mVersion, white, Ogre::TextAreaOverlayElement::Right,
                                  true);
    // The countdown caption starts at "5".
    mTimerLabel = createCaption(screen, "MainWindowTimer", 310, 361, SmallSize, "5", white, left, true);
    mTrophyAwardLabel = createMenuLabel(screen, "", 320, 20, TrophySize, "", true, centre);

    mExitQuestion = createMenuLabel(screen, ExitGroup, 320, 198, ExitSize, "Exit the game?", true, centre);
    // Set after creation, the inactive grey overrides whatever colour createMenuLabel gave the
    // question.
    mExitQuestion->mTextArea->setColour(UILabel::mInactiveLabel);
    mExitYes = createMenuLabel(screen, ExitGroup, 270, 252, ExitSize, "YES", false);
    mExitNo = createMenuLabel(screen, ExitGroup, 334, 252, ExitSize, "NO", false);

    // Two rows of six places: odd places above, even ones below and 40 to the right.
    const float raise = charHeight(viewportHeight(screen), 11.0f);
    for(unsigned int i = 0; i < RowCount; ++i)
    {
        // Worked: i = 2 gives (101, 59), i = 3 gives (141, 209), and the last place, i = 11, lands
        // at (541, 209).
        const float x = i % 2 == 0 ? 100.0f * float(i / 2) + 1.0f : 100.0f * float((i - 1) / 2) + 41.0f;
        const float y = i % 2 == 0 ? 59.0f : 209.0f;
        mGridNames[i] = createCaption(screen, "MainWindowStartingGrid_" + std::to_string(i), x, y, SmallSize,
                                      std::to_string(i + 1), white, left, true);
        // All twelve are lifted by the same raise, computed once before the loop for size 11 on
        // this viewport.
        mGridNames[i]->setTop(mGridNames[i]->getTop() - raise);
    }
    // Lines start empty, centred on x 320 and 20 apart from y 40, so the last one sits at 260.
    for(unsigned int i = 0; i < RowCount; ++i)
        mChampionshipResults[i] = createCaption(screen, "MainWindowChampionshipResults" + std::to_string(i), 320,
                                                40.0f + 20.0f * float(i), SmallSize, "", white, centre, true);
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

void UIMainMenuLabels::showMultiIPLabels()
{
    // Join Room is left out; showMultiJoin and hideMultiJoin control it on their own.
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
    // The question's caption is replaced on every call, then the whole group shows, YES and NO
    // included.
    mExitQuestion->mTextArea->setCaption(toCaption(question));
    mLabels.show(ExitGroup);
}

void UIMainMenuLabels::showRaceGridCharactersLabels()
{
    // The player plus the computer cars, capped at RowCount: 3 computer cars show places 0 to 3.
    // Places beyond are not hidden here.
    const unsigned int places = std::min(mModeContext.getGameState().getAICountInRace() + 1, RowCount);
    for(unsigned int i = 0; i < places; ++i)
        mGridNames[i]->show();
}

void UIMainMenuLabels::showPodiumLabels(const std::vector<finishBoardElement>&)
{
}

void UIMainMenuLabels::showLeaderboardLabels(const std::vector<finishBoardElement>&)
{
}

void UIMainMenuLabels::showChampionshipResultsLabels()
{
    // Shows all RowCount lines, empty captions included.
    for(Ogre::TextAreaOverlayElement* line : mChampionshipResults)
        line->show();
}
