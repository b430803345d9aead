// The multiplayer lobby mode: rooms, chat and the host's race settings, over the
// shared multiplayer controller. Entering a room starts the lobby through the
// controller while the mode loads (blocking until the server answers); when no
// room was entered the mode switcher goes back to the main menu's rooms screen,
// which shows getLobbyError. Its screen is one UIMainMenuMulti, whose messages
// go out through this mode (the screen's link) to the controller.
#pragma once

#include "app/MultiplayerSessionStartInfo.h"
#include "menus/BaseMenuMode.h"
#include "menus/LobbyRoom.h"

#include <memory>
#include <string>

class MultiplayerController;
class UIMainMenuMulti;

class MenuMultiMode : public BaseMenuMode, public LobbyRoom::Link
{
public:
    // Entered from the main menu: a new controller, and a lobby start with the
    // game state's server, port, nick and room (as host when its host flag is set).
    explicit MenuMultiMode(const ModeContext& context);
    // Back from a networked race: the race's controller and session; no lobby start.
    MenuMultiMode(const ModeContext& context, const std::shared_ptr<MultiplayerController>& controller,
                  const MultiplayerSessionStartInfo& info);
    ~MenuMultiMode() override;

    void frameStarted(const Ogre::FrameEvent& event) override;
    void keyUp(MyGUI::KeyCode key, wchar_t text) override;
    void mousePressed(const Ogre::Vector2& position) override;
    void mouseReleased(const Ogre::Vector2& position, OIS::MouseButtonID button) override;
    void mouseMoved(const Ogre::Vector2& position) override;

    // A lobby always answers as if a question were showing; its submenus are its own.
    bool isExitSubmenu() const override { return true; }
    void setSubmenu(const std::string&) override {}
    void setTopmostSubmenu() override {}
    void setDefaultBackground(bool) override {}
    void setPodiumSubmenu() override {}

    // The room screen's messages, to the whole room through the controller.
    bool say(const LobbyRoom::Message& message) override;
    void reserve(unsigned int computerCars) override;
    // The host's "Race": the session starts with the room's players and the race chosen.
    virtual void startSession();

    const std::shared_ptr<MultiplayerController>& getController() const { return mController; }
    const std::shared_ptr<UIMainMenuMulti>& getScreen() const { return mMultiMenu; }
    const MultiplayerSessionStartInfo& getSessionStartInfo() const { return mSessionStartInfo; }
    // The lobby start's result, read by the mode switcher right after the mode is built.
    bool isEnterToRoom() const { return mIsEnterToRoom; }
    // Why no room was entered; empty when one was.
    const std::string& getLobbyError() const { return mLobbyError; }

protected:
    void doInitData(LoaderListener* listener) override;
    void doClearData() override;

    std::shared_ptr<MultiplayerController> mController;
    std::shared_ptr<UIMainMenuMulti> mMultiMenu;
    MultiplayerSessionStartInfo mSessionStartInfo;
    bool mNewLobby;
    bool mIsEnterToRoom = true;
    std::string mLobbyError;
};
