// kw-lobby: the lobby server and session host players run for networked play.
// Prints "kw-lobby listening on ADDRESS:PORT" once it takes connections and
// ends with status 0 on SIGTERM or SIGINT; a bad option or a port it cannot
// have is one line on standard error and status 2.
#include "LobbyOptions.h"
#include "LobbyServer.h"

#include <asio/io_context.hpp>
#include <asio/signal_set.hpp>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <exception>

namespace
{
    // Each client is a descriptor: the usual soft limit of 1024 would refuse
    // connections well below the default --max-clients.
    void raiseOpenFileLimit(size_t maxClients)
    {
        rlimit limit{};
        if(getrlimit(RLIMIT_NOFILE, &limit) != 0)
            return;
        const rlim_t wanted = static_cast<rlim_t>(maxClients) + 256;   // sessions, sockets, stdio
        const rlim_t raised = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
        if(raised > limit.rlim_cur)
        {
            limit.rlim_cur = raised;
            setrlimit(RLIMIT_NOFILE, &limit);
        }
    }
}

int main(int argc, char** argv)
{
    std::string error;
    const std::optional<LobbyOptions> options =
        LobbyOptions::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if(!options)
    {
        std::fprintf(stderr, "kw-lobby: %s\n", error.c_str());
        return 2;
    }
    if(options->help)
    {
        std::fputs(LobbyOptions::usage().c_str(), stdout);
        return 0;
    }
    std::signal(SIGPIPE, SIG_IGN);
    raiseOpenFileLimit(options->maxClients);

    try
    {
        asio::io_context io(1);
        LobbyServer server(io, *options);
        asio::signal_set signals(io, SIGINT, SIGTERM);
        signals.async_wait([&](const asio::error_code&, int) {
            server.stop();
            io.stop();
        });
        server.start();
        const asio::ip::tcp::endpoint where = server.endpoint();
        std::printf("kw-lobby listening on %s:%u\n", where.address().to_string().c_str(),
                    static_cast<unsigned>(where.port()));
        std::fflush(stdout);
        io.run();
    }
    catch(const std::exception& e)
    {
        std::fprintf(stderr, "kw-lobby: %s\n", e.what());
        return 2;
    }
    return 0;
}
