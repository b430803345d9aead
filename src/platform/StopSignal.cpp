/*
 * The handler only sets an atomic flag, which the frame loop polls; once set, the flag is never
 * cleared.
 */
#include "platform/StopSignal.h"

#include <csignal>

namespace
{
    volatile std::sig_atomic_t stopRequested = 0;

    extern "C" void onStopSignal(int)
    {
        stopRequested = 1;
    }
}

namespace platform
{
    void installStopSignalHandlers()
    {
        std::signal(SIGTERM, onStopSignal);
        std::signal(SIGINT, onStopSignal);
    }

    bool isStopRequested()
    {
        return stopRequested != 0;
    }
}
