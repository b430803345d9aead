/*
 * Owns the lobby's listening sockets, its connections, its race sessions and the room rules, all
 * run from one io_context. Accepted connections are counted per addressKey and refused past the
 * client or per-address caps. Their requests go to Rooms, and after requests or a departure
 * deliver drains the rules' outgoing messages into the connections, dropping clients whose queues
 * overflow and repeating until nothing more comes. A periodic housekeeping pass drops clients that
 * stopped reading and flushes the logs. The UDP port answers room list requests, limited per
 * sender. stop closes everything once, and the destructor calls it.
 */
#include "LobbyServer.h"

#include "AddressKey.h"
#include "LobbyLog.h"
#include "UdpAnswers.h"

#include "net/lobbynet/NetLog.h"
#include "net/lobbynet/Protocol.h"
#include "net/lobbynet/SilentLoss.h"

#include <stdexcept>

namespace
{
    // Only the one request the game sends, nothing around it: anything else on the
    // room list port gets no answer at all.
    bool isRoomListRequest(const std::string& datagram)
    {
        // size() == 1 requires jsonClass to be the object's only member, so a GetRooms request
        // carrying anything more is ignored too.
        const std::optional<lobbynet::Json> request = lobbynet::parseJsonObject(datagram);
        std::string type;
        return request && request->size() == 1 && lobbynet::getString(*request, "jsonClass", type) &&
               type == lobbynet::frontend::GetRooms;
    }
}

LobbyServer::LobbyServer(asio::io_context& io, const LobbyOptions& options)
    : mIo(io)
    , mOptions(options)
    , mEpoch(std::chrono::steady_clock::now())
    , mAcceptor(io)
    , mAcceptPause(io)
    , mHousekeeping(io)
    , mUdp(io)
    , mRooms(*this, [this] { return nowMs(); }, options.maxRacesPerAddress)
    , mAcceptLog([](const std::string& line) { lobbynet::netLog(line); }, AcceptRefusalReportMs)
    , mConnectionLog([](const std::string& line) { lobbynet::netLog(line); }, Rooms::RefusalReportMs)
    , mRoomListLimiter(RoomListsPerSecond, std::chrono::seconds(1))
{
    // A bind text that is not an address throws before any socket is opened.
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
        // Both sockets are closed first, so a retry after a failure of either starts from nothing.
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
            // The last failure's text is what the exception reports once every try is used.
            failure = "TCP: " + ec.message();
            continue;
        }
        // UDP binds to the port TCP actually got, which differs from mOptions.port only when that
        // is 0.
        const asio::ip::udp::endpoint datagrams(mBindAddress, mAcceptor.local_endpoint().port());
        mUdp.open(datagrams.protocol(), ec);
        if(!ec)
            mUdp.bind(datagrams, ec);
        if(!ec)
            udpanswers::prepare(mUdp, ec);
        if(!ec)
            return;
        failure = "UDP: " + ec.message();
    }
    // Neither socket is left open when the constructor throws.
    asio::error_code ignored;
    mAcceptor.close(ignored);
    mUdp.close(ignored);
    throw std::runtime_error("cannot listen on " + mOptions.bind + ":" + std::to_string(mOptions.port) + " (" +
                             failure + ")");
}

asio::ip::tcp::endpoint LobbyServer::endpoint() const
{
    asio::error_code ec;
    // The non-throwing form gives an empty endpoint for a closed acceptor instead of an exception.
    return mAcceptor.local_endpoint(ec);
}

uint64_t LobbyServer::nowMs() const
{
    // Milliseconds since the server was constructed, on the steady clock; Rooms reads the same
    // clock through its callback.
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - mEpoch).count());
}

void LobbyServer::start()
{
    accept();
    receiveDatagrams();
    housekeeping();
}

void LobbyServer::stop()
{
    // Runs once: the destructor calls it again after any explicit stop.
    if(mStopped)
        return;
    mStopped = true;
    asio::error_code ignored;
    mAcceptor.close(ignored);
    mAcceptPause.cancel();
    mHousekeeping.cancel();
    mUdp.close(ignored);
    // close does not call the listener, so stopping never reaches onClosed or the rules; handlers
    // still pending hold their own references and see mClosed.
    for(auto& entry : mConnections)
        entry.second->close();
    mConnections.clear();
    for(auto& entry : mSessions)
        entry.second.host->stop();
    mSessions.clear();
}

void LobbyServer::accept()
{
    // The peer's address comes with the accept itself: a connection reset while it
    // waited to be taken has it still, where a later look-up would find none.
    mAcceptor.async_accept(mAcceptedFrom, [this](const asio::error_code& ec, asio::ip::tcp::socket socket) {
        // After stop, nothing accepted is kept and no new accept is armed.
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
        const asio::ip::address from = mAcceptedFrom.address();
        const std::string address = addressKey(from);
        // The client cap is checked before the per-address take, so a connection refused by
        // --max-clients never holds a count; take counts the connection on success, and forget
        // gives it back under the same key.
        if(mConnections.size() >= mOptions.maxClients)
            refuse(socket, address, "[LobbyServer::accept]: connections past --max-clients refused",
                   "[LobbyServer::accept]: connection from " + address + " refused: " +
                       std::to_string(mOptions.maxClients) + " clients are connected (--max-clients)");
        else if(!mConnectionsPerAddress.take(address, mOptions.maxPerAddress))
            refuse(socket, address, "[LobbyServer::accept]: connections over --max-per-address refused",
                   "[LobbyServer::accept]: connection from " + address + " refused: it holds " +
                       std::to_string(mOptions.maxPerAddress) + " connections already (--max-per-address)");
        else
        {
            // Each connection gets the next id of the counter.
            const ClientId id = mNextClient++;
            LobbyConnection::Listener& listener = *this;
            // It keeps the address it was counted under, and gives the count back under it.
            // A client gone without a word (its router forgot the connection) is
            // found out as one that does not read: after what it was sent waits
            // SendQueue::StallMs unanswered.
            lobbynet::watchForSilentLoss(socket.native_handle(), static_cast<unsigned>(SendQueue::StallMs));
            auto connection = std::make_shared<LobbyConnection>(std::move(socket), id, from, mRooms, listener);
            // It is registered before Rooms hears of it, so anything the rules send it can be
            // routed; the greeting is the first message in its queue, pushed before reading
            // starts.
            mConnections.emplace(id, connection);
            mRooms.connected(id, address);
            connection->send(Rooms::greeting());
            connection->start();
        }
        // Refused or taken, the next accept is armed.
        accept();
    });
}

void LobbyServer::refuse(asio::ip::tcp::socket& socket, const std::string& address, const std::string& kind,
                         const std::string& line)
{
    asio::error_code ignored;
    socket.close(ignored);
    // The socket closes without a word; the line is noted under the address and its kind in the
    // accept log, which housekeeping flushes.
    mAcceptLog.note(address, kind, line, nowMs());
}

void LobbyServer::onRequests(LobbyConnection&)
{
    deliver();
}

void LobbyServer::onClosed(LobbyConnection& connection)
{
    // A connection already dropped is gone from the map, so a late notice of its end does nothing.
    const auto keep = mConnections.find(connection.id());
    if(keep == mConnections.end())
        return;
    // The copy keeps the connection alive past the erase, since connection still refers to it.
    const std::shared_ptr<LobbyConnection> alive = keep->second;
    mConnections.erase(keep);
    // Only a refused stream is logged here; a plain disconnect ends quietly.
    if(!connection.refusal().empty())
    {
        const std::string address = addressKey(connection.address());
        mConnectionLog.note(address, "[ClientStream::feed]: connections ended for what no client of ours sends",
                            "[ClientStream::feed]: connection " + std::to_string(connection.id()) + " from " + address +
                                " ends: " + connection.refusal(),
                            nowMs());
    }
    // forget tells the rules the client left, and deliver then sends its room the news.
    forget(connection);
    deliver();
}

void LobbyServer::forget(LobbyConnection& connection)
{
    // addressKey of the stored address is the key take counted under at accept.
    mConnectionsPerAddress.giveBack(addressKey(connection.address()));
    mConnectionLog.forget(Rooms::source(connection.id()), nowMs());
    mRooms.disconnect(connection.id());
}

void LobbyServer::drop(ClientId client, const std::string& why)
{
    const auto found = mConnections.find(client);
    if(found == mConnections.end())
        return;
    lobbynet::netLog("[LobbyServer::drop]: connection " + std::to_string(client) + " ends: " + why, true);
    // Held past the erase so close and forget run on a live object; drop does not deliver, its
    // callers do.
    const std::shared_ptr<LobbyConnection> connection = found->second;
    mConnections.erase(found);
    connection->close();
    forget(*connection);
}

void LobbyServer::deliver()
{
    // Dropping a client makes its room hear of it, which may drop another: round
    // after round until the rules have nothing more to say.
    for(;;)
    {
        // Each round takes everything queued so far, including what the previous round's drops
        // produced.
        std::vector<Rooms::Outgoing> outgoing = mRooms.takeOutgoing();
        if(outgoing.empty())
            return;
        // Overflowing clients are dropped only after the round, so later messages of this batch
        // still reach them, and their departures come back next round.
        std::vector<ClientId> overrun;
        for(Rooms::Outgoing& message : outgoing)
        {
            const auto found = mConnections.find(message.to);
            // Messages to a client no longer connected are skipped.
            if(found == mConnections.end())
                continue;
            LobbyConnection& connection = *found->second;
            const SendQueue::Pushed pushed = message.change
                                                 ? connection.send(std::move(message.change))
                                                 : connection.send(std::move(message.text), message.relayedFrom);
            if(pushed.dropped > 0)
            {
                const std::string receiver = Rooms::source(message.to);
                noteDropped(receiver, pushed.dropped,
                            "[LobbyServer::deliver]: relayed Messages dropped: more came than it could be sent",
                            "[LobbyServer::deliver]: " + receiver + " has " +
                                std::to_string(connection.relayedWaiting()) +
                                " messages waiting, all it may hold: its room talks faster than it can be sent, the "
                                "oldest Messages of the busiest member go");
            }
            if(pushed.departed > 0)
            {
                const std::string receiver = Rooms::source(message.to);
                noteDropped(receiver, pushed.departed,
                            "[LobbyServer::deliver]: Messages of players who left dropped: too many left at once",
                            "[LobbyServer::deliver]: " + receiver + " is told of more than " +
                                std::to_string(SendQueue::MaxDeferredDepartures) +
                                " players leaving while their Messages wait: the others' Messages go with their "
                                "leaving, as its game takes none from outside the room");
            }
            if(pushed.overflow)
                overrun.push_back(message.to);
        }
        for(ClientId client : overrun)
            drop(client, "the room's own messages pile up unread");
    }
}

void LobbyServer::noteDropped(const std::string& receiver, size_t count, const std::string& kind,
                              const std::string& line)
{
    const uint64_t now = nowMs();
    // One note per dropped message, so the log counts messages rather than events.
    for(size_t i = 0; i < count; ++i)
        mConnectionLog.note(receiver, kind, line, now);
}

void LobbyServer::housekeeping()
{
    // Stalled clients are gathered first, because drop erases from the map being walked.
    std::vector<ClientId> stalled;
    for(const auto& [id, connection] : mConnections)
    {
        if(connection->stalled())
            stalled.push_back(id);
    }
    for(ClientId client : stalled)
    {
        const auto found = mConnections.find(client);
        // The waiting count is read before drop's close empties the queue.
        if(found != mConnections.end())
            drop(client, "it does not read what it is sent (nothing taken for " +
                             std::to_string(SendQueue::StallMs / 1000) + " s while " +
                             std::to_string(found->second->waiting()) + " messages wait)");
    }
    // Drops tell their rooms, and only deliver sends that news.
    if(!stalled.empty())
        deliver();
    const uint64_t now = nowMs();
    // Every pass flushes all three logs, whether or not anyone was dropped.
    mRooms.flushLog();
    mAcceptLog.flush(now);
    mConnectionLog.flush(now);
    mHousekeeping.expires_after(HousekeepingEvery);
    // Rearmed each pass; the cancel from stop ends the cycle.
    mHousekeeping.async_wait([this](const asio::error_code& ec) {
        if(!ec && !mStopped)
            housekeeping();
    });
}

void LobbyServer::receiveDatagrams()
{
    // Waits for readability, then receives up to DatagramsPerWake datagrams in a row, so a flood
    // is handled at most that many per wake.
    mUdp.async_wait(asio::ip::udp::socket::wait_read, [this](const asio::error_code& ec) {
        // operation_aborted comes from closing the socket; any other error still tries to receive
        // and then waits again.
        if(mStopped || ec == asio::error::operation_aborted)
            return;
        for(int i = 0; i < DatagramsPerWake; ++i)
        {
            asio::error_code error;
            asio::ip::address local;
            const size_t size =
                udpanswers::receive(mUdp, mDatagram.data(), mDatagram.size(), mDatagramFrom, local, error);
            // The first failed receive ends this wake's batch.
            if(error)
                break;
            answerDatagram(size, local);
        }
        receiveDatagrams();
    });
}

void LobbyServer::answerDatagram(size_t size, const asio::ip::address& local)
{
    // Anything else gets no reply at all, not even an error.
    if(!isRoomListRequest(std::string(mDatagram.data(), size)))
        return;
    // The limit goes by the sender's exact address, not by addressKey.
    if(!mRoomListLimiter.allow(mDatagramFrom.address(), SourceRateLimiter::Clock::now()))
        return;
    // Rooms builds the list with MaxDatagramBytes as its limit.
    const std::string list = mRooms.roomList(lobbynet::MaxDatagramBytes);
    // From the address it was asked at: a client takes its answer from nowhere else.
    asio::error_code ignored;
    udpanswers::send(mUdp, list.data(), list.size(), mDatagramFrom, local, ignored);
}
