// The multiplayer lobby mode: rooms, chat and the host's race settings, over the
// shared multiplayer controller. Until the lobby client exists it enters no room,
// and the mode switcher falls back to the main menu's server screen.
#pragma once

#include "app/MultiplayerSessionStartInfo.h"
#include "menus/TitledMenuMode.h"

#include <memory>

class MultiplayerController;

class MenuMultiMode : public TitledMenuMode
{
public:
    // Entered from the main menu: a new controller.
    explicit MenuMultiMode(const ModeContext& context);
    // Back from a networked race: the race's controller and session.
    MenuMultiMode(const ModeContext& context, const std::shared_ptr<MultiplayerController>& controller,
                  const MultiplayerSessionStartInfo& info);
    ~MenuMultiMode() override;

    void initData(LoaderListener* listener) override;
    // No room's race to set up yet.
    void setPodiumSubmenu() override {}

    // A lobby always answers as if a question were showing; its submenus are its own.
    bool isExitSubmenu() const override { return true; }
    void setSubmenu(const std::string&) override {}
    void setTopmostSubmenu() override {}
    void setDefaultBackground(bool) override {}

    const std::shared_ptr<MultiplayerController>& getController() const { return mController; }
    const MultiplayerSessionStartInfo& getSessionStartInfo() const { return mSessionStartInfo; }
    bool isEnterToRoom() const { return mIsEnterToRoom; }

protected:
    std::string getScreenTitle() const override { return "Kartwell Vavura - lobby"; }

    std::shared_ptr<MultiplayerController> mController;
    MultiplayerSessionStartInfo mSessionStartInfo;
    bool mIsEnterToRoom = false;
};
