#include "media/SoundDevice.h"

#include "state/GameLog.h"

#include <SFML/Audio/AlResource.hpp>

#include <AL/alc.h>

#include <iostream>

namespace
{
    const char* const NoDeviceLine =
        "[SoundDevice]: no sound device could be opened: the game plays without sound and music";

    // The smallest object of the audio library that needs its device: while one
    // lives, the library holds its device open (opening it for the first) and
    // its context current, or holds nothing when no device would open.
    class DeviceUser : private sf::AlResource
    {
    };

    // Asked of the library's own opening rather than of a device we open beside
    // it: the same default device, the same settings, and the context too, so
    // the answer is what every voice and stream will meet. When sounds already
    // hold the device, nothing is opened again. The device is let go at once:
    // held for the whole process, it would keep a recording on OpenAL Soft's
    // wave output from being finished when its last sound goes.
    bool libraryHasDevice()
    {
        const DeviceUser user;
        return alcGetCurrentContext() != nullptr;
    }
}

bool SoundDevice::isAvailable()
{
    static const bool available = [] {
        const bool open = libraryHasDevice();
        if(!open)
        {
            logNormalText(NoDeviceLine);
            std::cerr << NoDeviceLine << std::endl;
        }
        return open;
    }();
    return available;
}
