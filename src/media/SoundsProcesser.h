// The game's one player of sound effects, held by the application for the whole
// run and lent to the modes. For now it holds no sounds: the race and interface
// effects join it with the sound subsystem.
#pragma once

class SoundsProcesser
{
public:
    SoundsProcesser();
    ~SoundsProcesser();
    SoundsProcesser(const SoundsProcesser&) = delete;
    SoundsProcesser& operator=(const SoundsProcesser&) = delete;

    // Stops every sound and releases every sound buffer and source it holds;
    // the object can be destroyed afterwards.
    void deinitSounds();
};
