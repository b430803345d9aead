/*
 * Queues the texts bound for one connection, keeping running counts and byte totals apart for
 * relayed member Messages and for the lobby's own texts. push files plain texts as Relayed or Own
 * entries, and merges a room's joins and departures into one News entry that a RoomNews folds into
 * Updates. A leaver's departure may be deferred to just after its last relayed Message. settle
 * drops relayed Messages past the limits and reports own texts past theirs. take hands out the
 * front text, and written marks it sent so mProgressMs tracks how long the socket has stalled.
 */
#include "SendQueue.h"

#include "net/lobbynet/Protocol.h"

namespace frontend = lobbynet::frontend;

namespace
{
    bool isDeparture(uint8_t flags)
    {
        return flags == frontend::FlagLeft || flags == frontend::FlagIsEjected;
    }
}

void SendQueue::startWaiting(uint64_t nowMs)
{
    // Only an idle queue restarts the clock, so a stuck socket's wait keeps growing as more texts
    // arrive.
    if(mQueue.empty() && !mWriting)
        mProgressMs = nowMs;   // the wait for the socket starts now
}

void SendQueue::add(Entry entry)
{
    insert(mQueue.size(), std::move(entry));
}

void SendQueue::insert(size_t at, Entry entry)
{
    // The counters follow every insert and erase, so settle checks the limits without scanning the
    // queue.
    if(entry.kind == Kind::Relayed)
    {
        mRelayed += 1;
        mRelayedBytes += entry.text.size();
        ++mRelayedBy[entry.relayedFrom];
    }
    else
    {
        mOwn += entry.count;
        mOwnBytes += entry.bytes;
    }
    mQueue.insert(mQueue.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
}

void SendQueue::uncount(const Entry& entry)
{
    if(entry.kind == Kind::Relayed)
    {
        mRelayed -= 1;
        mRelayedBytes -= entry.text.size();
        const auto found = mRelayedBy.find(entry.relayedFrom);
        // A sender's key goes once its count reaches zero, so dropOne only ever sees senders with
        // Messages waiting.
        if(found != mRelayedBy.end() && --found->second == 0)
            mRelayedBy.erase(found);
    }
    else
    {
        mOwn -= entry.count;
        mOwnBytes -= entry.bytes;
    }
}

void SendQueue::erase(size_t at)
{
    uncount(mQueue[at]);
    mQueue.erase(mQueue.begin() + static_cast<std::ptrdiff_t>(at));
}

void SendQueue::reweigh(Entry& entry)
{
    mOwn -= entry.count;
    mOwnBytes -= entry.bytes;
    // After a fold or a take, a merged entry weighs as its Updates, each counted at updateBytes().
    entry.count = entry.news->updates();
    entry.bytes = entry.count * entry.news->updateBytes();
    mOwn += entry.count;
    mOwnBytes += entry.bytes;
}

size_t SendQueue::openNews(const std::string& room) const
{
    // Searches back from the end, past Relayed and Departure entries, but never past an Own text,
    // so a change cannot merge ahead of a text queued before it.
    for(size_t i = mQueue.size(); i-- > 0;)
    {
        const Entry& entry = mQueue[i];
        if(entry.kind == Kind::Own)
            break;
        if(entry.kind == Kind::News && (entry.news ? entry.news->room() : entry.change->room.name) == room)
            return entry.news && entry.news->started() ? mQueue.size() : i;
    }
    return mQueue.size();
}

size_t SendQueue::departureOf(const RoomNews& news, const std::string& player) const
{
    for(size_t i = mQueue.size(); i-- > 0;)
    {
        const Entry& entry = mQueue[i];
        if(entry.kind == Kind::Departure && entry.news.get() == &news && entry.text == player)
            return i;
    }
    return mQueue.size();
}

SendQueue::Pushed SendQueue::push(std::string text, ClientId relayedFrom, uint64_t nowMs)
{
    startWaiting(nowMs);
    const size_t size = text.size();
    add(Entry{relayedFrom != 0 ? Kind::Relayed : Kind::Own, std::move(text), relayedFrom, nullptr, nullptr, 1, size});
    return settle({});
}

SendQueue::Pushed SendQueue::push(std::shared_ptr<const RoomChange> change, uint64_t nowMs)
{
    const uint8_t flags = change->flags;
    // A closed room is told as it is: nothing follows it to merge with.
    if(flags != 0 && flags != frontend::FlagJoined && !isDeparture(flags))
        return push(change->text, 0, nowMs);
    startWaiting(nowMs);
    const size_t at = openNews(change->room.name);
    if(at == mQueue.size())
    {
        const size_t size = change->text.size();
        add(Entry{Kind::News, {}, 0, std::move(change), nullptr, 1, size});
        return settle({});
    }

    Entry& entry = mQueue[at];
    // The first merge turns the lone change into a RoomNews.
    if(!entry.news)
        entry.news = std::make_shared<RoomNews>(std::move(entry.change));
    const std::shared_ptr<RoomNews> news = entry.news;
    if(flags == frontend::FlagJoined && news->deferred(change->player))
    {
        // Back before its departure was told.
        const size_t departure = departureOf(*news, change->player);
        // The player's deferred departure entry is dropped, so it is not told before the rejoin.
        if(departure < mQueue.size())
            erase(departure);
    }
    Pushed pushed;
    if(isDeparture(flags))
        pushed = depart(at, news, std::move(change));
    else
        news->fold(std::move(change));
    reweigh(mQueue[at]);
    return settle(pushed);
}

SendQueue::Pushed SendQueue::depart(size_t at, const std::shared_ptr<RoomNews>& news,
                                    std::shared_ptr<const RoomChange> change)
{
    const ClientId leaver = change->playerClient;
    size_t lastWord = mQueue.size();
    // Finds the leaver's latest Relayed Message after the News entry, if any.
    for(size_t i = mQueue.size(); i-- > at + 1 && lastWord == mQueue.size();)
    {
        if(mQueue[i].kind == Kind::Relayed && mQueue[i].relayedFrom == leaver)
            lastWord = i;
    }
    Pushed pushed;
    // Deferring lets members read the leaver's last Messages before its departure, up to
    // MaxDeferredDepartures per RoomNews.
    if(lastWord != mQueue.size() && news->deferrals() < MaxDeferredDepartures)
    {
        Entry departure{Kind::Departure, change->player, 0, nullptr, news, 1, news->updateBytes()};
        news->defer(std::move(change));
        insert(lastWord + 1, std::move(departure));
        return pushed;
    }
    news->fold(std::move(change));
    // Otherwise the leaver's Messages after the News entry are erased and counted in departed.
    for(size_t i = mQueue.size(); i-- > at + 1;)
    {
        if(mQueue[i].kind == Kind::Relayed && mQueue[i].relayedFrom == leaver)
        {
            erase(i);
            ++pushed.departed;
        }
    }
    return pushed;
}

SendQueue::Pushed SendQueue::settle(Pushed pushed)
{
    // Each pass drops one Message until both limits hold or no Relayed entry is left.
    while((mRelayed > MaxMessages || mRelayedBytes > MaxBytes) && dropOne())
        ++pushed.dropped;
    // The own texts are never dropped; overflow only reports them past their limits.
    pushed.overflow = mOwn > MaxOwnMessages || mOwnBytes > MaxOwnBytes;
    return pushed;
}

bool SendQueue::dropOne()
{
    // With member A holding 3 waiting Messages and B holding 1, A's oldest is the one erased.
    ClientId heaviest = 0;
    size_t most = 0;
    for(const auto& [member, waiting] : mRelayedBy)
    {
        if(waiting > most)
        {
            heaviest = member;
            most = waiting;
        }
    }
    if(most == 0)
        return false;
    size_t at = 0;
    // This cannot run off the end, because mRelayedBy counts heaviest's entries still in the
    // queue.
    while(mQueue[at].kind != Kind::Relayed || mQueue[at].relayedFrom != heaviest)
        ++at;
    erase(at);
    return true;
}

std::string SendQueue::take()
{
    // The queue must not be empty.
    Entry& oldest = mQueue.front();
    mWriting = true;
    // A merged entry may yield several texts, so it stays at the front until finished().
    if(oldest.news && oldest.kind == Kind::News)
    {
        std::string text = oldest.news->take();
        if(oldest.news->finished())
            erase(0);
        else
            reweigh(oldest);
        return text;
    }
    uncount(oldest);
    std::string text;
    if(oldest.kind == Kind::Departure)
        text = oldest.news->takeDeparture(oldest.text);
    else if(oldest.kind == Kind::News)
        text = oldest.change->text;
    else
        text = std::move(oldest.text);
    mQueue.pop_front();
    return text;
}

void SendQueue::written(uint64_t nowMs)
{
    mWriting = false;
    mProgressMs = nowMs;
}

void SendQueue::clear()
{
    // Drops every entry and count; mProgressMs stays as it was.
    mQueue.clear();
    mRelayedBy.clear();
    mRelayed = mRelayedBytes = mOwn = mOwnBytes = 0;
    mWriting = false;
}
