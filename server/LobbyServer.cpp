#include "LobbyServer.h"

#include "LobbyLog.h"
#include "net/lobbynet/Protocol.h"

#include <stdexcept>

namespace
{
    // Only the one request the game sends, nothing around it: anything else on the
    // room list port gets no answer at all.
    bool isRoomListRequest(const std::string& datagram)
    {
        const std::optional<lobbynet::Json> request = lobbynet::parseJsonObject(datagram);
        std::string type;
        return request && request->size() == 1 && lobbynet::getString(*request, "jsonClass", type) &&
               type == lobbynet::frontend::GetRooms;
    }
}

LobbyServer::LobbyServer(asio::io_context& io, const LobbyOptions& options)
    : mIo(io), mOptions(options), mAcceptor(io), mAcceptPause(io), mUdp(io), mRooms(*this),
      mRoomListLimiter(RoomListsPerSecond, std::chrono::seconds(1))
{
    asio::error_code ec;
    mBindAddress = asio::ip::make_address(options.bind, ec);
    if(ec)
        throw std::runtime_error("cannot listen on " + options.bind + ": not an address");
    bindPorts();
}

LobbyServer::~LobbyServer()
{
    stop();
}

void LobbyServer::bindPorts()
{
    // With port 0 the system picks a TCP port, which may be taken for UDP: a few
    // more picks find one free for both.
    const int tries = mOptions.port == 0 ? 20 : 1;
    std::string failure;
    for(int attempt = 0; attempt < tries; ++attempt)
    {
        asio::error_code ec;
        mAcceptor.close(ec);
        mUdp.close(ec);
        const asio::ip::tcp::endpoint where(mBindAddress, mOptions.port);
        mAcceptor.open(where.protocol(), ec);
        if(!ec)
            mAcceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
        if(!ec)
            mAcceptor.bind(where, ec);
        if(!ec)
            mAcceptor.listen(asio::socket_base::max_listen_connections, ec);
        if(ec)
        {
            failure = "TCP: " + ec.message();
            continue;
        }
        const asio::ip::udp::endpoint datagrams(mBindAddress, mAcceptor.local_endpoint().port());
        mUdp.open(datagrams.protocol(), ec);
        if(!ec)
            mUdp.bind(datagrams, ec);
        if(!ec)
            mUdp.non_blocking(true, ec);
        if(!ec)
            return;
        failure = "UDP: " + ec.message();
    }
    asio::error_code ignored;
    mAcceptor.close(ignored);
    mUdp.close(ignored);
    throw std::runtime_error("cannot listen on " + mOptions.bind + ":" + std::to_string(mOptions.port) + " (" +
                             failure + ")");
}

asio::ip::tcp::endpoint LobbyServer::endpoint() const
{
    asio::error_code ec;
    return mAcceptor.local_endpoint(ec);
}

void LobbyServer::start()
{
    accept();
    receiveDatagram();
}

void LobbyServer::stop()
{
    if(mStopped)
        return;
    mStopped = true;
    asio::error_code ignored;
    mAcceptor.close(ignored);
    mAcceptPause.cancel();
    mUdp.close(ignored);
    for(auto& entry : mConnections)
        entry.second->close();
    mConnections.clear();
    for(auto& entry : mSessions)
        entry.second.host->stop();
    mSessions.clear();
}

void LobbyServer::accept()
{
    mAcceptor.async_accept([this](const asio::error_code& ec, asio::ip::tcp::socket socket) {
        if(mStopped)
            return;
        if(ec)
        {
            // Out of descriptors, or a connection that died while queued: the
            // listener goes on after a pause, which spares the loop a spin while
            // no descriptor is free.
            lobbyLog("LobbyServer::accept", "a connection could not be taken: " + ec.message(), true);
            mAcceptPause.expires_after(std::chrono::milliseconds(100));
            mAcceptPause.async_wait([this](const asio::error_code& waited) {
                if(!waited && !mStopped)
                    accept();
            });
            return;
        }
        if(mConnections.size() >= mOptions.maxClients)
        {
            asio::error_code ignored;
            const auto from = socket.remote_endpoint(ignored);
            lobbyLog("LobbyServer::accept", "connection from " + from.address().to_string() + " refused: " +
                                            std::to_string(mOptions.maxClients) + " clients are connected");
            socket.close(ignored);
            accept();
            return;
        }
        const ClientId id = mNextClient++;
        LobbyConnection::Listener& listener = *this;
        auto connection = std::make_shared<LobbyConnection>(std::move(socket), id, mRooms, listener);
        mConnections.emplace(id, connection);
        connection->send(Rooms::greeting());
        connection->start();
        accept();
    });
}

void LobbyServer::onRequests(LobbyConnection&)
{
    deliver();
}

void LobbyServer::onClosed(LobbyConnection& connection)
{
    const ClientId id = connection.id();
    mConnections.erase(id);
    mRooms.disconnect(id);
    deliver();
}

void LobbyServer::drop(ClientId client)
{
    const auto found = mConnections.find(client);
    if(found == mConnections.end())
        return;
    found->second->close();
    mConnections.erase(found);
    mRooms.disconnect(client);
}

void LobbyServer::deliver()
{
    // Dropping a client makes its room hear of it, which may drop another: round
    // after round until the rules have nothing more to say.
    for(;;)
    {
        std::vector<Rooms::Outgoing> outgoing = mRooms.takeOutgoing();
        if(outgoing.empty())
            return;
        std::vector<ClientId> overrun;
        for(Rooms::Outgoing& message : outgoing)
        {
            const auto found = mConnections.find(message.to);
            if(found != mConnections.end() && !found->second->send(std::move(message.text)))
                overrun.push_back(message.to);
        }
        for(ClientId client : overrun)
            drop(client);
    }
}

void LobbyServer::receiveDatagram()
{
    mUdp.async_receive_from(asio::buffer(mDatagram), mDatagramFrom, [this](const asio::error_code& ec, size_t size) {
        if(mStopped)
            return;
        if(!ec)
            answerDatagram(size);
        receiveDatagram();
    });
}

void LobbyServer::answerDatagram(size_t size)
{
    if(!isRoomListRequest(std::string(mDatagram.data(), size)))
        return;
    if(!mRoomListLimiter.allow(mDatagramFrom.address().to_string(), SourceRateLimiter::Clock::now()))
        return;
    const std::string list = mRooms.roomList(lobbynet::MaxDatagramBytes);
    asio::error_code ignored;
    mUdp.send_to(asio::buffer(list), mDatagramFrom, 0, ignored);
}
