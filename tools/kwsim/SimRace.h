// kw-sim's race: the game's own track collision, car files, start records, lap
// line, physics world and weapons, stepped without a window or sound. The
// scripted cars follow the input script (and, with --autosteer, the test-only
// driver), and one of them (the player's unless --shooter says) fires the
// weapons the script names; the computer cars behind them are driven by the
// track's AI files, as in the game. One JSON line goes out per simulated second
// and a summary with a hash of every car's state at the end. Everything lives
// for one run; a step costs what the game's does.
#pragma once

#include "SimOptions.h"

#include "state/InputType.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class AutoSteer;
class Cheats;
class GameState;
class InputScript;
class KWControllableCar;
class Physics;
class StaticMeshProcesser;
struct LapLineLists;

class SimRace
{
public:
    explicit SimRace(SimOptions options);
    ~SimRace();

    // Loads the data and the cars; false (said on standard error) when a file is missing or refused.
    bool load();
    // Runs every step, writing to out; afterStep (when given) follows each step.
    void run(std::ostream& out, const std::function<void()>& afterStep = {});

    // After load: the car on grid slot 0, and the race's game state.
    KWControllableCar& getPlayerCar() { return *mCars.front(); }
    const GameState& getState() const { return *mState; }

private:
    bool loadTrack();
    bool loadCars();
    bool loadComputerCars();
    bool placeCar(KWControllableCar& car, unsigned int slot, InputType input, bool upsideDown);
    void driveCars(unsigned int step);
    std::string hash() const;
    void printSecond(std::ostream& out, unsigned int steps) const;
    void printSummary(std::ostream& out, unsigned int steps) const;

    SimOptions mOptions;
    std::unique_ptr<GameState> mState;
    std::unique_ptr<StaticMeshProcesser> mTrack;
    std::unique_ptr<Physics> mWorld;
    std::unique_ptr<Cheats> mCheats;   // goes before the world it listens to
    std::unique_ptr<LapLineLists> mLapLine;
    std::unique_ptr<AutoSteer> mAutoSteer;
    // Every car in grid order: the player's (the game state's), the other scripted
    // cars, then the computer cars (the game state's).
    std::vector<KWControllableCar*> mCars;
    std::vector<std::unique_ptr<KWControllableCar>> mOwnedCars;   // the scripted cars after the player's
    std::vector<float> mLanes;   // each scripted car's lane for the test-only driver
    std::unique_ptr<InputScript> mScript;
    unsigned int mBurnsFired = 0;
    unsigned int mBombsThrown = 0;
};
