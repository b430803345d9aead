// The real lobby server for the network tests: runs kw-lobby on a port the
// system picks on loopback, reads the port from the line it prints when it
// listens, and ends it (by its own process id) when the test is done.
#pragma once

#include <string>
#include <sys/types.h>

class LobbyServerProcess
{
public:
    // Starts program ("kw-lobby") with "--port 0" and the extra arguments, and
    // waits up to 30 s of real time for its "kw-lobby listening on ADDRESS:PORT".
    explicit LobbyServerProcess(const std::string& program, const std::string& extraArguments = "");
    ~LobbyServerProcess();
    LobbyServerProcess(const LobbyServerProcess&) = delete;
    LobbyServerProcess& operator=(const LobbyServerProcess&) = delete;

    bool isListening() const { return mPort != 0; }
    unsigned short port() const { return mPort; }
    // What the server has printed so far, for failure messages.
    std::string output() const;

private:
    pid_t mPid = -1;
    // Its output goes to a file rather than a pipe nobody would drain.
    std::string mOutputPath;
    unsigned short mPort = 0;
};
