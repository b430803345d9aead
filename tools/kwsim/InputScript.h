// The input script of kw-sim: one change a line, "STEP CONTROL VALUE" separated by
// blanks, controls named in lower case as the bindings name them. Pedals and held
// keys keep their value until changed; gearup, geardown, nitro and the weapons
// (burn, bomb) act at their step when their value is not 0, once a line. Read
// once; stepping costs nothing.
#pragma once

#include <istream>
#include <string>
#include <vector>

class InputScript
{
public:
    // What the script says for one step.
    struct Inputs
    {
        float throttle = 0.0f;
        float brake = 0.0f;
        float handBrake = 0.0f;
        bool left = false;
        bool right = false;
        unsigned int gearUps = 0;     // this step only
        unsigned int gearDowns = 0;   // this step only
        bool nitro = false;           // this step only
        unsigned int burns = 0;       // this step only
        unsigned int bombs = 0;       // this step only
    };

    // False, with the line and what is wrong in error, for a line it cannot read.
    bool parse(std::istream& in, std::string& error);

    // The inputs of the given step; call for every step in order from 0.
    const Inputs& advance(unsigned int step);

private:
    enum Control
    {
        Accelerate,
        Brake,
        Left,
        Right,
        HandBrake,
        GearUp,
        GearDown,
        Nitro,
        Burn,
        Bomb
    };
    struct Change
    {
        unsigned int step;
        Control control;
        float value;
    };

    std::vector<Change> mChanges;   // by step, then file order
    size_t mNext = 0;
    Inputs mInputs;
};
