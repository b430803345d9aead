// The made-up sound samples of the sample data, all generated here from tones and
// noise: each car's three engine loops, the surface and rolling loops, the start
// beeps, the weapon and explosion sounds and the menu clicks, as ".its" files at
// the places the game loads them from. Loops last exactly one second and hold a
// whole number of periods, so they repeat without a click.
#pragma once

#include <cstdint>
#include <vector>

class PFWriter;

namespace SampleSounds
{
    constexpr unsigned int SampleRate = 22050;

    // The tone of start beep 1 to 3 as stored (the game plays beeps an octave up).
    float startBeepFrequency(unsigned int beep);

    // The fundamental of engine loop 0 (low), 1 (middle) or 2 (high) of the car at
    // this place of SampleWorld::cars(). Every car sounds a little different, and
    // the loop crosses zero exactly twice a period, so its pitch can be measured.
    float engineFrequency(unsigned int car, unsigned int loop);

    std::vector<int8_t> engineLoop(float frequency);

    // Beeps, surfaces, rolling, weapons and explosion into "data.pf" with every
    // car's engine loops; the menu clicks into "gameshell.pf".
    void add(PFWriter& data, PFWriter& gameshell);
}
