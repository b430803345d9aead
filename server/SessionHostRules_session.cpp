// The session's course: its start, players leaving, its end, the ticks, and
// the SessionState every running player gets.
#include "SessionHostRules.h"

#include "net/lobbynet/NetLog.h"
#include "net/lobbynet/Protocol.h"

#include <algorithm>

using lobbynet::Json;
namespace backend = lobbynet::backend;

// While Waiting, a tick only decides whether to end or start the session. Once started, it checks
// each player in the session for silence, sends any Start that is due, repeats pending Quits and
// then offers a SessionState, so running players get one about every TickMs even when no Update
// asks for it.
void SessionHostRules::tick(uint64_t nowMs, Outbox& out)
{
    if(mPhase == Phase::Ended)
        return;
    mDropLog.flush(nowMs);
    if(mPhase == Phase::Waiting)
    {
        if(!mAnyReady)
        {
            // With no Ready at all, the session ends FirstReadyWaitMs after it was created:
            // created at 1000, it ends at the first tick at or past 31000.
            if(nowMs - mCreatedMs >= FirstReadyWaitMs)
                end("no member was ready in time");
            return;
        }
        // The start waits StartWaitMs after the first Ready, but never past StartLatestMs after
        // creation: created at 0 with a first Ready at 10000, it starts at 17000, not 25000. The
        // same tick then goes on to the running checks below.
        if(nowMs - mFirstReadyMs < StartWaitMs && nowMs - mCreatedMs < StartLatestMs)
            return;
        startSession(nowMs, out);
    }

    for(Player& player : mPlayers)
    {
        if(!inSession(player))
            continue;
        // A Starting player gets the longer limit because its client asks again only after a whole
        // wait. The nowMs > lastHeardMs test keeps the unsigned subtraction from wrapping.
        const uint64_t limit = player.stage == Stage::Running ? RunningSilenceMs : StartingSilenceMs;
        if(nowMs > player.lastHeardMs && nowMs - player.lastHeardMs > limit)
            leave(player, "was silent too long", nowMs, out);
        // leave ends the session when this was the last player in it, so nothing more is checked
        // or sent to the others.
        if(mPhase == Phase::Ended)
            return;
        if(player.stage == Stage::Starting)
            sendStartIfDue(player, nowMs, out);
    }
    repeatQuits(nowMs, out);
    broadcastState(nowMs, out);
}

void SessionHostRules::flush(uint64_t nowMs, Outbox& out)
{
    // flushDueMs is empty outside Running or when no Update asked for a state, so a flush then
    // sends nothing.
    const std::optional<uint64_t> due = flushDueMs();
    if(due && *due <= nowMs)
        broadcastState(nowMs, out);
}

std::optional<uint64_t> SessionHostRules::flushDueMs() const
{
    if(mPhase != Phase::Running || !mStateDue)
        return std::nullopt;
    // Before any state has gone there is no gap to keep, and 0 makes it due at once. Otherwise a
    // last state at 1000 makes the next due at 1016.
    return mAnyState ? mLastStateMs + MinStateGapMs : 0;
}

void SessionHostRules::startSession(uint64_t nowMs, Outbox& out)
{
    // The phase is set first so that the leave calls below can end the session when no one is
    // left, which leave checks only while Running.
    mPhase = Phase::Running;
    std::string names;
    for(Player& player : mPlayers)
    {
        if(player.stage != Stage::Ready)
            continue;
        player.stage = Stage::Starting;
        // Example: with a SUCC sent at 990 and the start at 1000, the first Start goes at 1190.
        // With no SUCC it goes now.
        player.nextStartMs = player.succSent ? std::max(nowMs, player.succSentMs + SuccBeforeStartMs) : nowMs;
        sendStartIfDue(player, nowMs, out);
        names += (names.empty() ? "" : ", ") + player.name;
    }
    log("startSession", "started with " + names);
    // The Quits of those left out wait, like every relay, until each client
    // shows it runs: before its Start arrives it would take one for a failure.
    for(Player& player : mPlayers)
    {
        if(player.stage == Stage::Waiting)
            leave(player, "was not ready in time and is left out", nowMs, out);
    }
}

void SessionHostRules::sendStartIfDue(Player& player, uint64_t nowMs, Outbox& out)
{
    if(nowMs < player.nextStartMs)
        return;
    // Its client waits at most two periods after its first Ready, and one after
    // its latest; past that it has started or given up.
    const uint64_t mayWaitUntil = std::max(player.boundMs + 2 * ClientWaitMs, player.lastReadyMs + ClientWaitMs);
    // The limit is the later of two waits after its first Ready and one after its latest Ready. A
    // Start due past that is not sent, and nextStartMs stays unchanged, so later ticks skip the
    // player the same way.
    if(player.nextStartMs > mayWaitUntil)
        return;
    out.push_back({player.endpoint, text({{"jsonClass", backend::Start}}), player.local});
    // While the player stays Starting, its Start is sent again every StartAgainAfterMs.
    player.nextStartMs = nowMs + StartAgainAfterMs;
}

void SessionHostRules::leave(Player& player, const char* why, uint64_t nowMs, Outbox& out)
{
    // Once Gone, the player is out of inSession: it gets no sends, no silence checks and no record
    // in the state, and its held relays are discarded.
    player.stage = Stage::Gone;
    player.held.clear();
    log("leave", player.name + " " + why);
    // Without its host the computer cars have no source; the guests must not
    // go on applying its last shared state.
    if(player.name == mHostPlayer)
    {
        mSharedData.clear();
        mSharedTimestamp = 0;
    }
    const std::shared_ptr<const std::string> quit = text({{"jsonClass", backend::Quit}, {"playerName", player.name}});
    // The Quit goes now to the others and is held for those still Starting. It is also queued for
    // QuitRepeats more sends, QuitRepeatEveryMs apart.
    sendToAll(quit, out, &player);
    mQuitRepeats.push_back({quit, QuitRepeats, nowMs + QuitRepeatEveryMs});
    // Only while Running does losing the last player end the session. While Waiting, the start and
    // first-Ready deadlines in tick decide.
    if(mPhase == Phase::Running &&
       std::none_of(mPlayers.begin(), mPlayers.end(), [this](const Player& p) { return inSession(p); }))
        end("its last player is gone");
}

void SessionHostRules::repeatQuits(uint64_t nowMs, Outbox& out)
{
    // To whoever is in the session now: the one who left gets nothing more
    // anyway, and a player still starting keeps them for when it runs.
    for(QuitRepeat& repeat : mQuitRepeats)
    {
        // A repeat goes out again QuitRepeatEveryMs after the tick that sent it. A leave at 1000
        // thus repeats at about 1500, 2000, 2500 and 3000, within a tick's slack, and is then
        // erased.
        if(nowMs < repeat.nextMs)
            continue;
        sendToAll(repeat.bytes, out);
        --repeat.left;
        repeat.nextMs = nowMs + QuitRepeatEveryMs;
    }
    mQuitRepeats.erase(std::remove_if(mQuitRepeats.begin(), mQuitRepeats.end(),
                                      [](const QuitRepeat& repeat) { return repeat.left == 0; }),
                       mQuitRepeats.end());
}

void SessionHostRules::end(const char* why)
{
    // From now on tick returns at once, and nothing moves the phase out of Ended.
    mPhase = Phase::Ended;
    log("end", std::string("ended: ") + why);
    finish();
}

void SessionHostRules::finish()
{
    // The counts are logged once, whichever of end or the host's own stop comes first.
    if(mFinished)
        return;
    mFinished = true;
    std::string counts;
    for(size_t kind = 0; kind < DropKinds; ++kind)
    {
        if(mDropped[kind] > 0)
            counts += (counts.empty() ? "" : ", ") + std::to_string(mDropped[kind]) + " " +
                      dropKindText(static_cast<DropKind>(kind));
    }
    if(!counts.empty())
        log("finish", "datagrams dropped: " + counts);
}

void SessionHostRules::sendTo(Player& player, const std::shared_ptr<const std::string>& bytes, Outbox& out)
{
    // Running players get the bytes now. Starting ones keep up to MaxHeldPerPlayer shared texts
    // and drop any beyond that. Players in any other stage get nothing.
    if(player.stage == Stage::Running)
        out.push_back({player.endpoint, bytes, player.local});
    else if(player.stage == Stage::Starting && player.held.size() < MaxHeldPerPlayer)
        player.held.push_back(bytes);
}

void SessionHostRules::sendToAll(const std::shared_ptr<const std::string>& bytes, Outbox& out, const Player* except)
{
    for(Player& player : mPlayers)
    {
        if(&player != except)
            sendTo(player, bytes, out);
    }
}

bool SessionHostRules::weak(const Player& player, uint64_t nowMs) const
{
    // The window reaches back WeakWindowMs but never before the first Update. Example: first
    // Update at 0 and now at 3500 gives 10 expected; with 7 arrived, 3 are missing and 12 > 10, so
    // weak; with 8 arrived, 2 are missing and 8 > 10 fails.
    if(!player.hasUpdate)
        return false;
    const uint64_t windowStart = std::max(player.firstUpdateMs, nowMs > WeakWindowMs ? nowMs - WeakWindowMs : 0);
    const uint64_t expected = std::min<uint64_t>(WeakWindowUpdates, (nowMs - windowStart) / UpdateEveryMs);
    const uint64_t arrived = static_cast<uint64_t>(
        std::count_if(player.updateArrivals.begin(), player.updateArrivals.end(),
                      [windowStart](uint64_t at) { return at >= windowStart; }));
    const uint64_t missing = expected > arrived ? expected - arrived : 0;
    return missing * 4 > expected;
}

void SessionHostRules::broadcastState(uint64_t nowMs, Outbox& out)
{
    // The request is cleared here, so both tick and flush consume it, even when no player is
    // running and nothing goes out.
    mStateDue = false;
    if(std::none_of(mPlayers.begin(), mPlayers.end(), [](const Player& p) { return p.stage == Stage::Running; }))
        return;

    // Records list every player in the session, Starting ones too, while the datagram itself goes
    // only to Running players.
    std::vector<const Player*> listed;
    for(const Player& player : mPlayers)
    {
        if(inSession(player))
            listed.push_back(&player);
    }
    // Every text a peer sent is at most one datagram, but twelve of them are
    // not: while the whole would be too large, the largest state is left out of
    // this one (its record stays, with empty data).
    std::vector<bool> cut(listed.size(), false);
    bool cutShared = false;
    for(;;)
    {
        Json records = Json::array();
        for(size_t i = 0; i < listed.size(); ++i)
        {
            const Player& player = *listed[i];
            records.push_back({{"name", player.name},
                               {"data", cut[i] ? std::string() : player.data},
                               {"timestamp", player.timestamp},
                               {"alive", nowMs - player.lastHeardMs < AliveSilenceMs},
                               {"weak", weak(player, nowMs)}});
        }
        auto state = std::make_shared<const std::string>(lobbynet::dumpJson(
            {{"jsonClass", backend::SessionState},
             {"data", lobbynet::dumpJson(records)},
             {"sharedData", cutShared ? std::string() : mSharedData},
             {"sharedTimestamp", mSharedTimestamp}}));
        // Only a state that fits goes out, and its time starts the MinStateGapMs gap that flush
        // keeps.
        if(state->size() <= lobbynet::MaxDatagramBytes)
        {
            mAnyState = true;
            mLastStateMs = nowMs;
            for(const Player& player : mPlayers)
            {
                if(player.stage == Stage::Running)
                    out.push_back({player.endpoint, state, player.local});
            }
            return;
        }
        // The largest text still in is cut next. The shared data wins a tie, since a player's data
        // replaces it only when strictly larger. Each pass cuts one text until the state fits or
        // nothing is left to cut.
        size_t largest = listed.size();
        size_t largestSize = cutShared ? 0 : mSharedData.size();
        for(size_t i = 0; i < listed.size(); ++i)
        {
            if(!cut[i] && listed[i]->data.size() > largestSize)
            {
                largest = i;
                largestSize = listed[i]->data.size();
            }
        }
        if(largestSize == 0)
            return;   // names alone cannot fill a datagram; nothing sensible to send
        if(largest == listed.size())
        {
            cutShared = true;
            if(!mSharedCutLogged)
            {
                mSharedCutLogged = true;
                log("broadcastState", "the shared data left out of a state: too large to fit one datagram with the "
                                      "players' (logged once)");
            }
            continue;
        }
        cut[largest] = true;
        // findByName turns the const record back into the player whose once-only log flag is set.
        Player& player = *findByName(listed[largest]->name);
        if(!player.dataCutLogged)
        {
            player.dataCutLogged = true;
            log("broadcastState", player.name + "'s data left out of a state: too large to fit one datagram with the "
                                                "others (logged once per player)");
        }
    }
}

void SessionHostRules::log(const char* method, const std::string& line) const
{
    lobbynet::netLog(std::string("[SessionHostRules::") + method + "]: session " + std::to_string(mSessionId) + " \"" +
                     mSessionName + "\": " + line);
}
