// The multiplayer lobby mode: the room's players, chat and the host's race
// settings on one UIMainMenuMulti, over the multiplayer controller it shares
// with the networked race. Entering a room starts the lobby while the mode
// loads (blocking until the server answers, or gives up); the mode then polls
// the controller once a frame (each poll sleeps 10 ms), turns its events into
// changes of the screen and lines of Ogre.log, sends what the screen says, and
// leaves for the rooms screen with the reason when the room is lost (ejected,
// closed, or the lobby server gone). After a networked race the switcher builds
// it again on the same controller, with the room as it now stands.
#pragma once

#include "app/MultiplayerSessionStartInfo.h"
#include "menus/BaseMenuMode.h"
#include "menus/LobbyRoom.h"
#include "net/MultiplayerControllerEvents.h"

#include <memory>
#include <string>

class MultiplayerController;
class MultiplayerControllerMaster;
class UIElementMetrics;
class UIMainMenuMulti;

class MenuMultiMode : public BaseMenuMode, public MultiplayerControllerEvents, public LobbyRoom::Link
{
public:
    // The room screen's messages go out this many times at most until one is taken.
    static constexpr unsigned int SendTries = 10;

    // Entered from the main menu: a new controller (the host's when the game
    // state's host flag is set), and a lobby start with the game state's
    // server, port, nick and room while the mode loads. metrics: the screen's
    // (null: the engine's; tests measure without a window).
    explicit MenuMultiMode(const ModeContext& context, const UIElementMetrics* metrics = nullptr);
    // Back from a networked race: the race's controller, still in its room, and
    // the session's start data (each player's character); no lobby start.
    MenuMultiMode(const ModeContext& context, const std::shared_ptr<MultiplayerController>& controller,
                  const MultiplayerSessionStartInfo& info, const UIElementMetrics* metrics = nullptr);
    ~MenuMultiMode() override;

    // Polls the controller, then leaves a room that is lost.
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

    // The controller's events (MenuMultiMode_events.cpp).
    void onRoomEnter(const std::string& roomName, const std::string& playerName,
                     const std::vector<std::string>& otherPlayers) override;
    void onPlayerEjected(const std::string& name) override;
    void onPlayerJoined(const std::string& name) override;
    void onPlayerLeft(const std::string& name) override;
    void onNewHost(const std::string& name) override;
    void onReconfigure(const std::string& name) override;
    void onReconfigureFailed(const std::string& name) override;
    void onRoomClosed(const std::string& name) override;
    void onLobbyMessage(const std::string& sender, const MultiplayerLobbyData& data) override;
    // The lobby leaves the session's traffic to the race.
    void onPlayerAddedToSession(const std::string&) override {}
    void onPlayerQuitSession(const std::string&, bool) override {}
    void onSessionUpdate(const std::map<std::string, MultiplayerSessionData>&,
                         const std::vector<MultiplayerSessionData>&, bool) override {}
    // Only the host's "Race" follows these.
    void onSessionReadyToStart() override;
    void onSessionNotReadyToStart() override;
    // Keeps the start data (a guest also takes the host's race) and asks for the networked race.
    void onSessionStart(const MultiplayerSessionStartInfo& info) override;
    void onError(const std::string& text) override;

    // The room screen's messages, to the whole room (the sender too) through the controller.
    bool say(const LobbyRoom::Message& message) override;
    // The host's room keeps this many of its places for computer drivers.
    void reserve(unsigned int computerCars) override;
    // The host's "Race": the computer cars get characters no player drives, and
    // the session starts with the race the room chose.
    virtual void startSession();

    const std::shared_ptr<MultiplayerController>& getController() const { return mController; }
    const std::shared_ptr<UIMainMenuMulti>& getScreen() const { return mMultiMenu; }
    const MultiplayerSessionStartInfo& getSessionStartInfo() const { return mStartInfo; }
    // The lobby start's result, read by the mode switcher right after the mode is built.
    bool isLobbyStarted() const { return mLobbyStarted; }
    // Why no room was entered, or why the room was lost; empty otherwise.
    const std::string& getLobbyError() const { return mLobbyError; }

protected:
    void doInitData(LoaderListener* listener) override;
    void doClearData() override;
    // The lobby's ping, offered to the screen every frame.
    void customFrameRenderingQueued() override;

    // Connects and creates or joins the room of the game state; false with mLobbyError set.
    bool startLobby();
    // Why the room is lost, or empty while the controller is still in it.
    std::string lostRoom() const;
    // The host's controller; null on a guest.
    MultiplayerControllerMaster* master() const;
    // A line of the room's events for Ogre.log.
    void event(const std::string& text);
    // An event line that another player's lobby Message brings: such lines come
    // as fast as it sends (one a key typed), so the log keeps at most one of
    // each topic a second from each sender, the last one of a burst included.
    void peerEvent(const std::string& sender, const char* topic, const std::string& text);

    std::shared_ptr<MultiplayerController> mController;
    std::shared_ptr<UIMainMenuMulti> mMultiMenu;
    MultiplayerSessionStartInfo mStartInfo;
    bool mNewLobby;
    bool mLobbyStarted = true;
    std::string mLobbyError;
    bool mRoomClosed = false;   // the host closed the room: the server puts its guests out
    bool mLeaving = false;      // the room is lost and the rooms screen asked for
    bool mStartPossible = false;   // the host's controller last said the race may start
};
