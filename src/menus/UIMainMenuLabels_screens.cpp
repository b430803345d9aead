// The labels of the screens, made once and shown screen by screen. Here so far:
// the exit question, the grid numbers and countdown, the trophy caption, the
// championship result lines, the credits and story texts (empty) and the
// version text (the mode and list screens are in _modes.cpp and _lists.cpp).
// The operations of the screens whose labels are still to come (the options,
// the hiscores, podium, results and standings) show nothing yet.
#include "menus/UIMainMenuLabels.h"

#include "rules/finishBoardElement.h"
#include "state/GameState.h"

#include <OgreTextAreaOverlayElement.h>

#include <algorithm>

namespace
{
    constexpr float ExitSize = 46.0f;
    constexpr float SmallSize = 26.0f;
    constexpr float TrophySize = 30.0f;
    const char* const ExitGroup = "mGameExit";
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

}
