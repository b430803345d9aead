// kw-sim's sound (--audio): the player's car's engine loops, as the game drives
// them each step, mixed by OpenAL Soft into a WAV file through its wave output.
// That output mixes against the wall clock, so while it records the race keeps
// pace with the clock (one step every 1/60 s, steps held up by a busy machine
// made up at once): a run takes as long as it lasts, its second s is heard s
// seconds after its sound begins, and the device stays open until the file
// holds all of it. Must be prepared before anything opens the audio device; one
// per process.
#pragma once

#include <chrono>
#include <string>

class GameState;
class KWControllableCar;

class SimAudio
{
public:
    explicit SimAudio(std::string file);
    ~SimAudio();
    SimAudio(const SimAudio&) = delete;
    SimAudio& operator=(const SimAudio&) = delete;

    // Points OpenAL Soft's output at a WAV file in a temporary folder of its own
    // and makes sure the destination can be written; false (said on standard
    // error) when either cannot be done.
    bool prepare();
    // The car's engine loops and curves (the audio device opens here), the
    // listener on the car, and the clock of the first step.
    void start(KWControllableCar& car, const GameState& state);
    // After each step: the car's loops and the listener follow the car, then
    // the clock is waited for until the next step's time.
    void step(KWControllableCar& car);
    // Waits until the file holds the whole run, then lets the car's loops go,
    // which closes the device and finishes the file, and moves the file to its
    // place; false (said) when no sound was written.
    bool finish(KWControllableCar& car);

private:
    void placeListener(const KWControllableCar& car) const;
    void waitForRecording() const;

    std::string mFile;
    std::string mFolder;      // the temporary folder: OpenAL Soft's settings and its WAV
    std::string mRecording;   // what the wave output writes
    std::chrono::steady_clock::time_point mOpened;   // just before the device opened
    std::chrono::steady_clock::time_point mNextStep;
};
