#include "platform/CrashReport.h"

#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <initializer_list>
#include <unistd.h>

namespace
{
    // Only what may run inside a signal handler: write(2) and the stack walk,
    // whose library is loaded before any fault (see installCrashReport).
    void say(const char* text)
    {
        ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
        (void)ignored;
    }

    extern "C" void onFault(int signal)
    {
        say("[CRITICAL]: the game crashed: ");
        say(strsignal(signal));
        say("; the stack of the thread that crashed:\n");
        void* frames[64];
        const int count = backtrace(frames, 64);
        backtrace_symbols_fd(frames, count, STDERR_FILENO);
        // Ends the process by the same signal, as without this handler.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
}

namespace platform
{
    void installCrashReport()
    {
#if !defined(__SANITIZE_ADDRESS__)
        // The first walk loads the unwinder, which a handler must not do.
        void* frame = nullptr;
        backtrace(&frame, 1);
        for(int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
            std::signal(signal, onFault);
#endif
    }
}
