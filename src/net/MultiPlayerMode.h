// The networked race mode: every client simulates its own car (the host also
// its computer cars) and moves every other car from the car states the session
// brings, corrected over one send interval or put in place when far off; it
// hands its own states to the shared multiplayer controller each physics step,
// repeats weapons and nitro, holds the start until the session's start delay,
// and decides the finish for itself once its player and every remote human
// still in the session have finished. It listens to the controller for the
// race; the lobby gets the controller back afterwards. Split by operation:
// MultiPlayerMode.cpp (building, input, teardown), _step.cpp (the per-step
// exchange, applying states, start hold, dashboard), _results.cpp (laps,
// finishes, lobby messages, quits, room events). Main thread; at most 11
// other cars.
#pragma once

#include "app/MultiplayerSessionStartInfo.h"
#include "net/MultiplayerControllerEvents.h"
#include "net/MultiplayerRaceResults.h"
#include "platform/KeyCode.h"
#include "race/BaseRaceMode.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class KWAICar;
class KWMultiplayerCar;
class MultiplayerAILapFinishController;
class MultiplayerController;
class UIRaceMulti;

class MultiPlayerMode : public BaseRaceMode, public MultiplayerControllerEvents
{
public:
    // Cheat codes of a remote-cheat lobby message (its total time).
    static constexpr float BurnCode = 10.0f;
    static constexpr float BombCode = 11.0f;
    static constexpr float NitroCode = 12.0f;
    // Tries of every lobby message the race sends.
    static constexpr unsigned MessageTries = 10;
    // The character of a player the session start gave none.
    static const char* const DefaultCharacter;   // "frantic"

    // Without a controller the race runs alone: nothing sent, nothing waited for.
    MultiPlayerMode(const ModeContext& context, const std::shared_ptr<MultiplayerController>& controller);
    // Stops being the controller's listener if it still is: a controller that
    // outlives the mode (or dies with it) must not call into a mode half gone.
    ~MultiPlayerMode() override;

    // Virtual, as the mode switcher calls them: the shell sits below the network
    // code and reaches it through the table, never by linking it.
    // Builds the remote cars of the session on their grid slots and moves the
    // player's car to its own; after initCamera. A race that did not load keeps
    // the copy of the start info and builds nothing.
    virtual void prepareDataForSession(const MultiplayerSessionStartInfo& info);
    // The race chat line.
    virtual void keyUp(MyGUI::KeyCode key, wchar_t text);
    virtual void tabPressed();

    void initCamera() override;
    void clearData() override;
    void frameStarted(const Ogre::FrameEvent& event) override;

    void createBurnByPlayer() override;
    void createBombByPlayer() override;
    void nitroByPlayer() override;
    // The local player's laps; the last one sends the finish.
    void onLapFinished() override;

    // A lobby message of the race through the controller; false without one or
    // when every try failed.
    bool sendLobbyMessage(const MultiplayerLobbyData& data, bool toSelf, unsigned tries);
    // What a peer sent that the race refuses, logged through the controller
    // (first of each kind from each source, then counts); without one, in full.
    void noteRefusal(const char* where, const std::string& source, const std::string& kind,
                     const std::string& message);
    // The host's computer car finished: every client (the host too) is told.
    void onRaceFinishedByAI(KWAICar& car);
    // Ends the race on this client once its player and every remote human still
    // in the session have finished; decided once.
    void checkRaceFinished();
    // Finishes travel through the lobby room: once this client is out of it (its
    // host left or closed it, we were sent out, the connection to the lobby is
    // gone) no finish reaches us and ours reaches nobody. The race goes on over
    // the session and waits for nobody but the player. Checked after every
    // poll; decided once.
    void checkRoomLost();

    // The controller's events.
    void onRoomEnter(const std::string&, const std::string&, const std::vector<std::string>&) override {}
    void onPlayerEjected(const std::string& name) override;
    void onPlayerJoined(const std::string& name) override;
    void onPlayerLeft(const std::string& name) override;
    void onNewHost(const std::string& name) override;
    void onReconfigure(const std::string&) override {}
    void onReconfigureFailed(const std::string&) override {}
    void onRoomClosed(const std::string& name) override;
    void onLobbyMessage(const std::string& sender, const MultiplayerLobbyData& data) override;
    void onPlayerAddedToSession(const std::string& name) override;
    void onPlayerQuitSession(const std::string& name, bool quitterIsHost) override;
    void onSessionReadyToStart() override {}
    void onSessionNotReadyToStart() override {}
    void onSessionStart(const MultiplayerSessionStartInfo&) override {}
    void onSessionUpdate(const std::map<std::string, MultiplayerSessionData>& players,
                         const std::vector<MultiplayerSessionData>& aiCars, bool localIsHost) override;
    void onError(const std::string& text) override;

    // For the mode switcher, which hands both to the lobby after the race.
    const std::shared_ptr<MultiplayerController>& getController() const { return mController; }
    const MultiplayerSessionStartInfo& getSessionStartInfo() const { return mSessionStartInfo; }
    const MultiplayerRaceResults& getResults() const { return mResults; }

protected:
    void customInitScene() override;
    void customClearScene() override;
    void customInitUI() override;
    void customClearUI() override {}
    void customProcessCollision(int) override {}
    void customUnloadResources() override;
    void customFrameStartedDoProcessFrameBeforePhysics() override;
    void customFrameStartedDoProcessFrameAfterPhysics() override;
    void customFrameRenderingQueuedDoBegining() override;
    void customFrameRenderingQueuedDoRaceStarted() override;
    void customFrameRenderingQueuedDo2DUI() override;
    void customLogFrameStatistics() override;
    // The other players' name tags belong to the race's own view: the mirror
    // would show them reversed and floating over its picture.
    void showWhatTheMirrorMustNotSee(bool visible) override;

    // The networked computer cars (a guest's copies of the host's) and the
    // remote humans' cars, in name order, that were built for this race.
    std::vector<KWMultiplayerCar*> networkAICars() const;
    std::vector<KWMultiplayerCar*> remoteHumanCars() const;

    std::shared_ptr<UIRaceMulti> mUIRaceMulti;

private:
    // Builds one remote car on a grid slot; false (logged) when it cannot race.
    bool buildRemoteCar(KWMultiplayerCar& car, const std::string& character, unsigned slot, bool drivesCamera,
                        const std::string& name, bool nameTag);
    // Applies one received state to a car (weapons: the remote human whose
    // marks it carries, or null).
    void applyState(KWMultiplayerCar& car, const MultiplayerSessionData& record, const std::string* player);
    // Takes a car out of the running race.
    void removeCar(KWMultiplayerCar& car);
    // A remote human or every networked computer car leaves the race.
    void removeRemoteHuman(const std::string& name);
    void removeNetworkAICars();
    void addMessage(const std::string& text, const Ogre::ColourValue& colour);
    Ogre::ColourValue trackColour() const;
    // Whether a peer's name is one of the other humans of this race.
    bool isRemoteRacer(const std::string& name) const;
    // A computer car's finish, from the host's message (or the host itself, alone).
    void recordAIFinish(float totalTime);
    // The finish message of a remote player, checked.
    void onPlayerFinishedMessage(const std::string& sender, const MultiplayerLobbyData& data);
    // A racer who is out of the room can send no finish: the race stops waiting for it.
    void stopWaitingFor(const std::string& name);
    // The player's finish that went to nobody counts once the room is lost.
    void finishUnsent();
    // A line that another player's message brings: on the screen every time, in
    // the log at most once a second from each sender (through the controller).
    void addPeerMessage(const std::string& sender, const std::string& text, const Ogre::ColourValue& colour,
                        const char* topic);

    bool mIsSessionPrepared = false;
    bool mRoomLost = false;
    // The player's total time, finished while its finish could not be sent.
    std::optional<float> mUnsentFinish;
    std::shared_ptr<MultiplayerController> mController;
    std::vector<std::shared_ptr<MultiplayerAILapFinishController>> mAILapFinishControllers;
    MultiplayerSessionStartInfo mSessionStartInfo;
    // The room's host when the session started: the only sender of the computer cars' finishes.
    std::string mRaceHostName;
    MultiplayerRaceResults mResults;
    bool mIsBurnPending = false;
    bool mIsBombPending = false;
    bool mIsNitroPending = false;
    std::set<std::string> mBurnPlayers;
    std::set<std::string> mBombPlayers;
    std::set<std::string> mNitroPlayers;
};
