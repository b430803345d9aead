// The audio library on OpenAL Soft's silent output, for tests that play sounds:
// it mixes in real time, so voices move on and end as they would, but nothing is
// heard; or on no output at all, as on a machine without a sound device. Choose
// before the first sound or music of the test process is made: OpenAL Soft reads
// its drivers once per process.
#pragma once

#include <functional>

namespace sf
{
    class Sound;
}

namespace SilentAudio
{
    void use();
    // No playback device opens.
    void useNoDevice();

    // How far into its sample a playing voice is once it has surely moved on
    // (at least atLeast seconds, or what it reached within 10 s).
    float playedOffset(const sf::Sound& voice, float atLeast = 0.05f);
    // Whether restart puts the playing voice back at its beginning: once half a
    // second in, it is then no further on than the time since (and a mixing
    // period of the output), however long the machine took between the two.
    bool startsAgain(const sf::Sound& voice, const std::function<void()>& restart);
}
