/*
 * Reads an input script into a list of changes sorted by step, then replays it step by step into
 * one Inputs record. parse must succeed before advance is used, and advance expects steps in
 * rising order, since mNext only moves forward through the sorted changes. Held values stay in
 * mInputs between calls, while the counters and nitro are cleared at the start of every call.
 */
#include "InputScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

bool InputScript::parse(std::istream& in, std::string& error)
{
    // The only control names accepted, matched exactly, so "Accelerate" in capitals is an unknown
    // control.
    static const struct
    {
        const char* name;
        Control control;
    } names[] = {{"accelerate", Accelerate}, {"brake", Brake},   {"left", Left},         {"right", Right},
                 {"handbrake", HandBrake},   {"gearup", GearUp}, {"geardown", GearDown}, {"nitro", Nitro},
                 {"burn", Burn},             {"bomb", Bomb}};
    mChanges.clear();
    unsigned int number = 0;
    for(std::string line; std::getline(in, line);)
    {
        ++number;
        // Everything from the first '#' is dropped, so a comment may also follow a change on the
        // same line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string stepText, name, valueText, extra;
        if(!(words >> stepText))
            continue;   // blank or comment
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        // Exactly three words are wanted: two or four both fail.
        if(!(words >> name >> valueText) || (words >> extra))
            return fail("wants STEP CONTROL VALUE");
        char* end = nullptr;
        const unsigned long step = std::strtoul(stepText.c_str(), &end, 10);
        // strtoul would wrap "-1" to a huge number, so a leading minus is refused outright;
        // anything above 32 bits is refused because the step is stored as unsigned int.
        if(*end != '\0' || stepText[0] == '-' || step > 0xFFFFFFFFul)
            return fail("the step is not a whole number: " + stepText);
        const float value = std::strtof(valueText.c_str(), &end);
        // "inf" and "nan" parse as floats but are refused here.
        if(*end != '\0' || !std::isfinite(value))
            return fail("the value is not a number: " + valueText);
        const auto known = std::find_if(std::begin(names), std::end(names),
                                        [&](const auto& entry) { return name == entry.name; });
        if(known == std::end(names))
            return fail("unknown control " + name);
        mChanges.push_back({static_cast<unsigned int>(step), known->control, value});
    }
    // The sort is stable, so changes on the same step keep their file order and a later line for
    // the same pedal wins.
    std::stable_sort(mChanges.begin(), mChanges.end(),
                     [](const Change& a, const Change& b) { return a.step < b.step; });
    mNext = 0;
    // Parsing again starts the replay over from step 0 with every input at rest.
    mInputs = Inputs();
    return true;
}

const InputScript::Inputs& InputScript::advance(unsigned int step)
{
    // One-shot inputs count only for the step they fall on, so they are cleared before applying
    // new changes.
    mInputs.gearUps = mInputs.gearDowns = 0;
    mInputs.burns = mInputs.bombs = 0;
    mInputs.nitro = false;
    // Every change up to and including this step is applied, so skipped steps catch up: with "0
    // accelerate 1" and "5 gearup 1", advance(3) gives throttle 1 and no gear change, advance(5)
    // gives gearUps 1.
    for(; mNext < mChanges.size() && mChanges[mNext].step <= step; ++mNext)
    {
        const Change& c = mChanges[mNext];
        // Keys and one-shot controls count any value other than 0 as on; pedals take the value
        // itself.
        const bool on = c.value != 0.0f;
        switch(c.control)
        {
        case Accelerate: mInputs.throttle = c.value; break;
        case Brake: mInputs.brake = c.value; break;
        case HandBrake: mInputs.handBrake = c.value; break;
        case Left: mInputs.left = on; break;
        case Right: mInputs.right = on; break;
        case GearUp: mInputs.gearUps += on ? 1 : 0; break;
        case GearDown: mInputs.gearDowns += on ? 1 : 0; break;
        case Nitro: mInputs.nitro = mInputs.nitro || on; break;
        case Burn: mInputs.burns += on ? 1 : 0; break;
        case Bomb: mInputs.bombs += on ? 1 : 0; break;
        }
    }
    return mInputs;
}
