#include "SimAudio.h"

#include "formats/TrackRecords.h"
#include "media/SoundsProcesser.h"
#include "vehicles/KWControllableCar.h"
#include "vehicles/Physics.h"
#include "vehicles/PhysicsVehicle.h"

extern "C"
{
#include <lauxlib.h>
#include <lualib.h>
}

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace
{
    const std::chrono::steady_clock::duration StepTime =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1.0 / Physics::StepsPerSecond));

    // OpenAL Soft's settings files expand "$NAME" and stop at line ends, so the
    // file named there is one kw-sim makes, never one from the command line.
    bool plainPath(const std::string& path)
    {
        for(char c : path)
            if(!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '.' || c == '_' || c == '-'))
                return false;
        return !path.empty();
    }

    std::string makeTemporaryFolder()
    {
        std::error_code error;
        std::string base = fs::temp_directory_path(error).string();
        if(error || !plainPath(base))
            base = "/tmp";
        std::string pattern = base + "/kw-sim-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        return mkdtemp(name.data()) ? std::string(name.data()) : std::string();
    }
}

SimAudio::SimAudio(std::string file) : mFile(std::move(file))
{
}

SimAudio::~SimAudio()
{
    std::error_code error;
    if(!mFolder.empty())
        fs::remove_all(mFolder, error);
}

bool SimAudio::prepare()
{
    if(!std::ofstream(mFile, std::ios::binary | std::ios::trunc))
    {
        std::cerr << "kw-sim: cannot write " << mFile << "\n";
        return false;
    }
    mFolder = makeTemporaryFolder();
    if(mFolder.empty())
    {
        std::cerr << "kw-sim: no temporary folder for the sound\n";
        return false;
    }
    mRecording = mFolder + "/sound.wav";
    const std::string settings = mFolder + "/alsoft.conf";
    // Read after every other settings file, so a player's own do not send the
    // sound elsewhere; the environment wins over them all.
    std::ofstream out(settings);
    out << "[general]\ndrivers=wave\n[wave]\nfile=" << mRecording << "\nbformat=false\n";
    out.close();
    if(!out || setenv("ALSOFT_CONF", settings.c_str(), 1) != 0 || setenv("ALSOFT_DRIVERS", "wave", 1) != 0)
    {
        std::cerr << "kw-sim: cannot point the sound at " << mRecording << "\n";
        return false;
    }
    return true;
}

void SimAudio::start(KWControllableCar& car, const GameState& state)
{
    // The loops' reference distance comes from the game's settings script, which
    // a tool does not run. The listener sits on the car, where any distance above
    // 0 is heard undimmed; the game's own value serves.
    lua_State* lua = luaL_newstate();
    luaL_dostring(lua, "Model = { Sfx = { ReferenceDist = 20.0 } }");
    car.initSounds(lua, state);
    lua_close(lua);
    car.readSoundCurves();
    placeListener(car);
    mNextStep = std::chrono::steady_clock::now();
}

void SimAudio::step(KWControllableCar& car)
{
    car.processSounds();
    placeListener(car);
    mNextStep += StepTime;
    const auto now = std::chrono::steady_clock::now();
    if(now < mNextStep)
        std::this_thread::sleep_until(mNextStep);
    else if(now - mNextStep > StepTime)
        // Fallen behind (a slow machine): the sound stretches from here rather
        // than hurrying through steps it would never let be heard.
        mNextStep = now;
}

bool SimAudio::finish(KWControllableCar& car)
{
    // The loops are the device's last users: with them it closes and the wave
    // output writes its file's sizes.
    car.deinitSounds();
    std::error_code error;
    const auto size = fs::file_size(mRecording, error);
    if(error || size == 0)
    {
        std::cerr << "kw-sim: OpenAL Soft's wave output wrote no sound\n";
        fs::remove(mFile, error);
        return false;
    }
    fs::rename(mRecording, mFile, error);
    if(error)
    {
        // Another file system: copy instead.
        error.clear();
        fs::copy_file(mRecording, mFile, fs::copy_options::overwrite_existing, error);
        if(error)
        {
            std::cerr << "kw-sim: cannot write " << mFile << ": " << error.message() << "\n";
            return false;
        }
    }
    return true;
}

void SimAudio::placeListener(const KWControllableCar& car) const
{
    const InitialVehicleSetup& s = *car.getPhysicsVehicle()->getVehicleSetup();
    SoundsProcesser::setListenerPos(s.mPosition, s.mOrientation * Ogre::Vector3::UNIT_Y,
                                    s.mOrientation * Ogre::Vector3::NEGATIVE_UNIT_Z);
}
