/*
 * Finds a UDP port for each race a room starts, creates the SessionHost that runs it, and records
 * it in mSessions under a fresh random id. The socket used to test a port is moved into the
 * SessionHost still bound, so no other program can take the port between the choice and its use.
 * When a session ends, sessionEnded frees its port and tells Rooms, which lets the room start
 * again and gives back the host origin's race count.
 */
#include "LobbyServer.h"

#include "net/lobbynet/NetLog.h"

#include <algorithm>

std::optional<SessionLauncher::Launched> LobbyServer::launch(const std::string& roomName,
                                                             const std::vector<LaunchMember>& members,
                                                             const std::string& hostPlayer)
{
    // The first port of the range that no session of ours holds and nothing
    // else has taken; with no range (0-0), one the system picks.
    asio::ip::udp::socket socket(mIo);
    uint16_t port = 0;
    if(mOptions.sessionFirst == 0)
    {
        asio::error_code ec;
        socket.open(mBindAddress.is_v6() ? asio::ip::udp::v6() : asio::ip::udp::v4(), ec);
        if(!ec)
            socket.bind(asio::ip::udp::endpoint(mBindAddress, 0), ec);
        // local_endpoint reports the port the system picked for port 0; any failure before this
        // point leaves port at 0.
        const asio::ip::udp::endpoint bound = ec ? asio::ip::udp::endpoint() : socket.local_endpoint(ec);
        if(!ec)
            port = bound.port();
    }
    // A candidate of 0 stops the loop at once, so with sessionFirst 0 only the system-picked port
    // above can be used, and a failed pick there makes launch return nothing.
    for(uint32_t candidate = mOptions.sessionFirst; candidate != 0 && candidate <= mOptions.sessionLast && port == 0;
        ++candidate)
    {
        // Ports held by our own sessions are skipped without binding; each try is a linear scan of
        // mSessions.
        const auto taken = std::find_if(mSessions.begin(), mSessions.end(),
                                        [&](const auto& entry) { return entry.second.port == candidate; });
        if(taken != mSessions.end())
            continue;
        const asio::ip::udp::endpoint where(mBindAddress, static_cast<uint16_t>(candidate));
        asio::error_code ec;
        // A previous candidate may have opened the socket and then failed to bind, so it is closed
        // before each new open.
        socket.close(ec);
        socket.open(where.protocol(), ec);
        if(!ec)
            socket.bind(where, ec);
        if(!ec)
            port = static_cast<uint16_t>(candidate);
    }
    if(port == 0)
        return std::nullopt;

    // Draws again until no running session has that id; with few sessions the first draw nearly
    // always stands.
    uint32_t id = 0;
    do
        id = static_cast<uint32_t>(mIds());
    while(mSessions.count(id));

    std::vector<SessionMember> sessionMembers;
    for(const LaunchMember& member : members)
    {
        const auto connection = mConnections.find(member.client);
        SessionMember joined;
        joined.name = member.name;
        // A member whose connection is already gone is still listed, with a default address.
        if(connection != mConnections.end())
            joined.address = connection->second->address();
        sessionMembers.push_back(std::move(joined));
    }
    // operator[] creates the entry; the id was just checked to be unused.
    RunningSession& session = mSessions[id];
    session.port = port;
    session.host = std::make_unique<SessionHost>(mIo, std::move(socket), id, roomName, std::move(sessionMembers),
                                                 hostPlayer, mOptions.netem,
                                                 [this](uint32_t ended) { sessionEnded(ended); });
    session.host->start();
    return Launched{port, roomName, id};
}

void LobbyServer::sessionEnded(uint32_t sessionId)
{
    const auto found = mSessions.find(sessionId);
    // An id no longer in mSessions returns at once, so a second report of the same end does
    // nothing.
    if(found == mSessions.end())
        return;
    lobbynet::netLog("[LobbyServer::sessionEnded]: session " + std::to_string(sessionId) + " ended, port " +
                     std::to_string(found->second.port) + " is free again");
    mSessions.erase(found);
    // Rooms gives back the host origin's race count and clears the room's session, so that room
    // may start a race again.
    mRooms.sessionEnded(sessionId);
    deliver();
}
