// A menu mode whose screen is the menu background with a title line that names
// the menu (UIMenuTitleScreen): what the main menu and the lobby show until
// their own screens exist. Keys do nothing here; the mouse goes to the screen;
// an exit question replaces the title until the menu goes back to its top.
#pragma once

#include "app/GameMode.h"
#include "menus/BaseMenuMode.h"

#include <memory>
#include <string>

class UIMenuTitleScreen;

class TitledMenuMode : public BaseMenuMode
{
public:
    TitledMenuMode(const ModeContext& context, bool refresh, GameMode screenMode);
    ~TitledMenuMode() override;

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

    const std::shared_ptr<UIMenuTitleScreen>& getScreen() const { return mScreen; }

protected:
    void doInitData(LoaderListener* listener) override;
    void doClearData() override;

    // The title line of the screen.
    virtual std::string getScreenTitle() const = 0;
    void showTitle(const std::string& title);

    std::string mQuestion;
    std::shared_ptr<UIMenuTitleScreen> mScreen;
};
