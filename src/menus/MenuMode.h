// The mode of the single-player main menu: the menu the game starts in, the
// menu between and after races, the championship and the time-trial menu. Its
// screen is one UIMainMenu, built in initData; the mode decides nothing itself
// and hands every frame, key, mouse event and submenu request of the shell to
// the screen. The mode switcher holds at most one.
#pragma once

#include "app/GameMode.h"
#include "app/SinglePlayerMenuStates.h"
#include "menus/BaseMenuMode.h"

#include <memory>
#include <string>

class UIMainMenu;

class MenuMode : public BaseMenuMode
{
public:
    // mode: the menu's kind (single race, championship, time trial); state: the screen it opens on.
    MenuMode(const ModeContext& context, GameMode mode, SinglePlayerMenuStates state);
    ~MenuMode() override;

    void frameStarted(const Ogre::FrameEvent& event) override;
    void keyUp(MyGUI::KeyCode key, wchar_t text) override;
    void mousePressed(const Ogre::Vector2& position) override;
    void mouseReleased(const Ogre::Vector2& position, OIS::MouseButtonID button) override;
    void mouseMoved(const Ogre::Vector2& position) override;
    bool isExitSubmenu() const override;
    void setSubmenu(const std::string& question) override;
    void setTopmostSubmenu() override;
    void setDefaultBackground(bool toOptions) override;
    void setPodiumSubmenu() override;

    // Virtual, as the mode switcher calls them: the shell sits below the menus
    // and reaches them through the table, never by linking them.
    // The screen shown now.
    virtual SinglePlayerMenuStates getSubmenuState() const;
    // A line on the screen shown now, such as why a lobby or a race did not start.
    virtual void setMessage(const std::string& message);

    const std::shared_ptr<UIMainMenu>& getScreen() const { return mMainMenu; }

protected:
    void doInitData(LoaderListener* listener) override;
    void doClearData() override;

    std::shared_ptr<UIMainMenu> mMainMenu;
};
