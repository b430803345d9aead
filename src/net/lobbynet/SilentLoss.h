// A TCP connection can end without a word: a router on the way forgets it, a
// cable is pulled, a machine goes to sleep. A lobby connection may carry
// nothing for minutes (a race says little through the room), so nothing
// written would show it, and what is written into it is lost unseen. Both ends
// of a lobby connection ask the system to find out: it asks the other end
// after 10 s of quiet and gives the connection up when 3 asks 5 s apart go
// unanswered, or when written bytes wait unansweredMs for the other end's
// word; the next read or write then fails. Linux options; elsewhere nothing.
#pragma once

namespace lobbynet
{
    // socket: the system's handle of a connected TCP socket.
    void watchForSilentLoss(int socket, unsigned unansweredMs);
}
