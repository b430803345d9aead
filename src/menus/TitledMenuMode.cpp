/*
 * Shows a UIMenuTitleScreen for a menu mode: loading and clearing the mode loads and destroys the
 * screen, the mouse goes to it, and keys are ignored. mQuestion holds the exit question; while it
 * is not empty it is the title and isExitSubmenu is true, and setTopmostSubmenu clears it back to
 * the subclass's title.
 */
#include "menus/TitledMenuMode.h"

#include "menus/UIMenuTitleScreen.h"

TitledMenuMode::TitledMenuMode(const ModeContext& context, bool refresh, GameMode screenMode)
    : BaseMenuMode(context, refresh), mScreen(std::make_shared<UIMenuTitleScreen>(context, screenMode))
{
}

TitledMenuMode::~TitledMenuMode() = default;

void TitledMenuMode::doInitData(LoaderListener* listener)
{
    mScreen->load(mModeContext.getTrayManager(), mModeContext.getGameState(), listener);
    // A question set before loading stays the title when the screen is loaded again.
    showTitle(mQuestion.empty() ? getScreenTitle() : mQuestion);
}

void TitledMenuMode::doClearData()
{
    mScreen->destroy(mModeContext.getTrayManager());
}

void TitledMenuMode::showTitle(const std::string& title)
{
    mScreen->setTitle(title);
}

void TitledMenuMode::frameStarted(const Ogre::FrameEvent& event)
{
    mScreen->frameStarted(event);
}

void TitledMenuMode::keyUp(MyGUI::KeyCode, wchar_t)
{
}

void TitledMenuMode::mousePressed(const Ogre::Vector2& position)
{
    mScreen->mousePressed(position);
}

void TitledMenuMode::mouseReleased(const Ogre::Vector2& position, OIS::MouseButtonID button)
{
    mScreen->mouseReleased(position, button);
}

void TitledMenuMode::mouseMoved(const Ogre::Vector2& position)
{
    mScreen->mouseMoved(position);
}

bool TitledMenuMode::isExitSubmenu() const
{
    return !mQuestion.empty();
}

void TitledMenuMode::setSubmenu(const std::string& question)
{
    // An empty question shows an empty title and also ends the exit question.
    mQuestion = question;
    showTitle(question);
}

void TitledMenuMode::setTopmostSubmenu()
{
    mQuestion.clear();
    showTitle(getScreenTitle());
}

void TitledMenuMode::setDefaultBackground(bool)
{
}

void TitledMenuMode::setPodiumSubmenu()
{
}
