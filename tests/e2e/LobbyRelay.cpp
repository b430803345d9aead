// A lobby connection a test can cut on cue, for the whole-game tests of
// networked play: it stands between a game and kw-lobby, passes the game's TCP
// connections and its room-list datagrams through both ways, and on SIGUSR1
// ends every TCP connection it holds at once, as a lobby that drops a player or
// a router that forgets it would. A race session's datagrams never pass here
// (the game sends them to the lobby's session port itself), so the cut takes
// the lobby connection alone.
//
// usage: kw-lobby-relay LOBBY_PORT
// It listens on 127.0.0.1, TCP on a port the system picks and UDP on the same
// number (as kw-lobby does: the game asks for the room list there), and says
// "kw-lobby-relay listening on 127.0.0.1:PORT" once both are open. SIGUSR1 ends
// every relayed connection and says "cut N connections"; SIGTERM ends it with 0.
// It ends with 1 when it cannot listen, 2 on wrong arguments.
// One thread around poll(); every buffer is bounded, so a side that does not
// read only stops the other side from being read.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <list>
#include <string>
#include <vector>

namespace
{
    constexpr size_t FlowBytes = 64 * 1024;
    // More connections than a few games hold are refused, more room-list askers
    // than this forget the oldest: a test never comes near either.
    constexpr size_t MaxConnections = 64;
    constexpr size_t MaxAskers = 16;
    constexpr size_t MaxDatagramBytes = 65536;
    // Datagrams taken from one socket per wake-up, so that a flood on one
    // leaves the others their turn.
    constexpr unsigned DatagramsPerWake = 64;
    constexpr unsigned ListenTries = 20;

    int gSignalPipe[2] = {-1, -1};

    void onSignal(int number)
    {
        const int saved = errno;
        const unsigned char byte = static_cast<unsigned char>(number);
        [[maybe_unused]] const ssize_t written = write(gSignalPipe[1], &byte, 1);
        errno = saved;
    }

    void say(const std::string& line)
    {
        std::cout << line << std::endl;
    }

    void complain(const std::string& what)
    {
        std::cerr << "kw-lobby-relay: " << what << ": " << std::strerror(errno) << std::endl;
    }

    bool wouldBlock()
    {
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    }

    void setNonBlocking(int fd)
    {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
    }

    sockaddr_in loopback(uint16_t port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        return address;
    }

    // One direction of a relayed connection: what was read from one side and
    // is not yet written to the other.
    struct Flow
    {
        std::vector<char> bytes;
        bool ended = false;    // the reading side sent its end
        bool passed = false;   // and that end went on to the writing side

        bool hasRoom() const { return !ended && bytes.size() < FlowBytes; }
    };

    // A game's connection (side 0) and the relay's own to the lobby (side 1).
    struct Connection
    {
        int fd[2] = {-1, -1};
        Flow flow[2];   // flow[k] reads side k, writes the other
        bool broken = false;

        void close()
        {
            for(int& side : fd)
            {
                if(side < 0)
                    continue;
                shutdown(side, SHUT_RDWR);
                ::close(side);
                side = -1;
            }
        }

        // Reads side k into its flow while there is room.
        void read(int k)
        {
            Flow& into = flow[k];
            const size_t used = into.bytes.size();
            into.bytes.resize(FlowBytes);
            const ssize_t got = recv(fd[k], into.bytes.data() + used, FlowBytes - used, 0);
            into.bytes.resize(used + (got > 0 ? static_cast<size_t>(got) : 0));
            if(got == 0)
                into.ended = true;
            else if(got < 0 && !wouldBlock())
                broken = true;
        }

        // Writes what flow k holds to the other side, and its end once all is out.
        void write(int k)
        {
            Flow& out = flow[k];
            const int to = fd[1 - k];
            if(!out.bytes.empty())
            {
                const ssize_t sent = send(to, out.bytes.data(), out.bytes.size(), MSG_NOSIGNAL);
                if(sent < 0 && !wouldBlock())
                {
                    broken = true;
                    return;
                }
                if(sent > 0)
                    out.bytes.erase(out.bytes.begin(), out.bytes.begin() + sent);
            }
            if(out.ended && out.bytes.empty() && !out.passed)
            {
                shutdown(to, SHUT_WR);
                out.passed = true;
            }
        }

        bool finished() const { return broken || (flow[0].passed && flow[1].passed); }
    };

    // A game that asked for the room list, and the relay's socket that asked the
    // lobby in its name: the answer goes back from the relay's port to the asker.
    struct Asker
    {
        sockaddr_in from{};
        int fd = -1;
    };

    class Relay
    {
    public:
        explicit Relay(uint16_t lobbyPort) : mLobbyPort(lobbyPort) {}

        ~Relay()
        {
            cutAll();
            for(Asker& asker : mAskers)
                close(asker.fd);
            if(mTcp >= 0)
                close(mTcp);
            if(mUdp >= 0)
                close(mUdp);
        }

        // TCP on a port the system picks, UDP on the same number; another port
        // when that one is taken for UDP.
        bool listen()
        {
            for(unsigned attempt = 0; attempt < ListenTries; ++attempt)
            {
                mTcp = socket(AF_INET, SOCK_STREAM, 0);
                mUdp = socket(AF_INET, SOCK_DGRAM, 0);
                sockaddr_in address = loopback(0);
                socklen_t length = sizeof address;
                if(mTcp < 0 || mUdp < 0 || bind(mTcp, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
                   ::listen(mTcp, 16) != 0 ||
                   getsockname(mTcp, reinterpret_cast<sockaddr*>(&address), &length) != 0)
                {
                    complain("no TCP port");
                    return false;
                }
                mPort = ntohs(address.sin_port);
                if(bind(mUdp, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
                {
                    setNonBlocking(mTcp);
                    setNonBlocking(mUdp);
                    return true;
                }
                close(mTcp);
                close(mUdp);
                mTcp = mUdp = -1;
            }
            complain("no UDP port of the same number as a TCP port");
            return false;
        }

        uint16_t port() const { return mPort; }

        // Until SIGTERM (or SIGINT).
        void run()
        {
            for(;;)
            {
                std::vector<pollfd> polled = {{gSignalPipe[0], POLLIN, 0}, {mTcp, POLLIN, 0}, {mUdp, POLLIN, 0}};
                for(const Asker& asker : mAskers)
                    polled.push_back({asker.fd, POLLIN, 0});
                for(const Connection& connection : mConnections)
                {
                    for(int k = 0; k < 2; ++k)
                    {
                        short events = 0;
                        if(connection.flow[k].hasRoom())
                            events |= POLLIN;
                        if(!connection.flow[1 - k].bytes.empty())
                            events |= POLLOUT;
                        // A side whose end was read and that was given ours
                        // has nothing left to say: its hang-up is not news.
                        const bool over = connection.flow[k].ended && connection.flow[1 - k].passed;
                        polled.push_back({over ? -1 : connection.fd[k], events, 0});
                    }
                }
                if(poll(polled.data(), polled.size(), -1) < 0)
                {
                    if(errno == EINTR)
                        continue;
                    complain("poll");
                    return;
                }
                // The lists as polled first: a new connection or asker waits for the next poll.
                size_t at = 3;
                for(Asker& asker : mAskers)
                {
                    if(polled[at++].revents & POLLIN)
                        answerAsker(asker);
                }
                for(Connection& connection : mConnections)
                {
                    for(int k = 0; k < 2; ++k)
                        pass(connection, k, polled[at++]);
                }
                mConnections.remove_if([](Connection& connection) {
                    if(!connection.finished())
                        return false;
                    connection.close();
                    return true;
                });
                if(polled[1].revents & POLLIN)
                    accept();
                if(polled[2].revents & POLLIN)
                    askLobby();
                if((polled[0].revents & POLLIN) && !takeSignals())
                    return;
            }
        }

    private:
        // False once told to end.
        bool takeSignals()
        {
            unsigned char number = 0;
            while(::read(gSignalPipe[0], &number, 1) == 1)
            {
                if(number == SIGUSR1)
                    say("cut " + std::to_string(cutAll()) + " connections");
                else
                    return false;
            }
            return true;
        }

        size_t cutAll()
        {
            const size_t count = mConnections.size();
            for(Connection& connection : mConnections)
                connection.close();
            mConnections.clear();
            return count;
        }

        // A socket connected to the lobby's port (TCP or UDP), or -1. The lobby is
        // on this machine: a TCP connect is answered at once.
        int toLobby(int type)
        {
            const int fd = socket(AF_INET, type, 0);
            const sockaddr_in lobby = loopback(mLobbyPort);
            if(fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&lobby), sizeof lobby) == 0)
                return fd;
            complain("cannot reach the lobby");
            if(fd >= 0)
                close(fd);
            return -1;
        }

        void accept()
        {
            const int game = ::accept(mTcp, nullptr, nullptr);
            if(game < 0)
                return;
            if(mConnections.size() >= MaxConnections)
            {
                close(game);
                return;
            }
            const int lobby = toLobby(SOCK_STREAM);
            if(lobby < 0)
            {
                close(game);
                return;
            }
            Connection connection;
            connection.fd[0] = game;
            connection.fd[1] = lobby;
            const int on = 1;
            for(int side : connection.fd)
            {
                setNonBlocking(side);
                setsockopt(side, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            }
            mConnections.push_back(std::move(connection));
        }

        void pass(Connection& connection, int k, const pollfd& polled)
        {
            if(connection.broken)
                return;
            if(polled.revents & (POLLERR | POLLNVAL))
            {
                connection.broken = true;
                return;
            }
            if(polled.revents & POLLOUT)
                connection.write(1 - k);
            // A hang-up with nothing asked to read: the side is gone both ways.
            if((polled.revents & POLLHUP) && !(polled.events & POLLIN))
                connection.broken = true;
            else if(polled.revents & (POLLIN | POLLHUP))
                connection.read(k);
            // What was read goes on at once when the other side takes it.
            if(!connection.broken)
                connection.write(k);
        }

        Asker* askerFor(const sockaddr_in& from)
        {
            for(auto asker = mAskers.begin(); asker != mAskers.end(); ++asker)
            {
                if(asker->from.sin_addr.s_addr == from.sin_addr.s_addr && asker->from.sin_port == from.sin_port)
                {
                    // The latest asker last: the first is the one to forget.
                    mAskers.splice(mAskers.end(), mAskers, asker);
                    return &mAskers.back();
                }
            }
            if(mAskers.size() >= MaxAskers)
            {
                close(mAskers.front().fd);
                mAskers.pop_front();
            }
            const int fd = toLobby(SOCK_DGRAM);
            if(fd < 0)
                return nullptr;
            setNonBlocking(fd);
            mAskers.push_back({from, fd});
            return &mAskers.back();
        }

        void askLobby()
        {
            std::vector<char> datagram(MaxDatagramBytes);
            for(unsigned n = 0; n < DatagramsPerWake; ++n)
            {
                sockaddr_in from{};
                socklen_t length = sizeof from;
                const ssize_t got =
                    recvfrom(mUdp, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
                if(got < 0)
                    return;
                if(Asker* asker = askerFor(from))
                    send(asker->fd, datagram.data(), static_cast<size_t>(got), 0);
            }
        }

        void answerAsker(const Asker& asker)
        {
            std::vector<char> datagram(MaxDatagramBytes);
            for(unsigned n = 0; n < DatagramsPerWake; ++n)
            {
                // A connected socket takes datagrams from the lobby alone.
                const ssize_t got = recv(asker.fd, datagram.data(), datagram.size(), 0);
                if(got < 0)
                    return;
                sendto(mUdp, datagram.data(), static_cast<size_t>(got), 0,
                       reinterpret_cast<const sockaddr*>(&asker.from), sizeof asker.from);
            }
        }

        uint16_t mLobbyPort;
        uint16_t mPort = 0;
        int mTcp = -1;
        int mUdp = -1;
        std::list<Connection> mConnections;
        std::list<Asker> mAskers;
    };
}

int main(int argc, char** argv)
{
    char* end = nullptr;
    const long lobbyPort = argc == 2 ? std::strtol(argv[1], &end, 10) : 0;
    if(argc != 2 || *end != '\0' || lobbyPort < 1 || lobbyPort > 65535)
    {
        std::cerr << "usage: kw-lobby-relay LOBBY_PORT" << std::endl;
        return 2;
    }
    if(pipe(gSignalPipe) != 0)
    {
        complain("pipe");
        return 1;
    }
    for(int fd : gSignalPipe)
    {
        setNonBlocking(fd);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    struct sigaction action
    {
    };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for(int number : {SIGUSR1, SIGTERM, SIGINT})
        sigaction(number, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);

    Relay relay(static_cast<uint16_t>(lobbyPort));
    if(!relay.listen())
        return 1;
    say("kw-lobby-relay listening on 127.0.0.1:" + std::to_string(relay.port()));
    relay.run();
    return 0;
}
