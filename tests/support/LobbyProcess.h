// A kw-lobby of its own for a test or a load benchmark: started with --port 0
// --session-ports 0 (the system picks every port, so parallel runs never meet;
// it listens on 127.0.0.1 unless told otherwise), its listening line read for
// the port the system gave it, its standard error kept in a file the caller can
// read. Ended when the object goes. Needs nothing but the standard library and
// POSIX, so that the server's own tests and benchmarks use it without the game.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

class LobbyProcess
{
public:
    // program: the kw-lobby binary; extraArgs follow "--port 0 --session-ports 0"
    // (and so may give a session range of their own). Throws
    // std::runtime_error when it does not start or prints no listening line in time.
    LobbyProcess(const std::string& program, const std::vector<std::string>& extraArgs = {},
                 unsigned startTimeoutMs = 30000);
    // SIGTERM, and SIGKILL when it has not ended within 5 s.
    ~LobbyProcess();
    LobbyProcess(const LobbyProcess&) = delete;
    LobbyProcess& operator=(const LobbyProcess&) = delete;

    unsigned short port() const { return mPort; }
    pid_t pid() const { return mPid; }

    // What the server wrote to standard error so far.
    std::string log() const;
    // True once the log holds text; false after timeoutMs.
    bool waitForLog(const std::string& text, unsigned timeoutMs) const;

    // Sends signal and waits for the end: the exit status, or nothing when the
    // process did not end normally within timeoutMs (it is killed then).
    std::optional<int> stop(int signal, unsigned timeoutMs);

    // Runs program with args to its end (at most timeoutMs): the exit status and
    // its standard error, for options that stop the program at once.
    static std::optional<int> run(const std::string& program, const std::vector<std::string>& args,
                                  unsigned timeoutMs, std::string& errors);

private:
    pid_t mPid = -1;
    unsigned short mPort = 0;
    std::string mLogPath;
};
