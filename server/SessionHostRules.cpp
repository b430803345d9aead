// What comes in: the envelope, who may say what from where, and the answers.
#include "SessionHostRules.h"

#include "net/lobbynet/NetLog.h"
#include "net/lobbynet/Protocol.h"

#include <algorithm>

using lobbynet::Json;
namespace backend = lobbynet::backend;

namespace
{
    // A lobby listening on both IP versions sees IPv4 peers as mapped IPv6
    // addresses; a member is the same machine either way.
    asio::ip::address plain(const asio::ip::address& address)
    {
        if(address.is_v6() && address.to_v6().is_v4_mapped())
            return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
        return address;
    }

    // A peer's text in our log: one line, not too long.
    std::string printable(const std::string& text)
    {
        constexpr size_t maxLength = 48;
        std::string out;
        for(char c : text.substr(0, maxLength))
            out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
        return text.size() > maxLength ? out + "..." : out;
    }
}

std::string SessionHostRules::endpointText(const Endpoint& endpoint)
{
    return plain(endpoint.address()).to_string() + ":" + std::to_string(endpoint.port());
}

SessionHostRules::SessionHostRules(uint32_t sessionId, std::string sessionName, const std::vector<SessionMember>& members,
                                   std::string hostPlayer, uint64_t nowMs)
    : mSessionId(sessionId)
    , mSessionName(std::move(sessionName))
    , mHostPlayer(std::move(hostPlayer))
    , mCreatedMs(nowMs)
    , mDropLog([this](const std::string& line) { log("receive", line); }, DropReportMs)
{
    for(const SessionMember& member : members)
    {
        // The lobby keeps names unique; a repeated one could never be told apart here.
        if(member.name.empty() || findByName(member.name))
            continue;
        mPlayers.emplace_back(member.name, plain(member.address), nowMs);
    }
}

std::shared_ptr<const std::string> SessionHostRules::text(const Json& message)
{
    return std::make_shared<const std::string>(lobbynet::dumpJson(message));
}

const char* SessionHostRules::dropKindText(DropKind kind)
{
    switch(kind)
    {
    case NotEnvelope: return "not a session envelope";
    case OtherSession: return "for another session";
    case Malformed: return "malformed";
    case UnknownType: return "of an unknown type";
    case NotMember: return "Ready for a name that is not a member";
    case WrongAddress: return "Ready from another address than the member's lobby connection";
    case Stranger: return "not from the port the named player is bound to";
    case Early: return "before the start";
    case TooLarge: return "too large";
    case OverBudget: return "over the player's relay budget";
    case DropKinds: break;
    }
    return "?";
}

void SessionHostRules::drop(DropKind kind, const Endpoint& from, const std::string& detail, uint64_t nowMs)
{
    // The first of each kind from each sender in full, then counts: a flood of
    // junk must not become a flood of log.
    ++mDropped[kind];
    const std::string sender = endpointText(from);
    mDropLog.note(sender, std::string("dropped (") + dropKindText(kind) + ")",
                  "dropped a datagram from " + sender + ", " + dropKindText(kind) + " (" + detail +
                      "); more of this kind from there are counted every " + std::to_string(DropReportMs / 1000) +
                      " s",
                  nowMs);
}

SessionHostRules::Player* SessionHostRules::findByName(const std::string& name)
{
    for(Player& player : mPlayers)
    {
        if(player.name == name)
            return &player;
    }
    return nullptr;
}

SessionHostRules::Player* SessionHostRules::findByEndpoint(const Endpoint& endpoint)
{
    for(Player& player : mPlayers)
    {
        if(player.bound && player.endpoint == endpoint)
            return &player;
    }
    return nullptr;
}

bool SessionHostRules::inSession(const Player& player) const
{
    return player.stage == Stage::Starting || player.stage == Stage::Running;
}

void SessionHostRules::receive(const std::string& datagram, const Endpoint& from, uint64_t nowMs, Outbox& out,
                               const asio::ip::address& local)
{
    if(mPhase == Phase::Ended)
        return;
    mLocal = local;
    if(datagram.size() > lobbynet::MaxDatagramBytes)
    {
        drop(TooLarge, from, std::to_string(datagram.size()) + " bytes", nowMs);
        return;
    }
    const std::optional<Json> envelope = lobbynet::parseJsonObject(datagram);
    std::string type;
    std::string innerText;
    if(!envelope || !lobbynet::getString(*envelope, "jsonClass", type) || type != backend::Envelop ||
       !lobbynet::getString(*envelope, "data", innerText))
    {
        drop(NotEnvelope, from, std::to_string(datagram.size()) + " bytes", nowMs);
        return;
    }
    uint32_t sessionId = 0;
    if(!lobbynet::getUInt32(*envelope, "sessionId", sessionId) || sessionId != mSessionId)
    {
        const std::string given =
            envelope->contains("sessionId") ? lobbynet::dumpJson((*envelope)["sessionId"]) : std::string("missing");
        drop(OtherSession, from, "sessionId " + printable(given), nowMs);
        return;
    }
    const std::optional<Json> inner = lobbynet::parseJsonObject(innerText);
    if(!inner || !lobbynet::getString(*inner, "jsonClass", type))
    {
        drop(Malformed, from, "its data is not a message", nowMs);
        return;
    }

    if(type == backend::Ready)
        onReady(*inner, from, nowMs, out);
    else if(type == backend::ClockSync)
        onClockSync(*inner, from, nowMs, out);
    else if(type == backend::Update || type == backend::KeepAlive || type == backend::RequestSync ||
            type == backend::Quit || type == backend::Message)
        onNamed(type, *inner, from, nowMs, out);
    else
        drop(UnknownType, from, printable(type), nowMs);
}

void SessionHostRules::onReady(const Json& inner, const Endpoint& from, uint64_t nowMs, Outbox& out)
{
    std::string name;
    if(!lobbynet::getString(inner, "playerName", name))
    {
        drop(Malformed, from, "Ready without a playerName", nowMs);
        return;
    }
    Player* player = findByName(name);
    if(!player)
    {
        drop(NotMember, from, printable(name), nowMs);
        return;
    }
    if(plain(from.address()) != player->lobbyAddress)
    {
        drop(WrongAddress, from, name, nowMs);
        return;
    }
    if(player->stage == Stage::Gone)
    {
        replyGone(*player, from, nowMs, out);
        return;
    }
    if(mPhase == Phase::Running)
    {
        // Its Start may have been lost: it asks again, from its seat. One that
        // already runs sent this before its Start arrived.
        if(!player->bound || player->endpoint != from)
        {
            drop(Stranger, from, "Ready for " + name + " after the start", nowMs);
            return;
        }
        // Not answered here: Start goes to it again in a moment anyway, and this
        // Ready may have crossed a Start that has already arrived.
        if(player->stage == Stage::Starting)
        {
            player->lastHeardMs = nowMs;
            player->lastReadyMs = nowMs;
            player->local = mLocal;
        }
        return;
    }

    const Player* holder = findByEndpoint(from);
    if(holder && holder != player)
    {
        drop(Stranger, from, "Ready for " + name + " from the port of " + holder->name, nowMs);
        return;
    }
    if(player->bound && player->endpoint != from)
    {
        // Its seat is the port of its first Ready, for the whole session: a Ready
        // under its name from elsewhere would take the Start and its place.
        drop(Stranger, from, "Ready for " + name + ", whose seat is " + endpointText(player->endpoint), nowMs);
        return;
    }
    player->lastHeardMs = nowMs;
    player->lastReadyMs = nowMs;
    player->local = mLocal;
    if(player->bound)
        return;
    player->bound = true;
    player->endpoint = from;
    player->boundMs = nowMs;
    player->stage = Stage::Ready;
    log("onReady", name + " is ready at " + endpointText(from));
    if(!mAnyReady)
    {
        mAnyReady = true;
        mFirstReadyMs = nowMs;
    }
    const bool allReady =
        std::all_of(mPlayers.begin(), mPlayers.end(), [](const Player& p) { return p.stage == Stage::Ready; });
    if(allReady)
    {
        // The last one gets Start alone: a "SUCC" sent with it could arrive after
        // it, and a running client takes a late "SUCC" for a broken datagram.
        startSession(nowMs, out);
        return;
    }
    out.push_back({from, std::make_shared<const std::string>(backend::ReplySucc), mLocal});
    player->succSent = true;
    player->succSentMs = nowMs;
}

void SessionHostRules::onClockSync(const Json& inner, const Endpoint& from, uint64_t nowMs, Outbox& out)
{
    // It names nobody: it counts from a bound port only.
    Player* player = findByEndpoint(from);
    if(!player)
    {
        drop(Stranger, from, "ClockSync", nowMs);
        return;
    }
    if(player->stage == Stage::Gone)
    {
        replyGone(*player, from, nowMs, out);
        return;
    }
    if(mPhase != Phase::Running)
    {
        drop(Early, from, "ClockSync from " + player->name, nowMs);
        return;
    }
    uint64_t id = 0;
    uint64_t requestTime = 0;
    if(!lobbynet::getUInt64(inner, "id", id) || !lobbynet::getUInt64(inner, "requestTime", requestTime))
    {
        drop(Malformed, from, "ClockSync without a numeric id and requestTime", nowMs);
        return;
    }
    heard(*player, nowMs, out);
    sendTo(*player,
           text({{"jsonClass", backend::ClockSync}, {"id", id}, {"requestTime", requestTime}, {"responseTime", nowMs}}),
           out);
}

void SessionHostRules::onNamed(const std::string& type, const Json& inner, const Endpoint& from, uint64_t nowMs,
                               Outbox& out)
{
    const char* nameKey = type == backend::Message ? "sender" : "playerName";
    std::string name;
    if(!lobbynet::getString(inner, nameKey, name))
    {
        drop(Malformed, from, type + " without a " + nameKey, nowMs);
        return;
    }
    Player* player = findByName(name);
    if(!player || !player->bound || player->endpoint != from)
    {
        drop(Stranger, from, type + " naming " + printable(name), nowMs);
        return;
    }
    if(player->stage == Stage::Gone)
    {
        replyGone(*player, from, nowMs, out);
        return;
    }
    if(mPhase != Phase::Running)
    {
        drop(Early, from, type + " from " + name, nowMs);
        return;
    }

    if(type == backend::Update)
        onUpdate(*player, inner, from, nowMs, out);
    else if(type == backend::RequestSync)
        onRequestSync(*player, inner, from, nowMs, out);
    else if(type == backend::KeepAlive)
    {
        heard(*player, nowMs, out);
        sendTo(*player, text({{"jsonClass", backend::KeepAlive}, {"timestamp", nowMs}}), out);
    }
    else if(type == backend::Message)
    {
        std::string data;
        if(!lobbynet::getString(inner, "data", data))
        {
            drop(Malformed, from, "Message without data", nowMs);
            return;
        }
        heard(*player, nowMs, out);
        if(!takeRelay(*player, "Message", from, nowMs))
            return;
        sendToAll(text({{"jsonClass", backend::Message}, {"sender", player->name}, {"data", data}}), out);
    }
    else   // Quit
        leave(*player, "quit", nowMs, out);
}

void SessionHostRules::onUpdate(Player& player, const Json& inner, const Endpoint& from, uint64_t nowMs, Outbox& out)
{
    std::string data;
    uint64_t timestamp = 0;
    if(!lobbynet::getString(inner, "data", data) || !lobbynet::getUInt64(inner, "timestamp", timestamp))
    {
        drop(Malformed, from, "Update without data or timestamp", nowMs);
        return;
    }
    heard(player, nowMs, out);
    std::deque<uint64_t>& arrivals = player.updateArrivals;
    arrivals.push_back(nowMs);
    // Only the window "weak" looks at is kept, and never more than a flood's worth.
    while(!arrivals.empty() && (arrivals.size() > 2 * WeakWindowUpdates || arrivals.front() + WeakWindowMs < nowMs))
        arrivals.pop_front();
    if(!player.hasUpdate)
        player.firstUpdateMs = nowMs;
    // An update that the network held back behind a newer one is stale: the
    // newer state stays.
    if(player.hasUpdate && timestamp < player.timestamp)
        return;
    player.hasUpdate = true;
    player.data = std::move(data);
    player.timestamp = timestamp;
    if(player.name == mHostPlayer)
    {
        mSharedData.clear();
        lobbynet::getString(inner, "sharedData", mSharedData);
        mSharedTimestamp = timestamp;
    }
    mStateDue = true;
}

void SessionHostRules::onRequestSync(Player& player, const Json& inner, const Endpoint& from, uint64_t nowMs,
                                     Outbox& out)
{
    uint32_t syncId = 0;
    uint32_t seqIdx = 0;
    if(!lobbynet::getUInt32(inner, "syncId", syncId) || !lobbynet::getUInt32(inner, "seqIdx", seqIdx))
    {
        drop(Malformed, from, "RequestSync without syncId or seqIdx", nowMs);
        return;
    }
    heard(player, nowMs, out);
    if(seqIdx >= backend::SeqIdxSpace)
    {
        if(takeRelay(player, "RequestSync", from, nowMs))
            sendToAll(text({{"jsonClass", backend::Sync}, {"syncId", syncId}, {"seqIdx", backend::SeqIdxUnreliable}}),
                      out);
        return;
    }
    // A reliable request comes again until its Ack arrives; the others hear of it once.
    std::deque<uint32_t>& recent = player.recentSeqIdx;
    if(std::find(recent.begin(), recent.end(), seqIdx) != recent.end())
    {
        sendTo(player, text({{"jsonClass", backend::Ack}, {"seqIdx", seqIdx}}), out);
        return;
    }
    // Over the budget it is not acknowledged: its client sends it again a second later.
    if(!takeRelay(player, "RequestSync", from, nowMs))
        return;
    sendTo(player, text({{"jsonClass", backend::Ack}, {"seqIdx", seqIdx}}), out);
    recent.push_back(seqIdx);
    // The client keeps at most this many unacknowledged, so an older number is
    // one it may use again after the sequence wraps.
    if(recent.size() > backend::MaxPendingReliable)
        recent.pop_front();
    sendToAll(text({{"jsonClass", backend::Sync}, {"syncId", syncId}, {"seqIdx", seqIdx}}), out);
}

void SessionHostRules::heard(Player& player, uint64_t nowMs, Outbox& out)
{
    player.lastHeardMs = nowMs;
    player.local = mLocal;
    if(player.stage != Stage::Starting)
        return;
    // Its client is running: what was kept for it can go now, in order.
    player.stage = Stage::Running;
    for(const std::shared_ptr<const std::string>& bytes : player.held)
        out.push_back({player.endpoint, bytes, player.local});
    player.held.clear();
}

bool SessionHostRules::takeRelay(Player& player, const std::string& what, const Endpoint& from, uint64_t nowMs)
{
    if(player.relays.take(nowMs))
        return true;
    drop(OverBudget, from,
         what + " from " + player.name + ", past " + std::to_string(RelaysPerSecond) + " relayed a second (bursts of " +
             std::to_string(RelayBurst) + ")",
         nowMs);
    return false;
}

void SessionHostRules::replyGone(Player& player, const Endpoint& to, uint64_t nowMs, Outbox& out)
{
    // Its own Quit stops a client that is still talking to a session it has
    // left; a client still starting up takes it for a refused start at once
    // instead of waiting out its time-out. At most one a second.
    if(player.quitToldOnce && nowMs - player.lastQuitReplyMs < 1000)
        return;
    player.quitToldOnce = true;
    player.lastQuitReplyMs = nowMs;
    out.push_back({to, text({{"jsonClass", backend::Quit}, {"playerName", player.name}}), mLocal});
}
