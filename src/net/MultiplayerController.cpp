#include "net/MultiplayerController.h"

#include "net/MultiplayerControllerEvents.h"
#include "net/lobbynet/Errors.h"
#include "net/lobbynet/Lobby.h"
#include "net/lobbynet/NetLog.h"
#include "net/lobbynet/Session.h"
#include "state/GameLog.h"

#include <OgreLogManager.h>

#include <algorithm>

const char* const MultiplayerController::DefaultCharacter = "frantic";
const char* const MultiplayerController::DefaultTrack = "dam";

MultiplayerController::MultiplayerController(MultiplayerControllerEvents* events, unsigned sendIntervalMs,
                                             const MultiplayerCatalogue& catalogue,
                                             std::shared_ptr<lobbynet::NetClock> clock)
    : mEvents(events), mSendTimer(clock ? clock : lobbynet::NetClock::system()),
      mSessionTimer(clock ? clock : lobbynet::NetClock::system()), mSendIntervalMs(sendIntervalMs),
      mCatalogue(catalogue), mClock(clock ? std::move(clock) : lobbynet::NetClock::system()),
      mRefusals([](const std::string& line) { logCriticalText("[CRITICAL]: " + line); }),
      mPeerLines([](const std::string& line) { logMessage(line); }, PeerLineGapMs, 64,
                 lobbynet::RefusalLog::Repeat::Lines)
{
    // The network client's own lines (a broken stream, a refused value) belong in the game's log too.
    lobbynet::setNetLogSink([](const std::string& line, bool critical) {
        if(critical)
            logCriticalText("[CRITICAL]: " + line);
        else
            logMessage(line);
    });
}

MultiplayerController::~MultiplayerController()
{
    // The session's Quit reaches onQuit while the lobby still knows the room.
    leaveSession("MultiplayerController::~MultiplayerController");
    mLobby.reset();
}

void MultiplayerController::logMessage(const std::string& line)
{
    if(Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(line);
}

std::string MultiplayerController::printable(const std::string& text)
{
    // A long text is cut where no UTF-8 sequence is cut, and says how long it was.
    size_t end = std::min(text.size(), MaxLoggedPeerBytes);
    if(end < text.size())
    {
        while(end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
    }
    std::string line = text.substr(0, end);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, ' ');
    if(end < text.size())
        line += "... (" + std::to_string(text.size()) + " bytes)";
    return line;
}

void MultiplayerController::reportError(const std::string& text)
{
    mLastError = text;
    if(mEvents)
        mEvents->onError(text);
}

std::shared_ptr<lobbynet::Lobby> MultiplayerController::connectLobby(const std::string& host,
                                                                     unsigned short port) const
{
    return std::make_shared<lobbynet::Lobby>(host, port, mClock);
}

bool MultiplayerController::isLobbyHost() const
{
    return mLobby && mLobby->isHost();
}

bool MultiplayerController::isInLobbyRoom() const
{
    // A client whose connection is gone still holds its room, but nothing it
    // says reaches the room and nothing of the room reaches it.
    return mLobby && mLobby->isInRoom() && mLobby->isConnected();
}

bool MultiplayerController::isLobbyConnected() const
{
    return mLobby && mLobby->isConnected();
}

const lobbynet::RoomInfo& MultiplayerController::getRoomInfo() const
{
    static const lobbynet::RoomInfo none;
    return mLobby ? mLobby->getRoomInfo() : none;
}

const std::string& MultiplayerController::getPlayerName() const
{
    static const std::string none;
    return mLobby ? mLobby->getPlayerName() : none;
}

uint64_t MultiplayerController::getSessionTime() const
{
    return mSessionTimer.getMilliseconds();
}

void MultiplayerController::noteRefusal(const char* where, const std::string& source, const std::string& kind,
                                        const std::string& message)
{
    const std::string place = std::string("[") + where + "]: ";
    mRefusals.note(printable(source), place + kind, place + message, mClock->nowMs());
}

void MultiplayerController::logPeerLine(const char* where, const std::string& sender, const std::string& message,
                                        const char* topic)
{
    const std::string place = std::string("[") + where + "]: ";
    mPeerLines.note(printable(sender), place + topic + " not logged", place + message, mClock->nowMs());
}

void MultiplayerController::onLeft(lobbynet::Lobby*, const lobbynet::RoomInfo&, unsigned char flags)
{
    if(flags & lobbynet::LobbyCallback::FLAG_ROOM_CLOSED_BY_HOST)
        mRoomClosed = true;
}

void MultiplayerController::onJoined(lobbynet::Lobby* lobby, const lobbynet::RoomInfo& room)
{
    if(!mEvents || !lobby)
        return;
    const std::string& self = lobby->getPlayerName();
    std::vector<std::string> others;
    for(const std::string& name : room.players)
    {
        if(name != self)
            others.push_back(name);
    }
    mEvents->onRoomEnter(room.name, self, others);
}

void MultiplayerController::receiveData()
{
    const bool inSession = mInSession;
    if(inSession && !mStartDelayPassed && getSessionTime() > StartDelayMs)
        mStartDelayPassed = true;
    try
    {
        if(inSession && mSession)
            mSession->receive();
        // Out of the room (ejected, or the room closed) the lobby client has
        // nothing more to tell, and asking it only raises "not in a room".
        if(mLobby && mLobby->isInRoom())
            mLobby->receive();
    }
    catch(const lobbynet::RuntimeError& error)
    {
        // What the servers sent and the clients could not read: a hostile one
        // may send it without end.
        noteRefusal("MultiplayerController::receiveData", "the servers", error.what(), error.what());
    }
    catch(...)
    {
        logCritical("MultiplayerController::receiveData", "Unknown exception");
    }
    mRefusals.flush(mClock->nowMs());
    mPeerLines.flush(mClock->nowMs());
    if(!inSession)
        mClock->sleepMs(LobbyPollSleepMs);
}

unsigned MultiplayerController::getLobbyPing()
{
    if(!mLobby || !mLobby->isInRoom())
        return 0;
    try
    {
        mLobby->pollPing();
        return static_cast<unsigned>(std::max(0, mLobby->getLastPing()));
    }
    catch(const std::runtime_error& error)
    {
        logCritical("MultiplayerController::getLobbyPing", error.what());
        return 0;
    }
}

unsigned MultiplayerController::getSessionPing() const
{
    if(!mInSession || !mSession)
        return 0;
    return static_cast<unsigned>(std::min<unsigned long long>(mSession->getLastPing(), ~0u));
}

bool MultiplayerController::sendLobbyMessage(const MultiplayerLobbyData& data, bool toSelf, unsigned tries)
{
    logMessage("[MultiplayerController::sendLobbyMessage]");
    if(tries == 0)
        return true;
    if(!mLobby)
    {
        logCritical("MultiplayerController::sendLobbyMessage", "no lobby client");
        return false;
    }
    const std::string text = fillLobbyMessage(data);
    for(unsigned attempt = 0; attempt < tries; ++attempt)
    {
        // The lobby client takes what it is given into its connection's queue
        // whether or not a connection is left; without one nothing goes out,
        // and no further try brings it back.
        if(!mLobby->isConnected())
        {
            logCritical("MultiplayerController::sendLobbyMessage", "the connection to the lobby is lost");
            return false;
        }
        try
        {
            mLobby->say(text, toSelf);
            if(mLobby->isConnected())
                return true;
        }
        catch(const std::runtime_error& error)
        {
            logCritical("MultiplayerControllerSlave::sendLobbyMessage", error.what());
        }
    }
    return false;
}

void MultiplayerController::updateSessionData(const MultiplayerSessionData& own,
                                              const std::vector<MultiplayerSessionData>& aiCars)
{
    // A session that stopped by itself (lost, or quit) takes no more updates.
    if(!mInSession || !mSession || !mSession->isStarted())
        return;
    if(!(mSendTimer.getMilliseconds() > mSendIntervalMs))
        return;
    // Stamped before the interval starts again: two stamps then lie at least
    // the interval apart, whatever time passes between the two readings.
    const uint64_t timestamp = getSessionTime();
    mSendTimer.reset();
    const std::string shared = isLobbyHost() ? fillSharedData(aiCars, timestamp) : std::string();
    try
    {
        mSession->broadcast(fillDataPacket(own, timestamp), shared, false);
    }
    catch(const lobbynet::RuntimeError& error)
    {
        logCritical("MultiplayerController::updateSessionData", error.what());
    }
    catch(...)
    {
        logCritical("MultiplayerController::updateSessionData", "Unknown exception");
    }
}

void MultiplayerController::clearSession()
{
    leaveSession("MultiplayerController::clearSession");
}

void MultiplayerController::leaveSession(const char* where)
{
    mSession.reset();
    mInSession = false;
    mStartDelayPassed = false;
    if(mLateStates != 0)
        logMessage(std::string("[") + where + "]: " + std::to_string(mLateStates) +
                   " late car states of players who had quit the session dropped");
    mLateStates = 0;
    mQuitPlayers.clear();
}

void MultiplayerController::clearLobby()
{
    mLobby.reset();
}

void MultiplayerController::onStart(lobbynet::Session*)
{
    // The session host repeats its Start until it hears from this game; one
    // that comes after the start (late, or twice) would set the session clock
    // back, and with it the start lights and the stamps of every state sent.
    if(mSessionClockStarted)
        return;
    mSessionClockStarted = true;
    logMessage("[MultiplayerController::onStart]");
    mSessionTimer.reset();
}

void MultiplayerController::onUpdate(lobbynet::Session*, const std::map<std::string, lobbynet::PlayerData>& players,
                                     const lobbynet::PlayerData& shared)
{
    for(auto& [name, record] : mPlayersData)
    {
        const auto found = players.find(name);
        if(found == players.end() || found->second.data.empty())
            continue;
        if(!parseDataPacket(record, found->second.data))
            noteRefusal("MultiplayerController::onUpdate", name, "a car state refused",
                        "a car state of [" + printable(name) + "] refused: not a car any game could have");
    }
    // The session host sent this update before it heard of a quit that reached
    // us first: the quitter's car, and the host's computer cars with the host,
    // have left this race already.
    for(const auto& [name, record] : players)
    {
        if(!record.data.empty() && mQuitPlayers.count(name) != 0)
            ++mLateStates;
    }
    const bool host = isLobbyHost();
    if(!host && !shared.data.empty())
    {
        if(!mSessionHost.empty() && mQuitPlayers.count(mSessionHost) != 0)
            ++mLateStates;
        else if(!parseSharedData(shared.data, mAIData))
            noteRefusal("MultiplayerController::onUpdate", mSessionHost, "computer cars' states refused",
                        "the computer cars' states refused: not one car state for each computer car");
    }
    if(mEvents)
        mEvents->onSessionUpdate(mPlayersData, mAIData, host);
}

void MultiplayerController::onQuit(lobbynet::Session*, const std::string& name, bool)
{
    logMessage("[MultiplayerController::onQuit]: " + printable(name));
    // The session host tells a player's leaving more than once, as one datagram
    // may be lost: only the first, for a player still in the race, is news.
    // The own quit the session client reports once by itself.
    if(name != getPlayerName() && mPlayersData.count(name) == 0)
        return;
    const std::string& host = getRoomInfo().host;
    const bool quitterIsHost = !host.empty() && name == host;
    if(mEvents)
        mEvents->onPlayerQuitSession(name, quitterIsHost);
    if(name != getPlayerName())
        mQuitPlayers.insert(name);
    mPlayersData.erase(name);
    // What it was refused so far is counted now; a new player of that name is named again.
    mRefusals.forget(printable(name), mClock->nowMs());
    // Only the host drives the computer cars: without it they get no more states.
    if(quitterIsHost)
        mAIData.clear();
}

bool MultiplayerController::placeOnGrid(const char* where, const lobbynet::RoomInfo& room,
                                        MultiplayerSessionStartInfo& info)
{
    // A room lists each player once. A list from a server that names one twice,
    // or a name that lost every character on the wire, would put a car on the
    // grid twice (the own player's among the others'): each name counts once.
    info.humanNames.clear();
    for(const std::string& name : room.players)
    {
        if(info.humanNames.size() == RoomPlaces)
            break;
        if(!name.empty() && std::find(info.humanNames.begin(), info.humanNames.end(), name) == info.humanNames.end())
            info.humanNames.push_back(name);
    }
    info.isHost = isLobbyHost();
    const std::string& self = getPlayerName();
    const auto own = std::find(info.humanNames.begin(), info.humanNames.end(), self);
    if(self.empty() || own == info.humanNames.end())
    {
        noteRefusal(where, "the lobby server", "a session without the own player",
                    "the own player [" + printable(self) + "] is not on the session's grid");
        reportError("session not started");
        return false;
    }
    info.localGridIndex = static_cast<unsigned>(own - info.humanNames.begin());
    return true;
}

void MultiplayerController::fitAICars(const char* where, std::vector<std::string>& aiCharacters, size_t humans)
{
    const size_t places = humans >= RoomPlaces ? 0 : std::min<size_t>(MaxAICars, RoomPlaces - humans);
    if(aiCharacters.size() <= places)
        return;
    logCritical(where, std::to_string(aiCharacters.size()) + " computer cars do not fit the grid beside " +
                           std::to_string(humans) + " players: " + std::to_string(places) + " kept");
    aiCharacters.resize(places);
}

void MultiplayerController::enterSession(const char* where, std::shared_ptr<lobbynet::Session> session,
                                         const MultiplayerSessionStartInfo& info)
{
    // A new session ends any running one: until its start-up succeeds the
    // controller is back in the lobby phase, and the start delay counts anew.
    mInSession = false;
    mStartDelayPassed = false;
    mPlayersData.clear();
    mSession = std::move(session);
    mQuitPlayers.clear();
    mLateStates = 0;
    mSessionClockStarted = false;
    mSessionHost = getRoomInfo().host;
    try
    {
        if(!mSession)
            throw lobbynet::RuntimeError("the lobby server announced a session this game cannot reach");
        startupSession(*mSession);
    }
    catch(const std::runtime_error& error)
    {
        logCritical(where, error.what());
        // Never started, so letting it go sends nothing.
        mSession.reset();
        reportError("session not started");
        return;
    }
    mInSession = true;

    for(size_t i = 0; i < info.humanNames.size(); ++i)
    {
        if(i == info.localGridIndex)
            continue;
        const std::string& name = info.humanNames[i];
        mPlayersData.emplace(name, MultiplayerSessionData());
        if(mEvents)
            mEvents->onPlayerAddedToSession(name);
        logMessage(std::string("[") + where + "]: player added to list [" + printable(name) + "]");
    }
    if(mEvents)
        mEvents->onSessionStart(info);
}

void MultiplayerController::startupSession(lobbynet::Session& session)
{
    session.startup(this, SessionStartupTimeoutMs);
}

void MultiplayerController::reportRoomUpdate(const std::string& name, unsigned char flags, unsigned char mask,
                                             const std::function<void(unsigned char)>& change,
                                             const std::function<void()>& settle)
{
    using Event = void (MultiplayerControllerEvents::*)(const std::string&);
    static const std::pair<unsigned char, Event> events[] = {
        {FLAG_IS_EJECTED, &MultiplayerControllerEvents::onPlayerEjected},
        {FLAG_JOINED, &MultiplayerControllerEvents::onPlayerJoined},
        {FLAG_LEFT, &MultiplayerControllerEvents::onPlayerLeft},
        {FLAG_NEW_HOST, &MultiplayerControllerEvents::onNewHost},
        {FLAG_RECONFIGURED_BY_HOST, &MultiplayerControllerEvents::onReconfigure},
        {FLAG_RECONFIGURE_FAIL, &MultiplayerControllerEvents::onReconfigureFailed},
        {FLAG_ROOM_CLOSED_BY_HOST, &MultiplayerControllerEvents::onRoomClosed},
    };
    const unsigned char membership = FLAG_IS_EJECTED | FLAG_JOINED | FLAG_LEFT;
    for(const auto& [flag, event] : events)
    {
        if(!(flags & mask & flag) || !mEvents)
            continue;
        if((flag & membership) && change)
            change(flag);
        (mEvents->*event)(name);
        if((flag & membership) && settle)
            settle();
    }
}

bool MultiplayerController::readLobbyMessage(const char* where, const lobbynet::RoomInfo& room,
                                             const std::string& sender, const std::string& text,
                                             MultiplayerLobbyData& data)
{
    if(std::find(room.players.begin(), room.players.end(), sender) == room.players.end())
    {
        noteRefusal(where, sender, "a message from outside the room dropped",
                    "message from [" + printable(sender) + "], who is not in the room: dropped");
        return false;
    }
    if(!parseLobbyMessage(text, data, mCatalogue))
    {
        noteRefusal(where, sender, "not a lobby message",
                    "not a lobby message from [" + printable(sender) + "]: dropped");
        return false;
    }
    // Everybody's room state reaches everybody, but the race is the host's to set.
    if(sender != room.host)
    {
        data.trackName.clear();
        data.aiCount = data.aiStrength = data.lapsCount = 0;
    }
    return true;
}
