// A connection to the X display that survives a busy test X server: such a
// server resets when its last client leaves and drops the connections still
// being set up meanwhile, so a refused connection is worth another try.
#pragma once

namespace platform
{
    // The default display (DISPLAY) as an Xlib Display*, tried up to `attempts`
    // times 50 ms apart (once when DISPLAY names none); null when every try
    // failed. `tries` receives how many tries it took.
    void* openXDisplay(int attempts = 20, int* tries = nullptr);
}
