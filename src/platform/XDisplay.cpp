/*
 * Opens the default X display, trying again 50 ms after each refusal until a connection stands or
 * the attempts run out.
 */
#include "platform/XDisplay.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace platform
{
    void* openXDisplay(int attempts, int* tries)
    {
        Display* display = nullptr;
        int attempt = 0;
        // No display named: nothing to try again.
        const char* name = std::getenv("DISPLAY");
        if(!name || !*name)
            attempts = 1;
        // With 20 attempts that all fail, there are 19 pauses, about a second; attempts of 0 or
        // less try nothing and report 0 tries.
        while(!display && attempt < attempts)
        {
            if(attempt > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ++attempt;
            display = XOpenDisplay(nullptr);
        }
        if(tries)
            *tries = attempt;
        return display;
    }
}
