/*
 * Parses kw-sim's command line into a SimOptions and holds its usage text. parse takes the data
 * folder first, then looks each following argument up in one table of options, each with a flag
 * for whether it takes the next argument as its value and a function that checks the value and
 * stores it into its field. Checks that involve several options, such as the shooter against the
 * number of cars, run only after every argument is read. parse returns an empty string on success,
 * otherwise a message for the user.
 */
#include "SimOptions.h"

#include <cerrno>
#include <cstdlib>
#include <functional>

namespace
{
    // Signs are refused because strtoul would accept "+3" and wrap "-1" to a huge value; with max
    // 12, "12" passes while "13" and "1x" fail.
    bool wholeNumber(const std::string& text, unsigned long max, unsigned long& out)
    {
        if(text.empty() || text[0] == '-' || text[0] == '+')
            return false;
        char* end = nullptr;
        // errno is cleared first so that an overflow (ERANGE) seen afterwards comes from this call
        // only.
        errno = 0;
        out = std::strtoul(text.c_str(), &end, 10);
        return *end == '\0' && errno == 0 && out <= max;
    }

    using Apply = std::function<bool(SimOptions&, const std::string&)>;
    // One row of the option table: the exact text matched, whether the next argument is its value,
    // and what stores that value.
    struct Option
    {
        const char* name;
        bool takesValue;
        Apply apply;
    };

    // An option that sets a field to a whole number from 0 to max.
    template<typename T>
    Apply whole(T SimOptions::*field, unsigned long max)
    {
        // The lambda keeps the member pointer and the limit, so one helper serves fields of any
        // whole-number type.
        return [field, max](SimOptions& o, const std::string& v) {
            unsigned long n = 0;
            if(!wholeNumber(v, max, n))
                return false;
            o.*field = static_cast<T>(n);
            return true;
        };
    }

    const std::vector<Option>& options()
    {
        // Built once, on the first call, and shared by every later parse.
        static const std::vector<Option> table = {
            {"--track", true, [](SimOptions& o, const std::string& v) { o.track = v; return !v.empty(); }},
            {"--car", true, [](SimOptions& o, const std::string& v) { o.car = v; return !v.empty(); }},
            {"--cars", true,
             [](SimOptions& o, const std::string& v) {
                 unsigned long n = 0;
                 // A bad or out-of-range value becomes 0, which the next line then refuses, so
                 // valid counts are 1 to 12.
                 o.cars = wholeNumber(v, 12, n) ? static_cast<unsigned int>(n) : 0;
                 return o.cars >= 1;
             }},
            {"--steps", true, whole(&SimOptions::steps, 100000000ul)},
            {"--input", true, [](SimOptions& o, const std::string& v) { o.inputFile = v; return !v.empty(); }},
            {"--seed", true, whole(&SimOptions::seed, 0xFFFFFFFFul)},
            {"--ai", true, whole(&SimOptions::ai, 11)},
            {"--strength", true, whole(&SimOptions::strength, 3)},
            {"--autosteer", false, [](SimOptions& o, const std::string&) { return o.autosteer = true; }},
            {"--upside-down", false, [](SimOptions& o, const std::string&) { return o.upsideDown = true; }},
            {"--shooter", true,
             [](SimOptions& o, const std::string& v) {
                 unsigned long n = 0;
                 // Like --cars, a bad value becomes 0 and fails; whether the car exists is checked
                 // later, in parse.
                 o.shooter = wholeNumber(v, 12, n) ? static_cast<unsigned int>(n) : 0;
                 return o.shooter >= 1;
             }},
            {"--audio", true, [](SimOptions& o, const std::string& v) { o.audioFile = v; return !v.empty(); }},
        };
        return table;
    }
}

const char* SimOptions::usage()
{
    // The text printed when parse reports a problem.
    return "usage: kw-sim DATA_DIR --track NAME --car NAME [--cars N] [--steps N] [--input FILE] [--seed S]\n"
           "              [--autosteer] [--upside-down] [--shooter N] [--ai N [--strength S]]\n"
           "              [--audio FILE.wav]\n"
           "  Races without a window or sound on the game's own classes and prints one JSON line per\n"
           "  simulated second, then a summary line with a hash of every car's state.\n"
           "  --cars N       scripted cars (1 to 12): the player's on grid slot 0, the others on the next slots,\n"
           "                 all driven by the same script\n"
           "  --steps N      fixed steps of 1/60 s to run (default 600)\n"
           "  --input FILE   one change a line: STEP CONTROL VALUE, CONTROL one of accelerate, brake, left,\n"
           "                 right, handbrake, gearup, geardown, nitro, burn, bomb ('#' starts a comment);\n"
           "                 burn and bomb fire one car's weapons (see --shooter)\n"
           "  --seed S       seed of the run's random source: the computer drivers' noise and the start\n"
           "                 values of their networks (default 1)\n"
           "  --autosteer    steer along the lap line; the script still gives the pedals\n"
           "  --upside-down  the player's car starts on its roof\n"
           "  --shooter N    the scripted car (1 to --cars) that fires the script's burn and bomb (default 1,\n"
           "                 the player's)\n"
           "  --ai N         N computer cars (0 to 11) of the same car on the grid slots after the scripted\n"
           "                 ones, driven by the track's computer drivers; --cars and --ai make at most 12\n"
           "  --strength S   of the computer drivers: 0 novice (default), 1 advanced, 2 expert, 3 insane\n"
           "  --audio FILE   records the player's car's engine as heard from its seat into a WAV file\n"
           "                 (OpenAL Soft's wave output); the run then keeps pace with the clock, one step\n"
           "                 every 1/60 s, so the sound follows the simulated time; exit status 3 when\n"
           "                 no sound could be written\n";
}

std::string SimOptions::parse(const std::vector<std::string>& args)
{
    // rfind with position 0 is a prefix test: an option before the data folder is refused.
    if(args.empty() || args[0].rfind("--", 0) == 0)
        return "the data folder comes first";
    dataDir = args[0];
    for(size_t i = 1; i < args.size(); ++i)
    {
        const Option* found = nullptr;
        // Names in the table differ, so at most one row matches and the search need not stop
        // early.
        for(const Option& option : options())
            if(args[i] == option.name)
                found = &option;
        if(!found)
            return "unknown option " + args[i];
        std::string value;
        if(found->takesValue)
        {
            if(i + 1 >= args.size())
                return std::string(found->name) + " needs a value";
            // The next argument is taken as the value whatever it is: "--track --car" sets the
            // track to "--car".
            value = args[++i];
        }
        // A failing option may already have written its field; the message names the option and
        // the value given.
        if(!found->apply(*this, value))
            return "bad value for " + std::string(found->name) + ": " + value;
    }
    if(track.empty() || car.empty())
        return "--track and --car are needed";
    // Done after all options, so --shooter may come before or after --cars.
    if(shooter > cars)
        return "--shooter names car " + std::to_string(shooter) + " of " + std::to_string(cars);
    // The sum counts scripted and computer cars together: --cars 4 with --ai 9 makes 13 and is
    // refused.
    if(cars + ai > 12)
        return "--cars and --ai make more than 12 cars";
    return "";
}
