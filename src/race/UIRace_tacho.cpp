// The tachometer needle and the steering pointer are built elsewhere; these are their hooks.
#include "race/UIRace.h"

void UIRace::initTachoNeedleAndPointer(Ogre::SceneManager*, const GameState&)
{
}

void UIRace::setVisibleTachoNeedleAndPointer(bool)
{
}
