// kw-lobby's server: the lobby's TCP listener and its connections, the room list
// on UDP at the same port, and the race sessions the rooms start, all on one
// event loop (one thread, no locks). The room rules are Rooms'; this class moves
// their bytes. main makes one; the benchmarks start the real program instead.
#pragma once

#include "AddressCounts.h"
#include "LobbyConnection.h"
#include "LobbyOptions.h"
#include "Rooms.h"
#include "SessionHost.h"
#include "SourceRateLimiter.h"

#include "net/lobbynet/RefusalLog.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/udp.hpp>
#include <asio/steady_timer.hpp>

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <unordered_map>

class LobbyServer : private LobbyConnection::Listener, private SessionLauncher
{
public:
    // The room list is answered at most this often per source address and second.
    static constexpr size_t RoomListsPerSecond = 5;
    // How often the server looks for clients that do not read and writes the counts due.
    static constexpr std::chrono::seconds HousekeepingEvery{1};
    // Refused connections are logged once a minute per address, with a count.
    static constexpr uint64_t AcceptRefusalReportMs = 60000;
    // Datagrams read in one wake before the others get the loop.
    static constexpr int DatagramsPerWake = 64;

    // Binds the lobby's TCP and UDP ports (with --port 0 a port free for both).
    // Throws std::runtime_error with a one-line reason when it cannot.
    LobbyServer(asio::io_context& io, const LobbyOptions& options);
    ~LobbyServer() override;
    LobbyServer(const LobbyServer&) = delete;
    LobbyServer& operator=(const LobbyServer&) = delete;

    // Starts accepting connections and room list requests.
    void start();
    // Closes every connection, session and socket; the loop then runs dry.
    void stop();

    // Where the lobby listens (the real port when --port 0 asked for any).
    asio::ip::tcp::endpoint endpoint() const;

private:
    void bindPorts();
    void accept();
    // Refuses a connection at once; the reason is counted in the log per address.
    void refuse(asio::ip::tcp::socket& socket, const std::string& address, const std::string& kind,
                const std::string& line);
    void receiveDatagrams();
    void answerDatagram(size_t size, const asio::ip::address& local);
    // Sends what the rules have for each client, and drops those that cannot take it.
    void deliver();
    // Notes count Messages of one kind that a connection's queue dropped, for the log.
    void noteDropped(const std::string& receiver, size_t count, const std::string& kind, const std::string& line);
    // Ends a connection from this side, with the reason in the log.
    void drop(ClientId client, const std::string& why);
    // The connection is gone: its room, its address's count and its log entries.
    void forget(LobbyConnection& connection);
    void housekeeping();
    uint64_t nowMs() const;

    void onRequests(LobbyConnection& connection) override;
    void onClosed(LobbyConnection& connection) override;
    std::optional<Launched> launch(const std::string& roomName, const std::vector<LaunchMember>& members,
                                   const std::string& hostPlayer) override;
    void sessionEnded(uint32_t sessionId);

    struct RunningSession
    {
        uint16_t port = 0;
        std::unique_ptr<SessionHost> host;
    };

    asio::io_context& mIo;
    LobbyOptions mOptions;
    std::chrono::steady_clock::time_point mEpoch;
    asio::ip::address mBindAddress;
    asio::ip::tcp::acceptor mAcceptor;
    asio::ip::tcp::endpoint mAcceptedFrom;   // the peer of the connection being accepted
    asio::steady_timer mAcceptPause;
    asio::steady_timer mHousekeeping;
    asio::ip::udp::socket mUdp;
    asio::ip::udp::endpoint mDatagramFrom;
    std::array<char, 65536> mDatagram{};
    Rooms mRooms;
    std::unordered_map<ClientId, std::shared_ptr<LobbyConnection>> mConnections;
    AddressCounts mConnectionsPerAddress;   // open connections by addressKey
    lobbynet::RefusalLog mAcceptLog;       // refused connections, by address
    lobbynet::RefusalLog mConnectionLog;   // what the connections' queues dropped
    ClientId mNextClient = 1;
    SourceRateLimiter mRoomListLimiter;
    std::map<uint32_t, RunningSession> mSessions;   // by session id
    std::random_device mIds;                        // session ids nobody can guess
    bool mStopped = false;
};
