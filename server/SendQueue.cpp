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
    if(mQueue.empty() && !mWriting)
        mProgressMs = nowMs;   // the wait for the socket starts now
}

void SendQueue::add(Entry entry)
{
    insert(mQueue.size(), std::move(entry));
}

void SendQueue::insert(size_t at, Entry entry)
{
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
    entry.count = entry.news->updates();
    entry.bytes = entry.count * entry.news->updateBytes();
    mOwn += entry.count;
    mOwnBytes += entry.bytes;
}

size_t SendQueue::find(const RoomNews& news, Kind kind, const std::string& player) const
{
    for(size_t i = mQueue.size(); i-- > 0;)
    {
        const Entry& entry = mQueue[i];
        if(entry.kind == kind && entry.news.get() == &news && (kind != Kind::Departure || entry.text == player))
            return i;
    }
    return mQueue.size();
}

SendQueue::Pushed SendQueue::push(std::string text, ClientId relayedFrom, uint64_t nowMs)
{
    startWaiting(nowMs);
    Entry entry{relayedFrom != 0 ? Kind::Relayed : Kind::Own, std::move(text), relayedFrom, nullptr, 1, 0};
    entry.bytes = entry.text.size();
    // The room's news is not told across the room's other messages: a session
    // start, say, names the players as they stood when it came.
    if(entry.kind == Kind::Own)
        mOpen.clear();
    add(std::move(entry));
    return settle({});
}

SendQueue::Pushed SendQueue::push(std::shared_ptr<const RoomChange> change, uint64_t nowMs)
{
    const uint8_t flags = change->flags;
    // A closed room is told as it is: nothing follows it to merge with.
    if(flags != 0 && flags != frontend::FlagJoined && !isDeparture(flags))
        return push(change->text, 0, nowMs);
    startWaiting(nowMs);
    const auto open = mOpen.find(change->room.name);
    if(open == mOpen.end())
    {
        auto news = std::make_shared<RoomNews>(change);
        mOpen.emplace(change->room.name, news);
        const size_t count = news->updates();
        add(Entry{Kind::News, {}, 0, news, count, count * news->updateBytes()});
        return settle({});
    }

    const std::shared_ptr<RoomNews> news = open->second;
    if(flags == frontend::FlagJoined && news->deferred(change->player))
        erase(find(*news, Kind::Departure, change->player));   // back before its departure was told
    const size_t at = find(*news, Kind::News);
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
    for(size_t i = mQueue.size(); i-- > at + 1 && lastWord == mQueue.size();)
    {
        if(mQueue[i].kind == Kind::Relayed && mQueue[i].relayedFrom == leaver)
            lastWord = i;
    }
    Pushed pushed;
    if(lastWord != mQueue.size() && news->deferrals() < MaxDeferredDepartures)
    {
        Entry departure{Kind::Departure, change->player, 0, news, 1, news->updateBytes()};
        news->defer(std::move(change));
        insert(lastWord + 1, std::move(departure));
        return pushed;
    }
    news->fold(std::move(change));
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
    while((mRelayed > MaxMessages || mRelayedBytes > MaxBytes) && dropOne())
        ++pushed.dropped;
    pushed.overflow = mOwn > MaxOwnMessages || mOwnBytes > MaxOwnBytes;
    return pushed;
}

bool SendQueue::dropOne()
{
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
    while(mQueue[at].kind != Kind::Relayed || mQueue[at].relayedFrom != heaviest)
        ++at;
    erase(at);
    return true;
}

std::string SendQueue::take()
{
    Entry& oldest = mQueue.front();
    mWriting = true;
    if(oldest.kind == Kind::News)
    {
        const auto open = mOpen.find(oldest.news->room());
        if(open != mOpen.end() && open->second == oldest.news)
            mOpen.erase(open);   // told from now on: what changes next is news of its own
        std::string text = oldest.news->take();
        if(oldest.news->finished())
            erase(0);
        else
            reweigh(oldest);
        return text;
    }
    uncount(oldest);
    std::string text =
        oldest.kind == Kind::Departure ? oldest.news->takeDeparture(oldest.text) : std::move(oldest.text);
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
    mQueue.clear();
    mRelayedBy.clear();
    mOpen.clear();
    mRelayed = mRelayedBytes = mOwn = mOwnBytes = 0;
    mWriting = false;
}
