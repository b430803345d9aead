// Sequences of lobby and session events fed to the host's or a guest's
// multiplayer controller as the lobby and session clients report them, without
// sockets: the room (read as the lobby client reads a room from the server),
// its updates, the players' lobby messages, the session's start with its start
// data, car states and shared data, quits, polls, the clock, the controller's
// own sends and the end of the session. The input is a script (see Script);
// the listener holds every event to what the game relies on (the grid holds the
// local player, characters and tracks are known ones, race settings come only
// from the room's host, a quit is told once, updates name only racers) and
// traps when one breaks.
#include "FuzzTarget.h"
#include "GameMessageChecks.h"

#include "net/MultiplayerControllerEvents.h"
#include "net/MultiplayerControllerMaster.h"
#include "net/MultiplayerControllerSlave.h"
#include "net/lobbynet/Errors.h"
#include "net/lobbynet/RoomInfo.h"
#include "net/lobbynet/Session.h"
#include "net/lobbynet/TestClocks.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <set>

namespace
{
    using gamefuzz::require;

    // The host is "hugo", the guest "anna"; the rest are other players, names
    // that lose characters on the wire, and nothing.
    const std::vector<std::string> NamePool = {"hugo", "anna", "bob", "eve", "carl", "dora",
                                               "",     "a,b",  "[x]", " bob", "bob ", "\x01" "eve"};
    const std::vector<std::string> CharacterPool = {"frantic", "zig", "cyber", "nobody", ""};
    const std::vector<std::string> TrackPool = {"dam", "desert track", "speedway track", "speedway night track",
                                                "moon", ""};
    // A byte at or above this is followed by a text of its own instead of a pool entry.
    constexpr uint8_t OwnText = 0xF0;
    // Events of one input: enough for a room, a race and its end; more would
    // only make each input dearer.
    constexpr unsigned MaxSteps = 64;

    enum Op : uint8_t
    {
        SetRoom,
        RoomUpdate,
        LobbyMessage,
        SessionStart,
        SessionUpdate,
        SessionQuit,
        Poll,
        AdvanceClock,
        SendOwnState,
        ClearSession,
        HostComputerCars,
        OpCount
    };

    // How the script is read: every value from the next bytes, zero (or empty)
    // once they run out. Texts carry their length first (one byte for short
    // ones, two for long ones).
    class Script
    {
    public:
        Script(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

        bool done() const { return mAt >= mSize; }
        uint8_t byte() { return mAt < mSize ? mData[mAt++] : 0; }
        uint16_t word()
        {
            const uint16_t low = byte();
            return static_cast<uint16_t>(low | (byte() << 8));
        }
        std::string text(size_t length)
        {
            length = std::min(length, mSize - std::min(mAt, mSize));
            std::string out(reinterpret_cast<const char*>(mData + mAt), length);
            mAt += length;
            return out;
        }
        std::string shortText() { return text(byte()); }
        std::string longText() { return text(word()); }
        const std::string& pick(const std::vector<std::string>& pool, std::string& own)
        {
            const uint8_t b = byte();
            if(b < OwnText)
                return pool[b % pool.size()];
            own = shortText();
            return own;
        }
        std::string name() { std::string own; return pick(NamePool, own); }
        std::string character() { std::string own; return pick(CharacterPool, own); }
        std::string track() { std::string own; return pick(TrackPool, own); }
        // A float from one byte: quarters from -32 to 31.75, or one of the
        // values that break arithmetic.
        float number()
        {
            static const float special[] = {std::numeric_limits<float>::quiet_NaN(),
                                            std::numeric_limits<float>::infinity(),
                                            -std::numeric_limits<float>::infinity(),
                                            std::numeric_limits<float>::max(),
                                            -0.0f,
                                            1e6f,
                                            std::numeric_limits<float>::denorm_min(),
                                            1e-30f};
            const uint8_t b = byte();
            return b >= 0xF8 ? special[b - 0xF8] : static_cast<float>(static_cast<int8_t>(b)) / 4.0f;
        }
        float exact()
        {
            const uint32_t low = word();
            const uint32_t bits = low | (static_cast<uint32_t>(word()) << 16);
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        MultiplayerSessionData record()
        {
            static const Ogre::Quaternion turns[] = {Ogre::Quaternion::IDENTITY, Ogre::Quaternion(0, 0, 1, 0),
                                                     Ogre::Quaternion(0.5f, 0.5f, 0.5f, 0.5f),
                                                     Ogre::Quaternion(2, 0, 0, 0), Ogre::Quaternion(0, 0, 0, 0)};
            MultiplayerSessionData d;
            d.position = Ogre::Vector3(number(), number(), number());
            d.rotation = turns[byte() % std::size(turns)];
            d.velocity = Ogre::Vector3(number(), number(), number());
            d.angularVelocity = Ogre::Vector3(number(), number(), number());
            const uint8_t flags = byte();
            d.isAcc = flags & 1;
            d.isBrake = flags & 2;
            d.steering = number();
            d.timestamp = word();
            d.lap = byte();
            d.lapPosition = number();
            return d;
        }

    private:
        const uint8_t* mData;
        size_t mSize;
        size_t mAt = 0;
    };

    // The same, written: the seeds' scripts.
    class ScriptWriter
    {
    public:
        ScriptWriter& byte(uint8_t b) { mBytes += static_cast<char>(b); return *this; }
        ScriptWriter& op(Op o) { return byte(o); }
        ScriptWriter& word(uint16_t w) { return byte(w & 0xFF).byte(w >> 8); }
        ScriptWriter& shortText(const std::string& t) { byte(static_cast<uint8_t>(t.size())); mBytes += t; return *this; }
        ScriptWriter& longText(const std::string& t) { word(static_cast<uint16_t>(t.size())); mBytes += t; return *this; }
        // A pool entry by its index.
        ScriptWriter& entry(uint8_t index) { return byte(index); }
        ScriptWriter& ownText(const std::string& t) { return byte(OwnText).shortText(t); }
        // A record of small numbers: every number byte b stands for b / 4.
        ScriptWriter& record(uint8_t x, uint8_t turn, uint8_t lap)
        {
            byte(x).byte(4).byte(8).byte(turn).byte(16).byte(0).byte(0);
            return byte(0).byte(0).byte(0).byte(1).byte(0).word(100).byte(lap).byte(2);
        }
        const std::string& bytes() const { return mBytes; }

    private:
        std::string mBytes;
    };

    // What the controller's listener must see, checked as each event arrives.
    class CheckingEvents : public MultiplayerControllerEvents
    {
    public:
        CheckingEvents(const std::string& own, const lobbynet::RoomInfo& room, bool guest)
            : mOwn(own), mRoom(room), mGuest(guest)
        {
        }

        void setMaster(const MultiplayerControllerMaster* master) { mMaster = master; }
        const std::optional<MultiplayerSessionStartInfo>& session() const { return mSession; }
        const std::set<std::string>& quit() const { return mQuit; }
        unsigned starts() const { return mStarts; }
        bool hostQuit() const { return mHostQuit; }

        void onRoomEnter(const std::string&, const std::string&, const std::vector<std::string>&) override {}
        void onPlayerEjected(const std::string&) override {}
        void onPlayerJoined(const std::string&) override {}
        void onPlayerLeft(const std::string&) override {}
        void onNewHost(const std::string&) override {}
        void onReconfigure(const std::string&) override {}
        void onReconfigureFailed(const std::string&) override { require(!mGuest); }
        void onRoomClosed(const std::string&) override {}

        void onLobbyMessage(const std::string& sender, const MultiplayerLobbyData& data) override
        {
            require(std::find(mRoom.players.begin(), mRoom.players.end(), sender) != mRoom.players.end());
            gamefuzz::checkLobbyData(data);
            if(sender != mRoom.host)
                require(data.trackName.empty() && data.aiCount == 0 && data.aiStrength == 0 && data.lapsCount == 0);
        }

        // Told before the session's start, for each other player of its grid.
        void onPlayerAddedToSession(const std::string& name) override { require(name != mOwn); }

        void onPlayerQuitSession(const std::string& name, bool quitterIsHost) override
        {
            require(mSession.has_value());
            const std::vector<std::string>& grid = mSession->humanNames;
            require(std::find(grid.begin(), grid.end(), name) != grid.end());
            require(mQuit.insert(name).second);
            require(quitterIsHost == (!mRoom.host.empty() && name == mRoom.host));
            mHostQuit = mHostQuit || quitterIsHost;
        }

        void onSessionReadyToStart() override { require(mMaster && mMaster->checkAllPlayersReady()); }
        void onSessionNotReadyToStart() override { require(mMaster != nullptr); }

        void onSessionStart(const MultiplayerSessionStartInfo& info) override
        {
            require(!info.humanNames.empty() && info.humanNames.size() <= MultiplayerController::RoomPlaces);
            require(info.localGridIndex < info.humanNames.size() && info.humanNames[info.localGridIndex] == mOwn);
            require(info.isHost == (mRoom.host == mOwn));
            require(info.aiCharacters.size() + info.humanNames.size() <= MultiplayerController::RoomPlaces);
            for(const std::string& character : info.aiCharacters)
                require(!character.empty() && gamefuzz::knownCharacter(character));
            for(const auto& [name, character] : info.playerCharacters)
                require(!character.empty() && gamefuzz::knownCharacter(character));
            if(mGuest)
            {
                gamefuzz::checkStartData(info);
                require(info.playerCharacters.count(mOwn) == 1);
            }
            mSession = info;
            ++mStarts;
            mQuit.clear();
            mHostQuit = false;
        }

        void onSessionUpdate(const std::map<std::string, MultiplayerSessionData>& players,
                             const std::vector<MultiplayerSessionData>& aiCars, bool localIsHost) override
        {
            require(mSession.has_value());
            require(localIsHost == (mRoom.host == mOwn));
            checkRacers(players, aiCars);
        }

        // Words a player can read.
        void onError(const std::string& text) override { require(!text.empty()); }

        // The states the controller keeps: racers of the session only, and on a
        // guest, while the session runs, one per computer car until the host has gone.
        void checkRacers(const std::map<std::string, MultiplayerSessionData>& players,
                         const std::vector<MultiplayerSessionData>& aiCars, bool running = true) const
        {
            for(const auto& [name, record] : players)
            {
                require(mSession.has_value() && name != mOwn && mQuit.count(name) == 0);
                const std::vector<std::string>& grid = mSession->humanNames;
                require(std::find(grid.begin(), grid.end(), name) != grid.end());
                require(gamefuzz::believable(record));
            }
            for(const MultiplayerSessionData& car : aiCars)
                require(gamefuzz::believable(car));
            if(!mGuest)
                require(aiCars.empty());
            else if(running && mHostQuit)
                require(aiCars.empty());
            else if(running)
                require(aiCars.size() == mSession->aiCharacters.size());
        }

    private:
        const std::string mOwn;
        const lobbynet::RoomInfo& mRoom;
        const bool mGuest;
        const MultiplayerControllerMaster* mMaster = nullptr;
        std::optional<MultiplayerSessionStartInfo> mSession;
        std::set<std::string> mQuit;
        bool mHostQuit = false;
        unsigned mStarts = 0;
    };

    // A controller whose lobby and session clients are stood in for: the room
    // is the script's, the own name fixed, and the session's start-up handshake
    // succeeds or fails as the script says.
    template <class Controller>
    class Stand : public Controller
    {
    public:
        Stand(CheckingEvents& events, const std::string& own, const lobbynet::RoomInfo& room,
              std::shared_ptr<lobbynet::NetClock> clock)
            : Controller(&events, 350, gamefuzz::catalogue(), std::move(clock)), mOwn(own), mRoom(room)
        {
        }

        const lobbynet::RoomInfo& getRoomInfo() const override { return mRoom; }
        const std::string& getPlayerName() const override { return mOwn; }
        bool isLobbyHost() const override { return mRoom.host == mOwn; }
        void startupSession(lobbynet::Session& session) override
        {
            if(startupFails)
                throw lobbynet::RuntimeError("the session host does not answer");
            this->onStart(&session);
        }

        bool startupFails = false;

    private:
        const std::string mOwn;
        const lobbynet::RoomInfo& mRoom;
    };

    // The room as the lobby client reads the room object the server sends.
    void readRoom(lobbynet::RoomInfo& room, const std::vector<std::string>& players, const std::string& host)
    {
        lobbynet::RoomInfo sent;
        sent.name = "room";
        sent.host = host;
        sent.playersLimit = 12;
        sent.playersNumber = static_cast<uint32_t>(players.size());
        sent.players = players;
        lobbynet::RoomInfo read;
        if(read.deserialize(sent.toJson()))
            room.swap(read);
    }

    template <class Controller>
    void run(Script& script, bool guest)
    {
        const std::string own = guest ? "anna" : "hugo";
        lobbynet::RoomInfo room;
        readRoom(room, {"hugo", "anna"}, "hugo");
        CheckingEvents events(own, room, guest);
        auto clock = std::make_shared<ManualNetClock>();
        Stand<Controller> controller(events, own, room, clock);
        if constexpr(std::is_same_v<Controller, MultiplayerControllerMaster>)
        {
            events.setMaster(&controller);
            controller.addPlayer(own);
        }
        // The session client stops by itself once it has reported the own quit.
        bool sessionRunning = false;

        for(unsigned steps = 0; !script.done() && steps < MaxSteps; ++steps)
        {
            switch(static_cast<Op>(script.byte() % OpCount))
            {
            case SetRoom:
            {
                std::vector<std::string> players(script.byte() % 16);
                for(std::string& name : players)
                    name = script.name();
                readRoom(room, players, script.name());
                break;
            }
            case RoomUpdate:
            {
                const std::string name = script.name();
                const uint8_t flags = script.byte();
                // The lobby client's room already holds the change it reports.
                std::vector<std::string> players = room.players;
                const auto listed = std::find(players.begin(), players.end(), name);
                if((flags & lobbynet::LobbyCallback::FLAG_JOINED) && listed == players.end())
                    players.push_back(name);
                else if((flags & (lobbynet::LobbyCallback::FLAG_LEFT | lobbynet::LobbyCallback::FLAG_IS_EJECTED)) &&
                        listed != players.end())
                    players.erase(listed);
                readRoom(room, players, (flags & lobbynet::LobbyCallback::FLAG_NEW_HOST) ? name : room.host);
                controller.onRoomUpdate(nullptr, room, name, flags);
                break;
            }
            case LobbyMessage:
            {
                const std::string sender = script.name();
                std::string text;
                if(script.byte() % 2 == 0)
                    text = script.longText();
                else
                {
                    MultiplayerLobbyData data;
                    data.type = script.byte() % 5;
                    data.isReady = script.byte() % 2;
                    data.characterName = script.character();
                    data.playerMessage = script.shortText();
                    data.trackName = script.track();
                    data.aiCount = script.byte();
                    data.aiStrength = script.byte();
                    data.lapsCount = script.byte();
                    data.totalTime = script.exact();
                    data.bestTime = script.exact();
                    text = MultiplayerController::fillLobbyMessage(data);
                }
                controller.onMessage(nullptr, room, sender, text);
                break;
            }
            case SessionStart:
            {
                const uint8_t form = script.byte();
                std::string data;
                if(form % 2 == 0)
                    data = script.longText();
                else
                {
                    std::map<std::string, std::string> humans;
                    for(unsigned n = script.byte() % 15; n > 0; --n)
                    {
                        const std::string name = script.name();
                        humans[name] = script.character();
                    }
                    std::vector<std::string> ai(script.byte() % 16);
                    for(std::string& character : ai)
                        character = script.character();
                    const std::string track = script.track();
                    const unsigned strength = script.byte();
                    data = MultiplayerController::fillSessionStartData(humans, ai, track, strength, script.byte());
                }
                controller.startupFails = form & 2;
                std::shared_ptr<lobbynet::Session> session(new lobbynet::Session("127.0.0.1", 9, own, "race", 7, clock),
                                                           lobbynet::details::SessionDeleter());
                const unsigned starts = events.starts();
                controller.onSessionStart(nullptr, room, std::move(session), data);
                // A new session runs once it has started; one that failed to start
                // ends the one before; start data the controller refuses leaves
                // the running one (if any) as it was.
                if(events.starts() != starts)
                    sessionRunning = true;
                else if(!controller.isInSession())
                    sessionRunning = false;
                break;
            }
            case SessionUpdate:
            {
                std::map<std::string, lobbynet::PlayerData> players;
                for(unsigned n = script.byte() % 14; n > 0; --n)
                {
                    lobbynet::PlayerData& player = players[script.name()];
                    const uint8_t form = script.byte();
                    if(form % 2 == 0)
                        player.data = script.longText();
                    else
                    {
                        const MultiplayerSessionData record = script.record();
                        player.data = MultiplayerController::fillDataPacket(record, script.word());
                    }
                    player.timestamp = script.word();
                    player.weak = form & 2;
                    player.alive = form & 4;
                }
                lobbynet::PlayerData shared;
                const uint8_t form = script.byte();
                if(form % 3 == 1)
                    shared.data = script.longText();
                else if(form % 3 == 2)
                {
                    std::vector<MultiplayerSessionData> cars(script.byte() % 13);
                    for(MultiplayerSessionData& car : cars)
                        car = script.record();
                    shared.data = MultiplayerController::fillSharedData(cars, script.word());
                }
                if(sessionRunning)
                    controller.onUpdate(nullptr, players, shared);
                break;
            }
            case SessionQuit:
            {
                const std::string name = script.name();
                const bool timedOut = script.byte() % 2;
                if(!sessionRunning)
                    break;
                controller.onQuit(nullptr, name, timedOut);
                if(name == own)
                    sessionRunning = false;
                break;
            }
            case Poll:
                controller.receiveData();
                break;
            case AdvanceClock:
                clock->advance(script.word());
                break;
            case SendOwnState:
            {
                std::vector<MultiplayerSessionData> cars(script.byte() % 12);
                for(MultiplayerSessionData& car : cars)
                    car = script.record();
                controller.updateSessionData(script.record(), cars);
                break;
            }
            case ClearSession:
                controller.clearSession();
                sessionRunning = false;
                break;
            case HostComputerCars:
                // The room screen's choice: characters of the catalogue, at most 11.
                if constexpr(std::is_same_v<Controller, MultiplayerControllerMaster>)
                {
                    std::vector<std::string>& ai = controller.getAICharacters();
                    ai.assign(script.byte() % (MultiplayerController::MaxAICars + 1), std::string());
                    for(std::string& character : ai)
                        character = CharacterPool[script.byte() % 3];
                }
                break;
            case OpCount:
                break;
            }
            events.checkRacers(controller.getPlayersData(), controller.getAIData(), sessionRunning);
            if constexpr(std::is_same_v<Controller, MultiplayerControllerMaster>)
            {
                for(const auto& [name, character] : controller.getPlayerCharacters())
                    require(!character.empty() && gamefuzz::knownCharacter(character));
            }
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (kwFuzzQuietEngine(), true);
    (void)quiet;
    if(size == 0)
        return 0;
    Script script(data + 1, size - 1);
    if(data[0] % 2 == 0)
        run<MultiplayerControllerMaster>(script, false);
    else
        run<MultiplayerControllerSlave>(script, true);
    return 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    const uint8_t Hugo = 0, Anna = 1, Bob = 2, Eve = 3;
    const uint8_t Frantic = 0, Zig = 1, Cyber = 2, Desert = 1;
    const auto roomState = [](bool ready, const std::string& character, const std::string& chat) {
        MultiplayerLobbyData data;
        data.isReady = ready;
        data.characterName = character;
        data.playerMessage = chat;
        return MultiplayerController::fillLobbyMessage(data);
    };
    const std::string startData = MultiplayerController::fillSessionStartData(
        {{"anna", "zig"}, {"bob", "cyber"}, {"hugo", "frantic"}}, {"zig", "cyber"}, "desert track", 1, 3);
    const std::string hugoState =
        MultiplayerController::fillDataPacket(MultiplayerSessionData(), 1000);
    const std::string computers =
        MultiplayerController::fillSharedData(std::vector<MultiplayerSessionData>(2), 1000);
    std::vector<std::string> seeds;

    // The host: bob joins, both say ready, the room is full of chat, the race
    // starts, states come, bob quits twice, the session ends.
    ScriptWriter host;
    host.byte(0);
    host.op(RoomUpdate).entry(Bob).byte(lobbynet::LobbyCallback::FLAG_JOINED);
    host.op(LobbyMessage).entry(Bob).byte(0).longText(roomState(true, "zig", "hello, host"));
    host.op(LobbyMessage).entry(Hugo).byte(1).byte(0).byte(1).entry(Cyber).shortText("go [now]").entry(Desert)
        .byte(2).byte(1).byte(3).word(0).word(0).word(0).word(0);
    host.op(HostComputerCars).byte(2).byte(Zig).byte(Frantic);
    host.op(LobbyMessage).entry(Eve).byte(0).longText(roomState(true, "zig", "not in the room"));
    host.op(SessionStart).byte(0).longText(startData);
    host.op(SessionUpdate).byte(2).entry(Bob).byte(1).record(8, 1, 1).word(1200).word(5).ownText("stranger").byte(0)
        .longText(hugoState).word(7).byte(2).byte(2).record(4, 0, 0).record(12, 2, 3).word(1200);
    host.op(AdvanceClock).word(400).op(SendOwnState).byte(1).record(1, 0, 0).record(2, 0, 0).op(Poll);
    host.op(SessionQuit).entry(Bob).byte(0).op(SessionQuit).entry(Bob).byte(1);
    host.op(RoomUpdate).entry(Bob).byte(lobbynet::LobbyCallback::FLAG_LEFT).op(ClearSession);
    seeds.push_back(host.bytes());

    // A guest: the room with bob, the host's settings and chat, the start data
    // read, the host's car and computer cars moving, the host quitting.
    ScriptWriter guest;
    guest.byte(1);
    guest.op(SetRoom).byte(3).entry(Hugo).entry(Anna).entry(Bob).entry(Hugo);
    guest.op(LobbyMessage).entry(Hugo).byte(1).byte(0).byte(0).entry(Zig).shortText("hi, all").entry(Desert)
        .byte(2).byte(1).byte(3).word(0).word(0).word(0).word(0);
    guest.op(LobbyMessage).entry(Bob).byte(1).byte(1).byte(0).entry(Cyber).shortText("").entry(Desert).byte(9).byte(9)
        .byte(9).word(0).word(0x42C8).word(0).word(0x41F0);
    guest.op(SessionStart).byte(0).longText(startData);
    guest.op(SessionUpdate).byte(2).entry(Hugo).byte(0).longText(hugoState).word(1).entry(Bob).byte(1).record(8, 2, 1)
        .word(1100).word(2).byte(1).longText(computers);
    guest.op(SessionUpdate).byte(0).byte(2).byte(3).record(1, 0, 1).record(2, 1, 1).record(3, 2, 1).word(1500);
    guest.op(Poll).op(SessionQuit).entry(Hugo).byte(0).op(SessionUpdate).byte(0).byte(1).longText(computers);
    guest.op(SessionQuit).entry(Anna).byte(1).op(SessionQuit).entry(Bob).byte(0);
    seeds.push_back(guest.bytes());

    // A guest whose start data has no car for it, then a start-up that fails,
    // then a room that lost it, then one where it is listed twice.
    ScriptWriter refused;
    refused.byte(3);
    refused.op(SessionStart).byte(1).byte(2).entry(Hugo).entry(Zig).entry(Bob).entry(Cyber).byte(0).entry(Desert)
        .byte(0).byte(3);
    refused.op(SessionStart).byte(2).longText(startData);
    refused.op(SetRoom).byte(2).entry(Hugo).entry(Bob).entry(Hugo).op(SessionStart).byte(0).longText(startData);
    refused.op(SetRoom).byte(4).entry(Anna).entry(Hugo).entry(Anna).ownText("a\x02nna").entry(Hugo);
    refused.op(SessionStart).byte(0).longText(startData);
    refused.op(SessionUpdate).byte(1).entry(Anna).byte(0).longText(hugoState).word(3).byte(0);
    seeds.push_back(refused.bytes());
    return seeds;
}
