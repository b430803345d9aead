// kw-sim: races without a window (and without sound unless asked) on the game's
// own classes, for checks and other programs. Exit status 0 done, 1 the data would
// not load, 2 wrong usage, 3 the sound (--audio) could not be written.
#include "SimAudio.h"
#include "SimOptions.h"
#include "SimRace.h"

#include <iostream>
#include <memory>

int main(int argc, char** argv)
{
    SimOptions options;
    const std::string problem = options.parse(std::vector<std::string>(argv + 1, argv + argc));
    if(!problem.empty())
    {
        std::cerr << "kw-sim: " << problem << "\n" << SimOptions::usage();
        return 2;
    }
    // The sound goes where it is told before anything opens the audio device.
    std::unique_ptr<SimAudio> audio;
    if(!options.audioFile.empty())
    {
        audio = std::make_unique<SimAudio>(options.audioFile);
        if(!audio->prepare())
            return 3;
    }
    SimRace race(options);
    if(!race.load())
        return 1;
    if(!audio)
    {
        race.run(std::cout);
        return 0;
    }
    audio->start(race.getPlayerCar(), race.getState());
    race.run(std::cout, [&] { audio->step(race.getPlayerCar()); });
    return audio->finish(race.getPlayerCar()) ? 0 : 3;
}
