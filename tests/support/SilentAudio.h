// The audio library on OpenAL Soft's silent output, for tests that play sounds:
// it mixes in real time, so voices move on and end as they would, but nothing is
// heard; or on no output at all, as on a machine without a sound device. Choose
// before the first sound or music of the test process is made: OpenAL Soft reads
// its drivers once per process.
#pragma once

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
    // (at least 0.05 s, or what it reached within 3 s).
    float playedOffset(const sf::Sound& voice);
}
