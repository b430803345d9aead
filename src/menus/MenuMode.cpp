#include "menus/MenuMode.h"

#include "menus/UIMainMenu.h"

MenuMode::MenuMode(const ModeContext& context, GameMode mode, SinglePlayerMenuStates state)
    : BaseMenuMode(context, true), mMainMenu(std::make_shared<UIMainMenu>(context, mode, this, state))
{
}

MenuMode::~MenuMode()
{
    mMainMenu.reset();
}

void MenuMode::doInitData(LoaderListener* listener)
{
    mMainMenu->load(mModeContext.getTrayManager(), mModeContext.getGameState(), listener);
}

void MenuMode::doClearData()
{
    mMainMenu->destroy(mModeContext.getTrayManager());
}

void MenuMode::frameStarted(const Ogre::FrameEvent& event)
{
    mMainMenu->frameStarted(event);
}

void MenuMode::keyUp(MyGUI::KeyCode key, wchar_t text)
{
    mMainMenu->keyUp(key, text);
}

void MenuMode::mousePressed(const Ogre::Vector2& position)
{
    mMainMenu->mousePressed(position);
}

void MenuMode::mouseReleased(const Ogre::Vector2& position, OIS::MouseButtonID button)
{
    mMainMenu->mouseReleased(position, button);
}

void MenuMode::mouseMoved(const Ogre::Vector2& position)
{
    mMainMenu->mouseMoved(position);
}

bool MenuMode::isExitSubmenu() const
{
    return mMainMenu->isExitSubmenu();
}

void MenuMode::setSubmenu(const std::string& question)
{
    mMainMenu->setSubmenu(question);
}

void MenuMode::setTopmostSubmenu()
{
    mMainMenu->setTopmostSubmenu();
}

void MenuMode::setDefaultBackground(bool toOptions)
{
    mMainMenu->setDefaultBackground(toOptions);
}

void MenuMode::setPodiumSubmenu()
{
    mMainMenu->setPodiumSubmenu();
}

SinglePlayerMenuStates MenuMode::getSubmenuState() const
{
    return mMainMenu->getSubmenuState();
}

void MenuMode::setMessage(const std::string& message)
{
    mMainMenu->setMessage(message);
}
