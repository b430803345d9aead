// The networked race mode: every client simulates its own car and shows the
// others from their car states. Shares the multiplayer controller with the lobby.
#pragma once

#include "app/MultiplayerSessionStartInfo.h"
#include "net/MultiplayerControllerEvents.h"
#include "platform/KeyCode.h"
#include "race/BaseRaceMode.h"

#include <memory>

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

    const std::shared_ptr<MultiplayerController>& getController() const { return mController; }
    const MultiplayerSessionStartInfo& getSessionStartInfo() const { return mSessionStartInfo; }

private:
    std::shared_ptr<MultiplayerController> mController;
    MultiplayerSessionStartInfo mSessionStartInfo;
    bool mIsChatShown = false;
};
