// The multiplayer lobby mode: rooms, chat and the host's race settings, over the
// shared multiplayer controller. Entering a room starts the lobby through the
// controller while the mode loads (blocking until the server answers); when no
// room was entered the mode switcher goes back to the main menu's rooms screen,
// which shows getLobbyError. The room screen itself comes with the lobby client.
#pragma once

#include "app/MultiplayerSessionStartInfo.h"
#include "menus/BaseMenuMode.h"

#include <memory>
#include <string>

class MultiplayerController;

class MenuMultiMode : public BaseMenuMode
{
public:
    // Entered from the main menu: a new controller, and a lobby start with the
    // game state's server, port, nick and room (as host when its host flag is set).
    explicit MenuMultiMode(const ModeContext& context);
    // Back from a networked race: the race's controller and session; no lobby start.
    MenuMultiMode(const ModeContext& context, const std::shared_ptr<MultiplayerController>& controller,
                  const MultiplayerSessionStartInfo& info);
    ~MenuMultiMode() override;

    void frameStarted(const Ogre::FrameEvent&) override {}
    void keyUp(MyGUI::KeyCode, wchar_t) override {}
    void mousePressed(const Ogre::Vector2&) override {}
    void mouseReleased(const Ogre::Vector2&, OIS::MouseButtonID) override {}
    void mouseMoved(const Ogre::Vector2&) override {}

    // A lobby always answers as if a question were showing; its submenus are its own.
    bool isExitSubmenu() const override { return true; }
    void setSubmenu(const std::string&) override {}
    void setTopmostSubmenu() override {}
    void setDefaultBackground(bool) override {}
    void setPodiumSubmenu() override {}

    const std::shared_ptr<MultiplayerController>& getController() const { return mController; }
    const MultiplayerSessionStartInfo& getSessionStartInfo() const { return mSessionStartInfo; }
    // The lobby start's result, read by the mode switcher right after the mode is built.
    bool isEnterToRoom() const { return mIsEnterToRoom; }
    // Why no room was entered; empty when one was.
    const std::string& getLobbyError() const { return mLobbyError; }

protected:
    void doInitData(LoaderListener* listener) override;
    void doClearData() override {}

    std::shared_ptr<MultiplayerController> mController;
    MultiplayerSessionStartInfo mSessionStartInfo;
    bool mNewLobby;
    bool mIsEnterToRoom = true;
    std::string mLobbyError;
};
