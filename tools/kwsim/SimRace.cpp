/*
 * Builds one headless race from the options, runs it step by step, and writes JSON lines as it
 * goes. load reads the input script, seeds the shared generator and opens the game data. loadTrack
 * then builds the collision mesh, terrain, lap line, start records, physics world and weapons.
 * loadCars places the scripted cars and then the computer cars on consecutive grid slots through
 * placeCar, which appends each car to mCars. run repeats driveCars, one physics step and a
 * checkpoint test per car, printing a line per simulated second and a summary with a state hash at
 * the end. driveCars and printSecond treat the first mOptions.cars entries of mCars as the
 * scripted cars, so the placing order must stay as it is.
 */
#include "SimRace.h"

#include "AutoSteer.h"
#include "InputScript.h"
#include "ToolEngine.h"

#include "formats/AILoader.h"
#include "formats/DE2.h"
#include "formats/LLTLoader.h"
#include "formats/PHYLoader.h"
#include "formats/TerrainLoader.h"
#include "rules/Randomizer.h"
#include "scene/StaticMeshProcesser.h"
#include "state/FileView.h"
#include "state/GameState.h"
#include "vehicles/CheatBombs.h"
#include "vehicles/CheatBurns.h"
#include "vehicles/Cheats.h"
#include "vehicles/KWAICar.h"
#include "vehicles/KWCarFactory.h"
#include "vehicles/KWControllableCar.h"
#include "vehicles/KWPlayerCar.h"
#include "vehicles/Physics.h"
#include "vehicles/PhysicsVehicle.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

namespace
{
    using nlohmann::json;

    // How a car's speed value shows on the speedometer.
    constexpr float SpeedometerScale = 58.0f;
    // An upside-down start is dropped from this much above the slot.
    constexpr float UpsideDownLift = 1.5f;

    json vec(const Ogre::Vector3& v)
    {
        return json::array({v.x, v.y, v.z});
    }

    // getCurrentLap counts the lap being driven, so lap 3 means 2 completed; a lap of 0 gives 0
    // instead of wrapping the unsigned subtraction round to its largest value.
    uint32_t completedLaps(const KWControllableCar& car)
    {
        const uint32_t lap = car.getCurrentLap();
        return lap > 0 ? lap - 1 : 0;
    }

    // FNV-1a over the bytes of floats and integers.
    class Hash
    {
    public:
        // Each byte is XORed in and then multiplied by the 64-bit FNV prime, so order counts: the
        // same values added in another order give another hash.
        void add(const void* data, size_t size)
        {
            const auto* bytes = static_cast<const unsigned char*>(data);
            for(size_t i = 0; i < size; ++i)
                mValue = (mValue ^ bytes[i]) * 1099511628211ull;
        }
        // Hashes the float's bit pattern, so 0.0f and -0.0f hash differently.
        void add(float v) { add(&v, sizeof v); }
        void add(int v) { add(&v, sizeof v); }
        void add(const Ogre::Vector3& v)
        {
            add(v.x);
            add(v.y);
            add(v.z);
        }
        std::string text() const
        {
            char out[17];
            // Sixteen zero-padded hex digits cover all 64 bits, and the seventeenth byte holds the
            // terminator.
            std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(mValue));
            return out;
        }

    private:
        // The 64-bit FNV offset basis; a Hash with nothing added prints this value.
        uint64_t mValue = 14695981039346656037ull;
    };
}

SimRace::SimRace(SimOptions options)
    : mOptions(std::move(options)),
      mState(std::make_unique<GameState>(KWCarFactory())),
      mTrack(std::make_unique<StaticMeshProcesser>()),
      mLapLine(std::make_unique<LapLineLists>()),
      mScript(std::make_unique<InputScript>())
{
}

SimRace::~SimRace()
{
    // The cars leave the world before it goes.
    for(auto& car : mCars)
        car->clear();
}

// Order matters: a bad script fails before any data opens, the seed is set before anything draws,
// and the world must exist before loadCars places cars in it. A false from any step skips the
// rest.
bool SimRace::load()
{
    // With no input file the script is never parsed.
    if(!mOptions.inputFile.empty())
    {
        std::ifstream in(mOptions.inputFile);
        std::string error;
        if(!in)
        {
            std::cerr << "kw-sim: cannot read " << mOptions.inputFile << "\n";
            return false;
        }
        if(!mScript->parse(in, error))
        {
            std::cerr << "kw-sim: " << mOptions.inputFile << ", " << error << "\n";
            return false;
        }
    }
    // Before anything draws from it, so that a seed repeats a run exactly.
    Randomizer::GetInstance().seed(mOptions.seed);
    if(!ToolEngine::openData("kw-sim", mOptions.dataDir, *mState))
        return false;
    return loadTrack() && loadCars();
}

bool SimRace::loadTrack()
{
    GameState& state = *mState;
    const STRKartwell& kartwell = state.getSTRKartwell();
    // Sets the track and strength first, because the name lookups below go through
    // getTrackNameAsOriginal; strength 0 to 3 is cast straight to AIStrength.
    state.setRaceParameters(mOptions.track, static_cast<AIStrength>(mOptions.strength));
    const std::string original = state.getTrackNameAsOriginal();
    const std::string folder = kartwell.getBaseDir(original);
    const std::string name = kartwell.getValue(original + " parameters", "de2 filename", "");
    FileView view(state.getPFLoaderData(), "data/tracks/" + folder, name);
    DE2::DE2_File model;
    // The checks short-circuit, so the model is read only from an open view, and collision is
    // built only from a model that was read.
    if(name.empty() || !view.isOpen() || !DE2::readDE2(view, model) || !mTrack->initCollision(model))
    {
        std::cerr << "kw-sim: no track model the game can use for \"" << mOptions.track << "\"\n";
        return false;
    }
    mTrack->loadTerrainMaps(state);
    TerrainLoader terrain;
    terrain.load(state);
    mTrack->setTerrainData(terrain.getTerrainData());

    // A line of fewer than two positions is refused, and AutoSteer is built from these same
    // positions.
    if(!LLTLoader().readLapLine(state, *mLapLine) || mLapLine->mPositions.size() < 2)
    {
        std::cerr << "kw-sim: the track \"" << mOptions.track << "\" has no lap line\n";
        return false;
    }
    mAutoSteer = std::make_unique<AutoSteer>(mLapLine->mPositions);

    PHYLoader().load(state);
    // Each scripted car takes the start record of its own grid slot, so at least cars records are
    // needed.
    if(state.mInitialVehicleSetups.size() < mOptions.cars)
    {
        std::cerr << "kw-sim: the track has " << state.mInitialVehicleSetups.size() << " start records, not "
                  << mOptions.cars << "\n";
        return false;
    }
    // The world collides against mTrack, and mTrack is declared before mWorld in SimRace.h, so it
    // is destroyed after the world.
    mWorld = std::make_unique<Physics>(mTrack.get());
    // As a race makes them: right after the world, before any car listens. No
    // scene: the weapons fly and blast unseen.
    mCheats = std::make_unique<Cheats>(mTrack.get(), nullptr, mWorld.get(), false, nullptr);
    return true;
}

bool SimRace::loadCars()
{
    GameState& state = *mState;
    // Autosteer gives each car a steering value, so the cars get the mouse input type instead of
    // the keyboard; driveCars then calls setSteering or setSteerKeys to match.
    const InputType input = mOptions.autosteer ? InputType_Mouse : InputType_Keyboard;
    for(unsigned int slot = 0; slot < mOptions.cars; ++slot)
    {
        // The player's car is the game state's, so the computer drivers see it.
        KWControllableCar* car = &state.getPlayerCar();
        // The other scripted cars are owned by mOwnedCars, whose unique_ptrs keep the raw pointers
        // in mCars valid for the whole run.
        if(slot > 0)
        {
            mOwnedCars.push_back(std::make_unique<KWControllableCar>());
            car = mOwnedCars.back().get();
        }
        if(!placeCar(*car, slot, input, slot == 0 && mOptions.upsideDown))
            return false;
        // Each lane is taken once, from the start position, so an autosteered car keeps the lane
        // of its grid slot; mLanes is indexed like the scripted part of mCars.
        mLanes.push_back(mAutoSteer->lane(car->getSetup().mPosition));
    }
    if(!loadComputerCars())
        return false;
    // The start signal: every car is in gear from the first step.
    state.mRaceStarted = true;
    // Only the scripted cars are enabled and put in gear here; the computer cars get raceStarted
    // instead.
    for(unsigned int c = 0; c < mOptions.cars; ++c)
    {
        mCars[c]->getPhysicsVehicle()->setEnabled(true);
        mCars[c]->getPhysicsVehicle()->gearUp();
    }
    for(unsigned int i = 0; i < mOptions.ai; ++i)
        state.getAICar(i).raceStarted();
    return true;
}

bool SimRace::loadComputerCars()
{
    GameState& state = *mState;
    state.setAICountInRace(mOptions.ai);
    for(unsigned int i = 0; i < mOptions.ai; ++i)
    {
        // A computer car drives the AI slot of its grid slot.
        const unsigned int slot = mOptions.cars + i;
        KWAICar& car = state.getAICar(i);
        car.setSlotIndex(slot);
        if(!placeCar(car, slot, InputType_Keyboard, false))
            return false;
    }
    if(mOptions.ai == 0)
        return true;
    // Draws the networks' start values from the run's generator, as the game does.
    AILoader().load(state, nullptr, false);
    for(unsigned int i = 0; i < mOptions.ai; ++i)
        if(!state.getAICar(i).getAIUtils().isUsable())
        {
            std::cerr << "kw-sim: the computer driver of grid slot " << mOptions.cars + i << " cannot drive\n";
            return false;
        }
    return true;
}

bool SimRace::placeCar(KWControllableCar& car, unsigned int slot, InputType input, bool upsideDown)
{
    GameState& state = *mState;
    // A copy, so the upside-down changes below leave the state's start record as it is.
    InitialVehicleSetup setup = state.mInitialVehicleSetups[slot];
    // The car files load with the unchanged record; only the physical model gets the lifted,
    // flipped one.
    if(!car.loadCarFiles(state, mOptions.car, setup, mWorld.get()))
    {
        std::cerr << "kw-sim: the car \"" << mOptions.car << "\" cannot race\n";
        return false;
    }
    if(upsideDown)
    {
        setup.mPosition.y += UpsideDownLift;
        // Multiplying on the right turns the car about its own Z axis, so it rolls onto its roof
        // and keeps its heading.
        setup.mOrientation = setup.mOrientation * Ogre::Quaternion(Ogre::Degree(180.0f), Ogre::Vector3::UNIT_Z);
    }
    car.initPhysicalModel(mWorld.get(), nullptr, nullptr, setup, input);
    // Every car gets the same lap line, so their lap and checkpoint counts are comparable.
    car.getLapUtils().setData(mLapLine->mPositions, mLapLine->mDirections, mLapLine->mKeys, mLapLine->mCheckpoints,
                              nullptr, state.mIsLugeTrack, false);
    // Appending here keeps grid order in mCars only because loadCars places the scripted cars
    // before loadComputerCars runs.
    mCars.push_back(&car);
    return true;
}

void SimRace::driveCars(unsigned int step)
{
    // The script's inputs for this step go to every scripted car alike; only their autosteer lanes
    // differ.
    const InputScript::Inputs& inputs = mScript->advance(step);
    // The computer cars behind them drive themselves inside the physics step.
    for(size_t c = 0; c < mOptions.cars; ++c)
    {
        PhysicsVehicle& vehicle = *mCars[c]->getPhysicsVehicle();
        vehicle.setAcceleration(inputs.throttle);
        vehicle.setBreaks(inputs.brake);
        vehicle.setHandBrake(inputs.handBrake);
        if(mOptions.autosteer)
        {
            const InitialVehicleSetup& s = *vehicle.getVehicleSetup();
            // The heading passed on is the car's -Z axis turned by its orientation.
            const float speed = vehicle.getLinearVelocity() * s.mVelocityScale;
            vehicle.setSteering(
                mAutoSteer->steer(s.mPosition, s.mOrientation * Ogre::Vector3::NEGATIVE_UNIT_Z, speed, mLanes[c]));
        }
        else
            vehicle.setSteerKeys(inputs.left, inputs.right);
        // The counts are per step, so two gear-ups in one step shift up twice.
        for(unsigned int i = 0; i < inputs.gearUps; ++i)
            vehicle.gearUp();
        for(unsigned int i = 0; i < inputs.gearDowns; ++i)
            vehicle.gearDown();
        // Nitro is only ever switched on here; nothing in this loop sets it back to false.
        if(inputs.nitro)
            vehicle.mNitro = true;
    }
    // The shooter's weapons, counted when a free one was found.
    PhysicsVehicle* shooter = mCars[mOptions.shooter - 1]->getPhysicsVehicle();
    for(unsigned int i = 0; i < inputs.burns; ++i)
    {
        // A burn counts only when the active count rose: 3 before and 4 after adds 1, and 3 after
        // adds nothing.
        const size_t before = mCheats->getBurns().countActive();
        mCheats->createBurnByPlayer(shooter);
        mBurnsFired += mCheats->getBurns().countActive() > before ? 1 : 0;
    }
    for(unsigned int i = 0; i < inputs.bombs; ++i)
    {
        const size_t before = mCheats->getBombs().countActive();
        mCheats->createBombByPlayer(shooter);
        mBombsThrown += mCheats->getBombs().countActive() > before ? 1 : 0;
    }
}

void SimRace::run(std::ostream& out, const std::function<void()>& afterStep)
{
    for(unsigned int step = 0; step < mOptions.steps; ++step)
    {
        driveCars(step);
        // Checkpoints are tested after the step, against the positions it produced.
        mWorld->timeStepOnce(*mState);
        for(auto& car : mCars)
            car->getLapUtils().checkCheckPoints(car->getPhysicsVehicle()->getVehicleSetup()->mPosition, false);
        if(afterStep)
            afterStep();
        // step + 1 is the number of steps done, so the first line comes after a full second, and a
        // trailing part second prints no line.
        if((step + 1) % Physics::StepsPerSecond == 0)
            printSecond(out, step + 1);
    }
    // The summary is written even when steps is 0.
    printSummary(out, mOptions.steps);
}

void SimRace::printSecond(std::ostream& out, unsigned int steps) const
{
    json cars = json::array();
    for(size_t c = 0; c < mCars.size(); ++c)
    {
        const KWControllableCar* car = mCars[c];
        const PhysicsVehicle& v = *car->getPhysicsVehicle();
        const InitialVehicleSetup& s = *v.getVehicleSetup();
        int touching = 0;
        for(unsigned int i = 0; i < PhysicsWheels::Count; ++i)
            touching += v.getWheels().getWheelCollision(i) ? 1 : 0;
        // Speed uses SpeedometerScale for display, not the mVelocityScale that AutoSteer gets; up
        // is 1 for an upright car and -1 for one on its roof.
        cars.push_back({{"position", vec(s.mPosition)},
                        {"speed", v.getLinearVelocity() * SpeedometerScale},
                        {"gear", v.getEngine().mGear},
                        {"revs", v.getEngine().mRevs},
                        {"wheels", touching},
                        {"lap", car->getCurrentLap()},
                        {"laps", completedLaps(*car)},
                        {"lapPosition", car->getLapPosition()},
                        {"resets", v.getFallOffCount() + v.getTurnOverCount()},
                        {"up", (s.mOrientation * Ogre::Vector3::UNIT_Y).y},
                        {"computer", c >= mOptions.cars}});
    }
    // second is whole, since steps is a multiple of StepsPerSecond here; burns and bombs are the
    // ones active now, not the totals fired.
    out << json{{"second", steps / Physics::StepsPerSecond},
                {"step", steps},
                {"cars", cars},
                {"burns", mCheats->getBurns().countActive()},
                {"bombs", mCheats->getBombs().countActive()}}
               .dump()
        << "\n";
}

void SimRace::printSummary(std::ostream& out, unsigned int steps) const
{
    // The reset totals add up every car, the computer cars included; laps lists each car in grid
    // order.
    unsigned int fallOffs = 0, turnOvers = 0;
    json laps = json::array();
    for(const auto& car : mCars)
    {
        fallOffs += car->getPhysicsVehicle()->getFallOffCount();
        turnOvers += car->getPhysicsVehicle()->getTurnOverCount();
        laps.push_back(completedLaps(*car));
    }
    out << json{{"steps", steps},
                {"fallOffResets", fallOffs},
                {"turnOverResets", turnOvers},
                {"laps", laps},
                {"burnsFired", mBurnsFired},
                {"bombsThrown", mBombsThrown},
                {"hash", hash()}}
               .dump()
        << "\n";
}

// Covers every car in mCars order with a fixed field order, so identical options, seed and script
// give identical text, and changing what is added or its order changes every hash.
std::string SimRace::hash() const
{
    Hash h;
    for(const auto& car : mCars)
    {
        const PhysicsVehicle& v = *car->getPhysicsVehicle();
        const InitialVehicleSetup& s = *v.getVehicleSetup();
        h.add(s.mPosition);
        h.add(s.mOrientation.w);
        // The quaternion's x, y and z go in through the Vector3 overload, after w.
        h.add(Ogre::Vector3(s.mOrientation.x, s.mOrientation.y, s.mOrientation.z));
        h.add(v.getLinearImpulse());
        h.add(v.getAngularImpulse());
        h.add(v.getEngine().mGear);
        h.add(v.getEngine().mRevs);
        for(unsigned int i = 0; i < PhysicsWheels::Count; ++i)
        {
            h.add(v.getWheels().getLength(i));
            h.add(v.getWheels().getWheelVelocity(i));
        }
    }
    return h.text();
}
