// The networked race mode: every client simulates its own car and shows the
// others from their car states. Shares the multiplayer controller with the lobby.
#pragma once

#include "app/MultiplayerSessionStartInfo.h"
#include "net/MultiplayerControllerEvents.h"
#include "platform/KeyCode.h"
#include "race/BaseRaceMode.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class MultiplayerController;

class MultiPlayerMode : public BaseRaceMode, public MultiplayerControllerEvents
{
public:
    MultiPlayerMode(const ModeContext& context, const std::shared_ptr<MultiplayerController>& controller);
    ~MultiPlayerMode() override;

    // Virtual, as the mode switcher calls them: the shell sits below the network
    // code and reaches it through the table, never by linking it.
    // Takes over the session's players, cars and race settings.
    virtual void prepareDataForSession(const MultiplayerSessionStartInfo& info);

    // The race chat line.
    virtual void keyUp(MyGUI::KeyCode key, wchar_t text);
    virtual void tabPressed();

    // The controller's events; the race does not act on them yet.
    void onRoomEnter(const std::string&, const std::string&, const std::vector<std::string>&) override {}
    void onPlayerEjected(const std::string&) override {}
    void onPlayerJoined(const std::string&) override {}
    void onPlayerLeft(const std::string&) override {}
    void onNewHost(const std::string&) override {}
    void onReconfigure(const std::string&) override {}
    void onReconfigureFailed(const std::string&) override {}
    void onRoomClosed(const std::string&) override {}
    void onLobbyMessage(const std::string&, const MultiplayerLobbyData&) override {}
    void onPlayerAddedToSession(const std::string&) override {}
    void onPlayerQuitSession(const std::string&, bool) override {}
    void onSessionReadyToStart() override {}
    void onSessionNotReadyToStart() override {}
    void onSessionStart(const MultiplayerSessionStartInfo&) override {}
    void onSessionUpdate(const std::map<std::string, MultiplayerSessionData>&,
                         const std::vector<MultiplayerSessionData>&, bool) override {}
    void onError(const std::string&) override {}

    const std::shared_ptr<MultiplayerController>& getController() const { return mController; }
    const MultiplayerSessionStartInfo& getSessionStartInfo() const { return mSessionStartInfo; }

private:
    std::shared_ptr<MultiplayerController> mController;
    MultiplayerSessionStartInfo mSessionStartInfo;
    bool mIsChatShown = false;
};
