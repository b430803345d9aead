// Lobby: the room list, one UDP request and its answer, without a connection.
#include "net/lobbynet/Lobby.h"

#include "net/lobbynet/Errors.h"
#include "net/lobbynet/LobbyMessage.h"
#include "net/lobbynet/NetLog.h"
#include "net/lobbynet/Protocol.h"
#include "net/lobbynet/RefusalLog.h"

#include <SFML/Network/IpAddress.hpp>
#include <SFML/Network/UdpSocket.hpp>

namespace lobbynet
{
    namespace
    {
        // Datagrams read per try at most, so that a stranger flooding the socket
        // neither hides the answer behind it for long nor keeps the wait busy.
        constexpr unsigned DatagramsPerTry = 64;
    }

    std::vector<RoomInfo> Lobby::getRooms(const std::string& host, unsigned short port, std::shared_ptr<NetClock> clock)
    {
        if(!clock)
            clock = NetClock::system();
        const sf::IpAddress address(host);
        sf::UdpSocket socket;
        if(address == sf::IpAddress::None || socket.bind(sf::Socket::AnyPort) != sf::Socket::Done)
            throw ProtocolError("Lobby[Lobby]: failed to open udp socket");

        const std::string request = dumpJson({{"jsonClass", frontend::GetRooms}});
        if(socket.send(request.data(), request.size(), address, port) != sf::Socket::Done)
            throw ServerError("Lobby[Lobby]: Failed to request rooms list!");

        socket.setBlocking(false);
        std::vector<char> buffer(MaxDatagramBytes);
        // Anyone may aim datagrams at the socket: the first is logged, the rest counted.
        const char* const strangers = "the room list's socket";
        RefusalLog refusals([](const std::string& line) { netLog(line); });
        for(unsigned tries = 0; tries < WaitPolls; ++tries)
        {
            for(unsigned n = 0; n < DatagramsPerTry; ++n)
            {
                size_t received = 0;
                sf::IpAddress from;
                unsigned short fromPort = 0;
                if(socket.receive(buffer.data(), buffer.size(), received, from, fromPort) != sf::Socket::Done)
                    break;
                // Only the lobby host's answer is a room list: anyone else's is not read.
                if(from != address || fromPort != port)
                {
                    refusals.note(strangers, "a datagram not from the lobby host",
                                  "[Lobby::getRooms]: a datagram from " + from.toString() + ":" +
                                      std::to_string(fromPort) + " dropped",
                                  clock->nowMs());
                    continue;
                }
                if(received > 0)
                {
                    refusals.forget(strangers, clock->nowMs());
                    return LobbyMessage::readRoomList(std::string(buffer.data(), received));
                }
            }
            clock->sleepMs(WaitPollIntervalMs);
            refusals.flush(clock->nowMs());
        }
        refusals.forget(strangers, clock->nowMs());
        throw ServerError("Lobby[Lobby]: Failed to get rooms list!");
    }
}
