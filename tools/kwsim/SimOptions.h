// The command line of kw-sim. Options live in one table (SimOptions.cpp), so a
// new one is one row there and one field here; the interface only grows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SimOptions
{
    std::string dataDir;
    std::string track;
    std::string car;
    unsigned int cars = 1;          // scripted cars: the player's and the ones on the following grid slots
    unsigned int steps = 600;       // fixed steps of 1/60 s
    std::string inputFile;          // the pedal and key script; none: every input stays 0
    uint32_t seed = 1;              // seeds the run's one random generator (computer drivers, AI path reader)
    unsigned int ai = 0;            // computer cars, on the grid slots after the scripted cars
    int strength = 0;               // of the computer drivers: 0 (novice) to 3 (insane)
    bool autosteer = false;         // steer along the lap line; the script keeps the pedals
    bool upsideDown = false;        // the player's car starts on its roof, a little above its slot
    unsigned int shooter = 1;       // the car (1 to cars) that fires the script's burn and bomb
    std::string audioFile;          // the player's car's sounds go to this WAV file; none: no sound

    static const char* usage();
    // Empty when the arguments (without the program's name) make a run; else what is wrong.
    std::string parse(const std::vector<std::string>& args);
};
