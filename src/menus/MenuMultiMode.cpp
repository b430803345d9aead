/*
 * Runs the multiplayer lobby over a MultiplayerController that it shares with the networked race.
 * The first constructor builds a host or guest controller and starts a lobby while the mode loads.
 * The second takes a race's controller and refills the screen from that controller's room.
 * doInitData makes this mode the controller's listener. frameStarted then polls the controller
 * every frame and, once it is out of the room or the lobby, keeps the reason and asks the switcher
 * for the single-player menu, only once. The destructor unhooks the controller only while it still
 * names this mode.
 */
#include "menus/MenuMultiMode.h"

#include "app/GameModeSwitcher.h"
#include "menus/LobbyCatalogue.h"
#include "menus/UIMainMenuMulti.h"
#include "net/MultiplayerControllerMaster.h"
#include "net/MultiplayerControllerSlave.h"
#include "state/GameState.h"
#include "vehicles/KWAICar.h"

#include <OgreLogManager.h>

#include <algorithm>
#include <limits>

namespace
{
    constexpr unsigned int RoomPlaces = MultiplayerController::RoomPlaces;

    // The host flag picks the controller class; both kinds get the same send interval and the
    // catalogue read from the game state.
    std::shared_ptr<MultiplayerController> makeController(MultiplayerControllerEvents* events, GameState& state)
    {
        // Peers may name what this game's rooms offer, and nothing else.
        const MultiplayerCatalogue catalogue = LobbyCatalogue::read(state.getSTRKartwell()).forPeers();
        if(state.mIsHost)
            return std::make_shared<MultiplayerControllerMaster>(events, state.mSendInterval, catalogue);
        return std::make_shared<MultiplayerControllerSlave>(events, state.mSendInterval, catalogue);
    }

    // The network client's texts begin with where they were raised
    // ("Lobby[Lobby]: "); the log keeps that, the player reads the rest.
    std::string forPlayer(const std::string& text)
    {
        // Example: in "Lobby[Lobby]: timed out" the find gives 11, and substr(14) starts after the
        // space, giving "timed out"; a text without "]: " comes back whole.
        const size_t at = text.find("]: ");
        return at == std::string::npos ? text : text.substr(at + 3);
    }

    // The places a new room holds for computer cars: the opponents of the
    // options, none on a track raced without them.
    unsigned int reservedPlaces(const GameState& state)
    {
        // The min leaves at least one of the room's places for a player: asking for RoomPlaces or
        // more computer cars reserves RoomPlaces - 1.
        return state.isAITrack() ? std::min(state.getAICount(), RoomPlaces - 1) : 0;
    }
}

// mNewLobby true makes doInitData start a lobby; host or guest is fixed here by the game state's
// host flag.
MenuMultiMode::MenuMultiMode(const ModeContext& context, const UIElementMetrics* metrics)
    : BaseMenuMode(context, true), mController(makeController(this, context.getGameState())),
      mMultiMenu(std::make_shared<UIMainMenuMulti>(context, this, *this, metrics)), mNewLobby(true)
{
}

// mNewLobby false makes doInitData refill the screen from the controller's current room instead of
// starting a lobby.
MenuMultiMode::MenuMultiMode(const ModeContext& context, const std::shared_ptr<MultiplayerController>& controller,
                             const MultiplayerSessionStartInfo& info, const UIElementMetrics* metrics)
    : BaseMenuMode(context, false), mController(controller),
      mMultiMenu(std::make_shared<UIMainMenuMulti>(context, this, *this, metrics)), mStartInfo(info),
      mNewLobby(false)
{
}

MenuMultiMode::~MenuMultiMode()
{
    // The controller may outlive this mode (in the race that follows): it must
    // not call a mode that is gone, nor, while it leaves the room, this one.
    if(mController && mController->getEvents() == this)
        mController->setEvents(nullptr);
    mMultiMenu.reset();
}

void MenuMultiMode::doInitData(LoaderListener*)
{
    // Only a host entering a new room rewrites the count before the screen loads; after a race the
    // room's own reserved count is shown instead.
    GameState& state = mModeContext.getGameState();
    // The screen shows the computer drivers' places that the room will hold.
    if(mNewLobby && state.mIsHost)
        state.setAICountInRace(reservedPlaces(state));
    mMultiMenu->load(mModeContext.getTrayManager(), state);
    // Without a controller the screen still loads, no lobby starts, and mLobbyStarted keeps its
    // default true.
    if(!mController)
        return;
    // After a race the controller still names the race as its listener.
    mController->setEvents(this);
    if(mNewLobby)
    {
        // The result is read by the switcher through isLobbyStarted right after the mode is built.
        mLobbyStarted = startLobby();
        return;
    }
    // Back from a race: the rows come from the room as the controller holds it, with each player's
    // character from the session's start data.
    const lobbynet::RoomInfo& room = mController->getRoomInfo();
    mMultiMenu->refill(mController->getPlayerName(), room.players, room.host, mStartInfo.playerCharacters);
    mMultiMenu->hostTrackUpdate(room.playersReserved);
}

bool MenuMultiMode::startLobby()
{
    const GameState& state = mModeContext.getGameState();
    bool entered = false;
    // Zero and values above the unsigned short range are refused before any connection is tried;
    // e.g. 70000 gives "the lobby port 70000 is not a port".
    if(state.mServerPort == 0 || state.mServerPort > std::numeric_limits<unsigned short>::max())
        mLobbyError = "the lobby port " + std::to_string(state.mServerPort) + " is not a port";
    else
    {
        const auto port = static_cast<unsigned short>(state.mServerPort);
        const unsigned int reserved = state.getAICountInRace();
        // The host opens the room with RoomPlaces - reserved places for players and reserved for
        // computer cars; a guest only names the room to join.
        entered = state.mIsHost ? mController->startLobbyMaster(state.mServerName, port, state.mNickName,
                                                                state.mRoomName, RoomPlaces - reserved, reserved,
                                                                state.mVersion)
                                : mController->startLobbySlave(state.mServerName, port, state.mNickName,
                                                               state.mRoomName);
        // A failure without the controller's own text still gets a reason, so mLobbyError is never
        // empty when entered is false.
        if(!entered)
            mLobbyError = mController->getLastError().empty() ? "the lobby server gave no reason"
                                                              : mController->getLastError();
    }
    if(!entered)
    {
        // The log gets the full text first; only then is mLobbyError trimmed for the player.
        Ogre::LogManager::getSingleton().logMessage("[MenuMultiMode::doInitData]: no room entered: " + mLobbyError);
        mLobbyError = forPlayer(mLobbyError);
    }
    return entered;
}

void MenuMultiMode::doClearData()
{
    mMultiMenu->destroy(mModeContext.getTrayManager());
}

void MenuMultiMode::frameStarted(const Ogre::FrameEvent& event)
{
    if(mController)
    {
        mController->receiveData();
        GameModeSwitcher* switcher = mModeContext.getGameModeSwitcher();
        // A switch asked for already (the race, or Exit) goes first.
        const std::string lost = mLeaving || !switcher || switcher->isSwitchRequested() ? std::string() : lostRoom();
        if(!lost.empty())
        {
            mLobbyError = lost;
            mLeaving = true;
            Ogre::LogManager::getSingleton().logMessage("[MenuMultiMode::frameStarted]: out of the room: " + lost);
            switcher->switchMode(MenuSinglePlayer);
        }
    }
    // The screen gets its frame with or without a controller.
    mMultiMenu->frameStarted(event);
}

std::string MenuMultiMode::lostRoom() const
{
    // A lost lobby connection is reported before a lost room; mRoomClosed, set by onRoomClosed, or
    // the controller's own flag tells a closed room from an ejection.
    if(!mController->isLobbyConnected())
        return "the connection to the lobby was lost";
    if(!mController->isInLobbyRoom())
        return mRoomClosed || mController->wasRoomClosed() ? "the host closed the room"
                                                           : "the host sent you out of the room";
    return std::string();
}

void MenuMultiMode::customFrameRenderingQueued()
{
    if(!mController)
        return;
    const unsigned int ping = mController->getLobbyPing();
    mMultiMenu->setMiscText(std::to_string(ping), pingToColor(ping));
}

void MenuMultiMode::keyUp(MyGUI::KeyCode key, wchar_t text)
{
    mMultiMenu->keyUp(key, text);
}

void MenuMultiMode::mousePressed(const Ogre::Vector2& position)
{
    mMultiMenu->mousePressed(position);
}

void MenuMultiMode::mouseReleased(const Ogre::Vector2& position, OIS::MouseButtonID button)
{
    mMultiMenu->mouseReleased(position, button);
}

void MenuMultiMode::mouseMoved(const Ogre::Vector2& position)
{
    mMultiMenu->mouseMoved(position);
}

MultiplayerControllerMaster* MenuMultiMode::master() const
{
    // A guest's controller gives null here, so host-only calls check the result.
    return dynamic_cast<MultiplayerControllerMaster*>(mController.get());
}

bool MenuMultiMode::say(const LobbyRoom::Message& message)
{
    if(!mController)
        return false;
    // Copies the screen's message into a RoomState lobby packet; false when there is no
    // controller.
    MultiplayerLobbyData data;
    data.type = MultiplayerLobbyData::RoomState;
    data.isReady = message.isReady;
    data.characterName = message.characterName;
    data.playerMessage = message.playerMessage;
    data.trackName = message.trackName;
    data.aiCount = message.aiCount;
    data.aiStrength = message.aiStrength;
    data.lapsCount = message.lapsCount;
    return mController->sendLobbyMessage(data, true, SendTries);
}

void MenuMultiMode::reserve(unsigned int computerCars)
{
    // On a guest this does nothing.
    if(MultiplayerControllerMaster* host = master())
        host->reconfigureSession(computerCars);
}

void MenuMultiMode::startSession()
{
    MultiplayerControllerMaster* host = master();
    if(!host)
        return;
    GameState& state = mModeContext.getGameState();
    // Character names are recalculated from every player's skin first; then the computer cars'
    // list is rebuilt from scratch, one name per computer car in the race.
    recalculateCharacterNames(host->getAllPlayersSkins());
    std::vector<std::string>& computerCars = host->getAICharacters();
    computerCars.clear();
    for(unsigned int i = 0; i < state.getAICountInRace(); ++i)
        computerCars.push_back(state.getAICar(i).getCharacterName());
    // The strength goes out as an unsigned number; a guest clamps it to Insane in onSessionStart.
    host->startSession(state.mTrackName, unsigned(state.mAIStrength), state.mLapsCount);
}

void MenuMultiMode::event(const std::string& text)
{
    mMultiMenu->addEvent(text, false);
}

void MenuMultiMode::peerEvent(const std::string& sender, const char* topic, const std::string& text)
{
    // With a controller the line goes through its peer log, keyed by sender and topic; without one
    // it is written at once.
    if(mController)
        mController->logPeerLine("UIMainMenuMulti::addEvent", sender, text, topic);
    else
        event(text);
}
