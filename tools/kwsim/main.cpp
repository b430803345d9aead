// kw-sim: races without a window or sound on the game's own classes, for checks
// and other programs. Exit status 0 done, 1 the data would not load, 2 wrong usage.
#include "SimOptions.h"
#include "SimRace.h"

#include <iostream>

int main(int argc, char** argv)
{
    SimOptions options;
    const std::string problem = options.parse(std::vector<std::string>(argv + 1, argv + argc));
    if(!problem.empty())
    {
        std::cerr << "kw-sim: " << problem << "\n" << SimOptions::usage();
        return 2;
    }
    SimRace race(options);
    if(!race.load())
        return 1;
    race.run(std::cout);
    return 0;
}
