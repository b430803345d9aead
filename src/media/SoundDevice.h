// Whether the audio library could open a playback device, decided once per
// process when first asked (the application asks as it starts). The sound
// source, the effects, the music and the videos' sound ask it before they make
// anything of the library: without a device each such object would fail on
// every call, and a music's streaming thread would spin. The answer costs one
// opening of the device, then a read of a flag.
#pragma once

class SoundDevice
{
public:
    // The first call opens the device the way every sound of the game opens it
    // and closes it again (unless sounds hold it); when that fails, it says so
    // once, in the engine log (when there is one) and on standard error.
    static bool isAvailable();
};
