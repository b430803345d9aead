#include "SendQueue.h"

SendQueue::Pushed SendQueue::push(std::string text, ClientId relayedFrom, uint64_t nowMs)
{
    if(mQueue.empty() && !mWriting)
        mProgressMs = nowMs;   // the wait for the socket starts now
    mBytes += text.size();
    mQueue.push_back(Entry{std::move(text), relayedFrom});
    if(relayedFrom != 0)
        ++mRelayedBy[relayedFrom];

    Pushed pushed;
    while((mQueue.size() > MaxMessages || mBytes > MaxBytes) && dropOne())
        ++pushed.dropped;
    pushed.overflow = mQueue.size() > MaxOwnMessages || mBytes > MaxOwnBytes;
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
    auto it = mQueue.begin();
    while(it->relayedFrom != heaviest)
        ++it;
    mBytes -= it->text.size();
    mQueue.erase(it);
    if(--mRelayedBy[heaviest] == 0)
        mRelayedBy.erase(heaviest);
    return true;
}

std::string SendQueue::take()
{
    Entry& oldest = mQueue.front();
    mBytes -= oldest.text.size();
    if(oldest.relayedFrom != 0)
    {
        const auto found = mRelayedBy.find(oldest.relayedFrom);
        if(found != mRelayedBy.end() && --found->second == 0)
            mRelayedBy.erase(found);
    }
    std::string text = std::move(oldest.text);
    mQueue.pop_front();
    mWriting = true;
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
    mBytes = 0;
    mWriting = false;
}
