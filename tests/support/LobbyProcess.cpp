/*
 * Runs a kw-lobby child for a test and learns its port from the first line it prints. The
 * constructor makes the log file, spawns the child with a pipe as stdout and the file as stderr,
 * and polls the pipe for one line until startTimeoutMs runs out. stop() and run() both end in
 * finish(), which waits with a deadline, sends SIGKILL on timeout and reaps the child either way.
 * The log file stays until the destructor unlinks it, so log() and waitForLog() can read it at any
 * time.
 */
#include "support/LobbyProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace
{
    using Clock = std::chrono::steady_clock;

    // Starts program with stdout to outFd (or /dev/null when -1) and stderr to the file errPath.
    pid_t spawn(const std::string& program, const std::vector<std::string>& args, int outFd, const std::string& errPath)
    {
        // argv points into the strings of all, so all must outlive posix_spawn; argv[0] is the
        // program path.
        std::vector<std::string> all{program};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for(std::string& arg : all)
            argv.push_back(arg.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // run passes -1, so its stdout goes to /dev/null and no pipe has to be drained.
        if(outFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
        else
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = -1;
        const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if(failed)
            throw std::runtime_error("LobbyProcess: cannot start " + program);
        return pid;
    }

    std::string tempPath()
    {
        // mkstemp rewrites the X characters in place, so the name needs a writable array; the
        // descriptor is closed because only the name is used.
        char path[] = "/tmp/kw-lobby-log-XXXXXX";
        const int fd = mkstemp(path);
        if(fd < 0)
            throw std::runtime_error("LobbyProcess: no temporary file");
        close(fd);
        return path;
    }

    // True once the process has ended and been reaped (status: its wait status).
    bool reap(pid_t pid, unsigned timeoutMs, int& status)
    {
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for(;;)
        {
            const pid_t done = waitpid(pid, &status, WNOHANG);
            if(done == pid)
                return true;
            // -1 means there is no such child, so it fails at once instead of waiting out the
            // timeout.
            if(done < 0 || Clock::now() >= end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // The exit status when the process ends normally within timeoutMs; killed and reaped in every case.
    std::optional<int> finish(pid_t pid, unsigned timeoutMs)
    {
        int status = 0;
        if(!reap(pid, timeoutMs, status))
        {
            kill(pid, SIGKILL);
            // SIGKILL cannot be caught, so this reap normally succeeds; nullopt is returned
            // whatever it finds.
            reap(pid, 5000, status);
            return std::nullopt;
        }
        // A child ended by a signal, such as an unhandled SIGTERM, also gives nullopt.
        return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
    }

    std::string readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
}

LobbyProcess::LobbyProcess(const std::string& program, const std::vector<std::string>& extraArgs,
                           unsigned startTimeoutMs)
    : mLogPath(tempPath())
{
    int out[2];
    if(pipe(out) != 0)
        throw std::runtime_error("LobbyProcess: no pipe");
    std::vector<std::string> args{"--port", "0", "--session-ports", "0"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    try
    {
        mPid = spawn(program, args, out[1], mLogPath);
    }
    catch(...)
    {
        // Closes both ends before rethrowing, so a failed start leaks no descriptor.
        close(out[0]);
        close(out[1]);
        throw;
    }
    // With the parent's write end closed, read returns 0 once the child exits, instead of
    // blocking.
    close(out[1]);

    // The one line "kw-lobby listening on ADDRESS:PORT".
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(startTimeoutMs);
    std::string line;
    while(line.find('\n') == std::string::npos)
    {
        // Recomputed each round so the total wait stays within startTimeoutMs: a read after 12000
        // of 30000 ms leaves 18000 for the next poll.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        pollfd wait{out[0], POLLIN, 0};
        if(left <= 0 || poll(&wait, 1, static_cast<int>(left)) <= 0)
            break;
        char buffer[256];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if(got <= 0)
            break;
        line.append(buffer, static_cast<size_t>(got));
    }
    close(out[0]);
    const std::string prefix = "kw-lobby listening on ";
    const size_t colon = line.rfind(':');
    if(line.rfind(prefix, 0) != 0 || colon == std::string::npos)
    {
        // The destructor does not run when a constructor throws, so the child is killed and reaped
        // here first.
        stop(SIGKILL, 5000);
        throw std::runtime_error("LobbyProcess: no listening line, got \"" + line + "\", log: " + log());
    }
    mPort = static_cast<unsigned short>(std::atoi(line.c_str() + colon + 1));
}

LobbyProcess::~LobbyProcess()
{
    if(mPid > 0)
        stop(SIGTERM, 5000);
    unlink(mLogPath.c_str());
}

std::string LobbyProcess::log() const
{
    return readFile(mLogPath);
}

bool LobbyProcess::waitForLog(const std::string& text, unsigned timeoutMs) const
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for(;;)
    {
        if(log().find(text) != std::string::npos)
            return true;
        if(Clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::optional<int> LobbyProcess::stop(int signal, unsigned timeoutMs)
{
    if(mPid <= 0)
        return std::nullopt;
    kill(mPid, signal);
    const std::optional<int> status = finish(mPid, timeoutMs);
    // Cleared even on timeout, since finish has already killed and reaped the child.
    mPid = -1;
    return status;
}

std::optional<int> LobbyProcess::run(const std::string& program, const std::vector<std::string>& args,
                                     unsigned timeoutMs, std::string& errors)
{
    const std::string errPath = tempPath();
    const pid_t pid = spawn(program, args, -1, errPath);
    const std::optional<int> status = finish(pid, timeoutMs);
    errors = readFile(errPath);
    unlink(errPath.c_str());
    return status;
}
