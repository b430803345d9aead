// The rules of one race session, apart from sockets and timers: which datagram
// counts and for whom, where each player is bound, when the session starts and
// ends, what each player may have relayed, and what the host sends in answer.
// SessionHost feeds it every received datagram, a flush after each batch and a
// tick every TickMs with its own clock; tests drive it with theirs. Costs one
// JSON parse per datagram and one SessionState text per flush or tick, shared
// by every player it goes to.
#pragma once

#include "SessionHost.h"
#include "TokenBucket.h"

#include "net/lobbynet/JsonValues.h"
#include "net/lobbynet/Protocol.h"
#include "net/lobbynet/RefusalLog.h"

#include <asio/ip/udp.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SessionHostRules
{
public:
    using Endpoint = asio::ip::udp::endpoint;
    struct Outgoing
    {
        Endpoint to;
        std::shared_ptr<const std::string> bytes;
        // The local address to send from: the one that player's datagrams come
        // to (unspecified: the system's choice).
        asio::ip::address local = asio::ip::address();
    };
    using Outbox = std::vector<Outgoing>;

    // The host's rhythm and its patience, in milliseconds.
    static constexpr uint64_t TickMs = 50;
    // The state an Update asks for goes at once, but never closer than this to
    // the one before: the game reads the session once per physics step (60 a
    // second), so closer states are read together and all but the last are
    // wasted, and a player flooding Updates cannot make the host send twelve
    // datagrams for each.
    static constexpr uint64_t MinStateGapMs = 16;
    // From the first Ready to the start without the members still missing. Longer
    // than the client's wait before it sends Ready again (101 polls 100 ms apart),
    // so that one lost Ready does not leave a player out of the race.
    static constexpr uint64_t StartWaitMs = 15000;
    // ... but never later than this after the host began: the clients began
    // their start-up when the session was announced and give up about two of
    // their waits later (20.2 s); a start by then leaves time for the Start and
    // one repeat. (The first Ready the host hears may already be a client's
    // second, its first lost.)
    static constexpr uint64_t StartLatestMs = 17000;
    // No member's Ready within this long after the host started: the session ends.
    static constexpr uint64_t FirstReadyWaitMs = 30000;
    static constexpr uint64_t AliveSilenceMs = 2000;
    // A running player silent this long has left (the client's own loss limit).
    static constexpr uint64_t RunningSilenceMs = 10000;
    // A player sent Start but not heard from since: its Start may have been lost,
    // and its client asks again only after a whole wait period (about 10.1 s) and
    // gives up after two; until then it is still on its way.
    static constexpr uint64_t StartingSilenceMs = 25000;
    // The protocol has no acknowledgement of Start, and a client whose Start is
    // lost in its last wait (the game gives up after two) fails its start-up. So
    // a player not heard from since its Start gets it again at this interval
    // while its client may still be waiting. Not faster: a running client whose
    // first answer was lost takes each further Start for a new start (the game
    // then restarts its session clock).
    static constexpr uint64_t StartAgainAfterMs = 2000;
    // Start never follows a player's "SUCC" closer than this, so that a network
    // that reorders cannot put the Start first: a running client takes a late
    // "SUCC" for a broken datagram.
    static constexpr uint64_t SuccBeforeStartMs = 200;
    // How long the client waits for an answer before it sends Ready again.
    static constexpr uint64_t ClientWaitMs = uint64_t(lobbynet::WaitPolls) * lobbynet::WaitPollIntervalMs;
    // "weak": more than a quarter of the updates expected in the last WeakWindow
    // (the game sends one every UpdateEveryMs) did not arrive.
    static constexpr uint64_t UpdateEveryMs = 350;
    static constexpr uint64_t WeakWindowUpdates = 20;
    static constexpr uint64_t WeakWindowMs = UpdateEveryMs * WeakWindowUpdates;
    // Relayed messages kept for a player whose Start is not yet confirmed.
    static constexpr size_t MaxHeldPerPlayer = 256;
    // A player's leaving is told QuitRepeats more times, QuitRepeatEveryMs
    // apart: the protocol has no acknowledgement of it, and a game that never
    // hears that a player left waits for that player's finish to the end.
    static constexpr unsigned QuitRepeats = 4;
    static constexpr uint64_t QuitRepeatEveryMs = 500;
    // What one player may have relayed to all (Messages and Syncs): this many a
    // second, in bursts of RelayBurst; the rest are dropped and counted. The
    // game sends neither; its car states (Updates) are merged into the
    // SessionState, which goes out at most every MinStateGapMs anyway.
    static constexpr uint32_t RelaysPerSecond = 60;
    static constexpr uint32_t RelayBurst = 60;
    // How often a kind of dropped datagram from one sender is counted in the log after its first line.
    static constexpr uint64_t DropReportMs = 10000;

    // members: the room at the session's start; hostPlayer: the room's host, the
    // one whose Updates carry the shared data. nowMs: the host's clock now, from
    // which the wait for a first Ready runs.
    SessionHostRules(uint32_t sessionId, std::string sessionName, const std::vector<SessionMember>& members,
                     std::string hostPlayer, uint64_t nowMs);
    // Its log writes through a handler bound to this object.
    SessionHostRules(const SessionHostRules&) = delete;
    SessionHostRules& operator=(const SessionHostRules&) = delete;

    // One datagram as it arrived from `from` at the local address `local`
    // (unspecified when not known); answers go into out.
    void receive(const std::string& datagram, const Endpoint& from, uint64_t nowMs, Outbox& out,
                 const asio::ip::address& local = asio::ip::address());
    // After a batch of received datagrams: the SessionState that an Update asked
    // for, unless the last state went less than MinStateGapMs ago.
    void flush(uint64_t nowMs, Outbox& out);
    // When a state that an Update asked for may go (flush then), if one waits.
    std::optional<uint64_t> flushDueMs() const;
    // Every TickMs: the start and end deadlines, silences, and the SessionState.
    void tick(uint64_t nowMs, Outbox& out);

    // "address:port", as the log shows peers.
    static std::string endpointText(const Endpoint& endpoint);

    bool started() const { return mPhase != Phase::Waiting; }
    bool ended() const { return mPhase == Phase::Ended; }
    // Logs how many datagrams were dropped, once; the end of the session does it
    // too, the host calls it when it is stopped from outside.
    void finish();

private:
    enum class Phase { Waiting, Running, Ended };
    // Waiting: no Ready yet. Ready: bound, waiting for the start. Starting: sent
    // Start, not heard from since (nothing but Start goes to it: its client would
    // take anything else as a failed start-up). Running: heard from after Start.
    // Gone: quit, silent too long, or left out at the start.
    enum class Stage { Waiting, Ready, Starting, Running, Gone };

    struct Player
    {
        Player(std::string playerName, asio::ip::address address, uint64_t nowMs)
            : name(std::move(playerName)), lobbyAddress(address), relays(RelaysPerSecond, RelayBurst, nowMs)
        {
        }

        std::string name;
        asio::ip::address lobbyAddress;
        TokenBucket relays;
        Stage stage = Stage::Waiting;
        bool bound = false;
        Endpoint endpoint;     // its seat: where its first Ready came from, for the whole session
        asio::ip::address local;   // where its datagrams come to, where its answers leave from
        uint64_t lastHeardMs = 0;
        uint64_t boundMs = 0;        // its first Ready of this start-up
        uint64_t lastReadyMs = 0;
        bool succSent = false;
        uint64_t succSentMs = 0;
        uint64_t nextStartMs = 0;    // while Starting: when Start goes (again)
        bool hasUpdate = false;
        std::string data;
        uint64_t timestamp = 0;
        uint64_t firstUpdateMs = 0;
        std::deque<uint64_t> updateArrivals;
        std::deque<uint32_t> recentSeqIdx;   // reliable requests already passed on
        std::vector<std::shared_ptr<const std::string>> held;
        bool quitToldOnce = false;
        uint64_t lastQuitReplyMs = 0;
        bool dataCutLogged = false;
    };

    enum DropKind { NotEnvelope, OtherSession, Malformed, UnknownType, NotMember, WrongAddress, Stranger, Early,
                    TooLarge, OverBudget, DropKinds };
    static const char* dropKindText(DropKind kind);
    // One message's datagram, as the outbox holds it.
    static std::shared_ptr<const std::string> text(const lobbynet::Json& message);

    // SessionHostRules.cpp: what comes in.
    void onReady(const lobbynet::Json& inner, const Endpoint& from, uint64_t nowMs, Outbox& out);
    void onClockSync(const lobbynet::Json& inner, const Endpoint& from, uint64_t nowMs, Outbox& out);
    // Every other message names its player; it counts only from that player's bound port.
    void onNamed(const std::string& type, const lobbynet::Json& inner, const Endpoint& from, uint64_t nowMs,
                 Outbox& out);
    void onUpdate(Player& player, const lobbynet::Json& inner, const Endpoint& from, uint64_t nowMs, Outbox& out);
    void onRequestSync(Player& player, const lobbynet::Json& inner, const Endpoint& from, uint64_t nowMs,
                       Outbox& out);
    void heard(Player& player, uint64_t nowMs, Outbox& out);
    // True, and one taken, when the player may have one more relayed now; else the datagram is dropped.
    bool takeRelay(Player& player, const std::string& what, const Endpoint& from, uint64_t nowMs);
    Player* findByName(const std::string& name);
    Player* findByEndpoint(const Endpoint& endpoint);
    bool inSession(const Player& player) const;
    void drop(DropKind kind, const Endpoint& from, const std::string& detail, uint64_t nowMs);
    void replyGone(Player& player, const Endpoint& to, uint64_t nowMs, Outbox& out);

    // SessionHostRules_session.cpp: start, leave, end and what goes out.
    void startSession(uint64_t nowMs, Outbox& out);
    void sendStartIfDue(Player& player, uint64_t nowMs, Outbox& out);
    void leave(Player& player, const char* why, uint64_t nowMs, Outbox& out);
    void repeatQuits(uint64_t nowMs, Outbox& out);
    void end(const char* why);
    void sendTo(Player& player, const std::shared_ptr<const std::string>& bytes, Outbox& out);
    void sendToAll(const std::shared_ptr<const std::string>& bytes, Outbox& out, const Player* except = nullptr);
    void broadcastState(uint64_t nowMs, Outbox& out);
    bool weak(const Player& player, uint64_t nowMs) const;
    void log(const char* method, const std::string& text) const;

    uint32_t mSessionId;
    std::string mSessionName;
    asio::ip::address mLocal;   // of the datagram being read
    std::string mHostPlayer;
    std::vector<Player> mPlayers;
    Phase mPhase = Phase::Waiting;
    uint64_t mCreatedMs;
    bool mAnyReady = false;
    uint64_t mFirstReadyMs = 0;
    bool mStateDue = false;
    bool mAnyState = false;
    uint64_t mLastStateMs = 0;
    std::string mSharedData;
    uint64_t mSharedTimestamp = 0;
    bool mSharedCutLogged = false;
    // The Quits still to be told again.
    struct QuitRepeat
    {
        std::shared_ptr<const std::string> bytes;
        unsigned left;
        uint64_t nextMs;
    };
    std::vector<QuitRepeat> mQuitRepeats;
    std::array<uint64_t, DropKinds> mDropped{};
    lobbynet::RefusalLog mDropLog;
    bool mFinished = false;
};
