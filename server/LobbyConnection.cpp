#include "LobbyConnection.h"

#include "net/lobbynet/NetLog.h"

#include <asio/write.hpp>

LobbyConnection::LobbyConnection(asio::ip::tcp::socket socket, ClientId id, Rooms& rooms, Listener& listener)
    : mSocket(std::move(socket)), mGapTimer(mSocket.get_executor()), mId(id), mStream(rooms, id), mListener(listener)
{
    asio::error_code ec;
    mAddress = mSocket.remote_endpoint(ec).address();
    // Without this the kernel may hold a small message back and send it with the
    // next one, which the paced sends are there to keep apart.
    mSocket.set_option(asio::ip::tcp::no_delay(true), ec);
}

void LobbyConnection::start()
{
    read();
}

void LobbyConnection::read()
{
    auto self = shared_from_this();
    mSocket.async_read_some(asio::buffer(mReadBuffer), [this, self](const asio::error_code& ec, size_t size) {
        if(mClosed)
            return;
        if(ec || !mStream.feed(mReadBuffer.data(), size))
        {
            end();
            return;
        }
        mListener.onRequests(*this);
        if(!mClosed)
            read();
    });
}

bool LobbyConnection::send(std::string text)
{
    if(mClosed)
        return true;
    if(mQueue.size() >= MaxQueuedMessages || mQueuedBytes + text.size() > MaxQueuedBytes)
    {
        lobbynet::netLog("[LobbyConnection::send]: connection " + std::to_string(mId) +
                             " ends: it does not read what it is sent",
                         true);
        return false;
    }
    mQueuedBytes += text.size();
    mQueue.push_back(std::move(text));
    pump();
    return true;
}

void LobbyConnection::pump()
{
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
    mNextWrite = now + SendGap;
    asio::async_write(mSocket, asio::buffer(mQueue.front()), [this, self](const asio::error_code& ec, size_t) {
        mWriting = false;
        if(mClosed)
            return;
        if(ec)
        {
            end();
            return;
        }
        mQueuedBytes -= mQueue.front().size();
        mQueue.pop_front();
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
    mQueuedBytes = 0;
}
