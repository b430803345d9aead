/*
 * Runs two asynchronous loops per connection: read hands each chunk to the ClientStream and then
 * tells the listener, while pump writes one queued message per write. Pump waits on the gap timer
 * when the previous write began less than SendGap ago. Each handler holds a shared pointer to the
 * connection and checks mClosed first, because close can run while it waits. end closes and then
 * tells the listener; close alone does not.
 */
#include "LobbyConnection.h"

#include <asio/write.hpp>

LobbyConnection::LobbyConnection(asio::ip::tcp::socket socket, ClientId id, const asio::ip::address& address,
                                 Rooms& rooms, Listener& listener)
    : mSocket(std::move(socket))
    , mGapTimer(mSocket.get_executor())
    , mId(id)
    , mAddress(address)
    , mStream(rooms, id)
    , mListener(listener)
{
    asio::error_code ec;
    // Without this the kernel may hold a small message back and send it with the
    // next one, which the paced sends are there to keep apart.
    mSocket.set_option(asio::ip::tcp::no_delay(true), ec);
}

uint64_t LobbyConnection::nowMs()
{
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

void LobbyConnection::start()
{
    read();
}

void LobbyConnection::read()
{
    auto self = shared_from_this();
    mSocket.async_read_some(asio::buffer(mReadBuffer), [this, self](const asio::error_code& ec, size_t size) {
        // A read still pending at close completes afterward; returning here keeps the listener
        // from hearing of the end twice.
        if(mClosed)
            return;
        if(ec || !mStream.feed(mReadBuffer.data(), size))
        {
            end();
            return;
        }
        mListener.onRequests(*this);
        // Handling the requests may have dropped this very connection, so read again only while it
        // is open.
        if(!mClosed)
            read();
    });
}

SendQueue::Pushed LobbyConnection::send(std::string text, ClientId relayedFrom)
{
    if(mClosed)
        return {};
    const SendQueue::Pushed pushed = mQueue.push(std::move(text), relayedFrom, nowMs());
    pump();
    return pushed;
}

SendQueue::Pushed LobbyConnection::send(std::shared_ptr<const RoomChange> change)
{
    if(mClosed)
        return {};
    const SendQueue::Pushed pushed = mQueue.push(std::move(change), nowMs());
    pump();
    return pushed;
}

bool LobbyConnection::stalled() const
{
    return !mClosed && mQueue.stalled(nowMs());
}

void LobbyConnection::pump()
{
    // At most one write or one gap wait is pending, and each completion calls pump again, which
    // keeps messages in order and one per write.
    if(mClosed || mWriting || mWaiting || mQueue.empty())
        return;
    auto self = shared_from_this();
    const auto now = std::chrono::steady_clock::now();
    if(now < mNextWrite)
    {
        mWaiting = true;
        mGapTimer.expires_at(mNextWrite);
        mGapTimer.async_wait([this, self](const asio::error_code&) {
            mWaiting = false;
            pump();
        });
        return;
    }
    mWriting = true;
    // The gap counts from each write's start: a write begun at 100 ms lets the next begin at 120
    // ms at the earliest.
    mNextWrite = now + SendGap;
    // Held apart while it is written: the queue may drop others meanwhile.
    mWritingText = mQueue.take();
    asio::async_write(mSocket, asio::buffer(mWritingText), [this, self](const asio::error_code& ec, size_t) {
        mWriting = false;
        if(mClosed)
            return;
        if(ec)
        {
            end();
            return;
        }
        mQueue.written(nowMs());
        mWritingText.clear();
        pump();
    });
}

void LobbyConnection::end()
{
    close();
    mListener.onClosed(*this);
}

void LobbyConnection::close()
{
    if(mClosed)
        return;
    mClosed = true;
    asio::error_code ignored;
    mGapTimer.cancel();
    mSocket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    mSocket.close(ignored);
    mQueue.clear();
}
