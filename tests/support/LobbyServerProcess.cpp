/*
 * Runs kw-lobby with "--port 0" and the extra arguments, writing its stdout and stderr to one
 * temporary file, then polls that file until the listening line appears, the child exits, or 30 s
 * pass. Failures never throw: they leave mPort at 0, which isListening() reports. The destructor
 * sends SIGTERM, waits for the child without a limit and deletes the file.
 */
#include "support/LobbyServerProcess.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

LobbyServerProcess::LobbyServerProcess(const std::string& program, const std::string& extraArguments)
{
    char path[] = "/tmp/kw-lobby-test-XXXXXX";
    const int outputFd = mkstemp(path);
    // No temporary file means no process and no output path.
    if(outputFd < 0)
        return;
    mOutputPath = path;
    std::vector<std::string> words = {program, "--port", "0"};
    std::istringstream extra(extraArguments);
    // Split on whitespace, so no single argument can contain a space.
    for(std::string word; extra >> word;)
        words.push_back(word);
    std::vector<char*> argv;
    for(std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDERR_FILENO);
    const int spawned = posix_spawn(&mPid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies of the descriptor.
    close(outputFd);
    if(spawned != 0)
    {
        mPid = -1;
        return;
    }

    const std::string marker = "kw-lobby listening on ";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while(std::chrono::steady_clock::now() < deadline)
    {
        const std::string text = output();
        const size_t at = text.find(marker);
        // A marker with no newline after it yet counts as not found, so a half-written line is
        // read again in the next round.
        const size_t end = at == std::string::npos ? at : text.find('\n', at);
        if(end != std::string::npos)
        {
            const std::string address = text.substr(at + marker.size(), end - at - marker.size());
            const size_t colon = address.rfind(':');
            if(colon != std::string::npos)
                mPort = static_cast<unsigned short>(std::strtoul(address.c_str() + colon + 1, nullptr, 10));
            return;
        }
        int status = 0;
        if(waitpid(mPid, &status, WNOHANG) == mPid)
        {
            // Already reaped here, so the destructor must not signal or wait on it.
            mPid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

LobbyServerProcess::~LobbyServerProcess()
{
    if(mPid > 0)
    {
        kill(mPid, SIGTERM);
        int status = 0;
        waitpid(mPid, &status, 0);
    }
    if(!mOutputPath.empty())
        std::remove(mOutputPath.c_str());
}

std::string LobbyServerProcess::output() const
{
    std::ifstream file(mOutputPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
