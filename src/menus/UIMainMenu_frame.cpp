// The main menu's work per frame: the starting grid's countdown to the race,
// the edit boxes' carets, and the videos with the texts they end on.
#include "menus/UIMainMenu.h"

#include "state/GameState.h"

#include <OgrePanelOverlayElement.h>

unsigned int UIMainMenu::countdownSeconds(unsigned int ms)
{
    // 5, 4, 3, 2, 1 for a second each, then 0 in the frame that starts the race.
    const unsigned int last = GridMilliseconds + 999;
    return ms >= last ? 0 : (last - ms) / 1000;
}

std::string UIMainMenu::trophyAwardText(unsigned int trophy) const
{
    GameState& gameState = mModeContext.getGameState();
    if(trophy <= 7)
        return Championship::getAwardString(int(trophy), gameState, 0, 0);
    if(trophy <= 14)
        return Championship::getAwardString(8, gameState, trophy - 8, 0);
    if(trophy <= 21)
        return Championship::getAwardString(9, gameState, trophy - 15, 0);
    if(trophy <= 29)
        return Championship::getAwardString(10, gameState, 0, trophy - 22);
    if(trophy == 30)
        return Championship::getAwardString(11, gameState, 0, 0);
    return std::string();
}

void UIMainMenu::frameStarted(const Ogre::FrameEvent& event)
{
    if(mSubmenuState == RaceGrid && mTimerLabel)
    {
        const unsigned int ms = mGridTimer.getMilliseconds();
        mTimerLabel->setCaption(std::to_string(countdownSeconds(ms)));
        if(ms >= GridMilliseconds)
            startRace();
    }

    for(UIEditBox* box : {&mNameEditBox, &mServerEditBox, &mUserEditBox, &mRoomEditBox})
        box->frameStarted(event);

    // A video plays to its end, then its text shows once; Space hides the text and replays.
    UILabel* endText = nullptr;
    const char* endBackground = nullptr;
    switch(mSubmenuState)
    {
    case TrophyVideo: endText = mTrophyAwardLabel; break;
    case OptionCredits:
        endText = mCreditsText;
        endBackground = "Test/MainBackgroundPB";
        break;
    case OptionAbout:
        endText = mAboutText;
        endBackground = "Test/MainBackgroundInitGamma";
        break;
    default: return;
    }
    if(!mVideoPlayer.isFinished())
    {
        mVideoPlayer.frameStarted(event);
        return;
    }
    if(!endText || endText->isVisible())
        return;
    if(mSubmenuState == TrophyVideo && endText->mTextArea)
        endText->mTextArea->setCaption(toCaption(trophyAwardText(mTrophyIndex)));
    endText->show();
    if(endBackground && mMainBackground)
        mMainBackground->setMaterialName(endBackground);
}
