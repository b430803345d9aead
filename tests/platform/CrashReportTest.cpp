// A fault in the game says what it was and where, on standard error, and still
// ends the process by the fault's own signal (exit status 128 + signal, and a
// core where the system keeps them). Each case crashes a child process.
#include "platform/CrashReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    struct Crash
    {
        int signal = 0;        // the child died of this signal (0: it did not)
        std::string stderrText;
    };

    // A child that installs the report, then runs fault.
    template <typename Fault>
    Crash crashChild(Fault fault)
    {
        int pipeEnds[2];
        if(pipe(pipeEnds) != 0)
            return {};
        const pid_t child = fork();
        if(child == 0)
        {
            dup2(pipeEnds[1], STDERR_FILENO);
            close(pipeEnds[0]);
            // No core of a test's own crash.
            std::signal(SIGABRT, SIG_DFL);
            platform::installCrashReport();
            fault();
            _exit(0);
        }
        close(pipeEnds[1]);
        Crash crash;
        char buffer[4096];
        ssize_t got = 0;
        while((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
            crash.stderrText.append(buffer, static_cast<size_t>(got));
        close(pipeEnds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if(WIFSIGNALED(status))
            crash.signal = WTERMSIG(status);
        return crash;
    }

    [[gnu::noinline]] void deepInTheGame(volatile int* nowhere)
    {
        *nowhere = 1;
    }
}

TEST(CrashReportTest, AFaultIsNamedWithItsStackAndEndsTheProcessByItsOwnSignal)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reports faults itself";
#else
    const struct
    {
        const char* name;
        int signal;
        void (*fault)();
    } cases[] = {
        {"a bad pointer", SIGSEGV, [] { deepInTheGame(nullptr); }},
        {"an abort (an exception nobody caught)", SIGABRT, [] { std::abort(); }},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Crash crash = crashChild(c.fault);
        EXPECT_EQ(c.signal, crash.signal);
        EXPECT_NE(std::string::npos, crash.stderrText.find("[CRITICAL]: the game crashed: ")) << crash.stderrText;
        EXPECT_NE(std::string::npos, crash.stderrText.find("the stack of the thread that crashed:\n"));
        // At least the handler's frame and the one that faulted.
        EXPECT_LT(2, std::count(crash.stderrText.begin(), crash.stderrText.end(), '\n')) << crash.stderrText;
    }
#endif
}
