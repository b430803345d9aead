// kw-wav-probe FILE WINDOW_SECONDS [FROM_SECONDS]
// Measures a WAV file for the shell tests: one JSON line with its length, then one
// per whole window from FROM_SECONDS (default 0) with its loudness (RMS, -1 to 1)
// and its pitch by zero crossings.
// Exit status 0, or 1 when the file cannot be read, 2 on wrong usage.
#include "support/WavFile.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    const double window = argc == 3 || argc == 4 ? std::atof(argv[2]) : 0.0;
    const double start = argc == 4 ? std::atof(argv[3]) : 0.0;
    if(window <= 0.0 || start < 0.0)
    {
        std::cerr << "usage: kw-wav-probe FILE WINDOW_SECONDS [FROM_SECONDS]\n";
        return 2;
    }
    WavFile wav;
    std::string error;
    if(!wav.read(argv[1], error))
    {
        std::cerr << "kw-wav-probe: " << error << "\n";
        return 1;
    }
    std::cout << nlohmann::json{{"seconds", wav.getSeconds()}, {"rate", wav.getRate()}}.dump() << "\n";
    for(double from = start; from + window <= wav.getSeconds(); from += window)
        std::cout << nlohmann::json{{"from", from},
                                    {"rms", wav.rms(from, window)},
                                    {"hz", wav.zeroCrossingFrequency(from, window)}}
                         .dump()
                  << "\n";
    return 0;
}
