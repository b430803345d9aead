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
    unsigned int cars = 1;          // cars in all: the player's and the ones on the following grid slots
    unsigned int steps = 600;       // fixed steps of 1/60 s
    std::string inputFile;          // the pedal and key script; none: every input stays 0
    uint32_t seed = 1;              // for the random source of computer drivers
    bool autosteer = false;         // steer along the lap line; the script keeps the pedals
    bool upsideDown = false;        // the player's car starts on its roof, a little above its slot
    std::string audioFile;          // the player's car's sounds go to this WAV file; none: no sound

    static const char* usage();
    // Empty when the arguments (without the program's name) make a run; else what is wrong.
    std::string parse(const std::vector<std::string>& args);
};
