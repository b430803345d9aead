// What a player (or a test run) sees when the game dies of a fault: the
// signal and the stack of the thread that took it, on standard error, before
// the process ends as it would have (the same signal, so the exit status and
// any core file stay those of the crash). Install once at start, before the
// threads of the libraries start. Builds with AddressSanitizer keep its own,
// fuller report.
#pragma once

namespace platform
{
    void installCrashReport();
}
