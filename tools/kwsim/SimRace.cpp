#include "SimRace.h"

#include "AutoSteer.h"
#include "InputScript.h"
#include "ToolEngine.h"

#include "formats/DE2.h"
#include "formats/LLTLoader.h"
#include "formats/PHYLoader.h"
#include "formats/TerrainLoader.h"
#include "scene/StaticMeshProcesser.h"
#include "state/FileView.h"
#include "state/GameState.h"
#include "vehicles/KWCarFactory.h"
#include "vehicles/KWControllableCar.h"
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

    uint32_t completedLaps(const KWControllableCar& car)
    {
        const uint32_t lap = car.getCurrentLap();
        return lap > 0 ? lap - 1 : 0;
    }

    // FNV-1a over the bytes of floats and integers.
    class Hash
    {
    public:
        void add(const void* data, size_t size)
        {
            const auto* bytes = static_cast<const unsigned char*>(data);
            for(size_t i = 0; i < size; ++i)
                mValue = (mValue ^ bytes[i]) * 1099511628211ull;
        }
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
            std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(mValue));
            return out;
        }

    private:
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

bool SimRace::load()
{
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
    if(!ToolEngine::openData("kw-sim", mOptions.dataDir, *mState))
        return false;
    return loadTrack() && loadCars();
}

bool SimRace::loadTrack()
{
    GameState& state = *mState;
    const STRKartwell& kartwell = state.getSTRKartwell();
    state.setRaceParameters(mOptions.track, state.mAIStrength);
    const std::string original = state.getTrackNameAsOriginal();
    const std::string folder = kartwell.getBaseDir(original);
    const std::string name = kartwell.getValue(original + " parameters", "de2 filename", "");
    FileView view(state.getPFLoaderData(), "data/tracks/" + folder, name);
    DE2::DE2_File model;
    if(name.empty() || !view.isOpen() || !DE2::readDE2(view, model) || !mTrack->initCollision(model))
    {
        std::cerr << "kw-sim: no track model the game can use for \"" << mOptions.track << "\"\n";
        return false;
    }
    mTrack->loadTerrainMaps(state);
    TerrainLoader terrain;
    terrain.load(state);
    mTrack->setTerrainData(terrain.getTerrainData());

    if(!LLTLoader().readLapLine(state, *mLapLine) || mLapLine->mPositions.size() < 2)
    {
        std::cerr << "kw-sim: the track \"" << mOptions.track << "\" has no lap line\n";
        return false;
    }
    mAutoSteer = std::make_unique<AutoSteer>(mLapLine->mPositions);

    PHYLoader().load(state);
    if(state.mInitialVehicleSetups.size() < mOptions.cars)
    {
        std::cerr << "kw-sim: the track has " << state.mInitialVehicleSetups.size() << " start records, not "
                  << mOptions.cars << "\n";
        return false;
    }
    mWorld = std::make_unique<Physics>(mTrack.get());
    return true;
}

bool SimRace::loadCars()
{
    GameState& state = *mState;
    const InputType input = mOptions.autosteer ? InputType_Mouse : InputType_Keyboard;
    for(unsigned int slot = 0; slot < mOptions.cars; ++slot)
    {
        mCars.push_back(std::make_unique<KWControllableCar>());
        KWControllableCar& car = *mCars.back();
        InitialVehicleSetup setup = state.mInitialVehicleSetups[slot];
        if(!car.loadCarFiles(state, mOptions.car, setup, mWorld.get()))
        {
            std::cerr << "kw-sim: the car \"" << mOptions.car << "\" cannot race\n";
            return false;
        }
        if(slot == 0 && mOptions.upsideDown)
        {
            setup.mPosition.y += UpsideDownLift;
            setup.mOrientation = setup.mOrientation * Ogre::Quaternion(Ogre::Degree(180.0f), Ogre::Vector3::UNIT_Z);
        }
        car.initPhysicalModel(mWorld.get(), nullptr, nullptr, setup, input);
        mLanes.push_back(mAutoSteer->lane(setup.mPosition));
        car.getLapUtils().setData(mLapLine->mPositions, mLapLine->mDirections, mLapLine->mKeys,
                                  mLapLine->mCheckpoints, nullptr, state.mIsLugeTrack, false);
    }
    // The start signal: every car is in gear from the first step.
    state.mRaceStarted = true;
    for(auto& car : mCars)
    {
        car->getPhysicsVehicle()->setEnabled(true);
        car->getPhysicsVehicle()->gearUp();
    }
    return true;
}

void SimRace::driveCars(unsigned int step)
{
    const InputScript::Inputs& inputs = mScript->advance(step);
    for(size_t c = 0; c < mCars.size(); ++c)
    {
        PhysicsVehicle& vehicle = *mCars[c]->getPhysicsVehicle();
        vehicle.setAcceleration(inputs.throttle);
        vehicle.setBreaks(inputs.brake);
        vehicle.setHandBrake(inputs.handBrake);
        if(mOptions.autosteer)
        {
            const InitialVehicleSetup& s = *vehicle.getVehicleSetup();
            const float speed = vehicle.getLinearVelocity() * s.mVelocityScale;
            vehicle.setSteering(
                mAutoSteer->steer(s.mPosition, s.mOrientation * Ogre::Vector3::NEGATIVE_UNIT_Z, speed, mLanes[c]));
        }
        else
            vehicle.setSteerKeys(inputs.left, inputs.right);
        for(unsigned int i = 0; i < inputs.gearUps; ++i)
            vehicle.gearUp();
        for(unsigned int i = 0; i < inputs.gearDowns; ++i)
            vehicle.gearDown();
        if(inputs.nitro)
            vehicle.mNitro = true;
    }
}

void SimRace::run(std::ostream& out, const std::function<void()>& afterStep)
{
    for(unsigned int step = 0; step < mOptions.steps; ++step)
    {
        driveCars(step);
        mWorld->timeStepOnce(*mState);
        for(auto& car : mCars)
            car->getLapUtils().checkCheckPoints(car->getPhysicsVehicle()->getVehicleSetup()->mPosition, false);
        if(afterStep)
            afterStep();
        if((step + 1) % Physics::StepsPerSecond == 0)
            printSecond(out, step + 1);
    }
    printSummary(out, mOptions.steps);
}

void SimRace::printSecond(std::ostream& out, unsigned int steps) const
{
    json cars = json::array();
    for(const auto& car : mCars)
    {
        const PhysicsVehicle& v = *car->getPhysicsVehicle();
        const InitialVehicleSetup& s = *v.getVehicleSetup();
        int touching = 0;
        for(unsigned int i = 0; i < PhysicsWheels::Count; ++i)
            touching += v.getWheels().getWheelCollision(i) ? 1 : 0;
        cars.push_back({{"position", vec(s.mPosition)},
                        {"speed", v.getLinearVelocity() * SpeedometerScale},
                        {"gear", v.getEngine().mGear},
                        {"revs", v.getEngine().mRevs},
                        {"wheels", touching},
                        {"lap", car->getCurrentLap()},
                        {"laps", completedLaps(*car)},
                        {"lapPosition", car->getLapPosition()},
                        {"resets", v.getFallOffCount() + v.getTurnOverCount()},
                        {"up", (s.mOrientation * Ogre::Vector3::UNIT_Y).y}});
    }
    out << json{{"second", steps / Physics::StepsPerSecond}, {"step", steps}, {"cars", cars}}.dump() << "\n";
}

void SimRace::printSummary(std::ostream& out, unsigned int steps) const
{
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
                {"hash", hash()}}
               .dump()
        << "\n";
}

std::string SimRace::hash() const
{
    Hash h;
    for(const auto& car : mCars)
    {
        const PhysicsVehicle& v = *car->getPhysicsVehicle();
        const InitialVehicleSetup& s = *v.getVehicleSetup();
        h.add(s.mPosition);
        h.add(s.mOrientation.w);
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
