/*
 * Sets TCP keepalive probing on a socket and, where the platform offers it, a limit on
 * unacknowledged sent data.
 */
#include "net/lobbynet/SilentLoss.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace lobbynet
{
    void watchForSilentLoss(int socket, unsigned unansweredMs)
    {
        const int on = 1;
        setsockopt(socket, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
#ifdef TCP_KEEPIDLE
        // Probing starts after 10 s idle, then every 5 s, giving up after 3.
        const int idleS = 10, intervalS = 5, probes = 3;
        setsockopt(socket, IPPROTO_TCP, TCP_KEEPIDLE, &idleS, sizeof idleS);
        setsockopt(socket, IPPROTO_TCP, TCP_KEEPINTVL, &intervalS, sizeof intervalS);
        setsockopt(socket, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
#endif
#ifdef TCP_USER_TIMEOUT
        setsockopt(socket, IPPROTO_TCP, TCP_USER_TIMEOUT, &unansweredMs, sizeof unansweredMs);
#endif
    }
}
