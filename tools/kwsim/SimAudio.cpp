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
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

    uint32_t littleEndian32(const unsigned char* p)
    {
        return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
    }

    // Where the wave output's samples start and how many bytes a second of them
    // takes, from the header it writes before them; false while that header is
    // not (yet) in the file.
    bool readRecordingLayout(const std::string& path, uint64_t& dataStart, uint64_t& bytesPerSecond)
    {
        unsigned char header[256];
        std::ifstream in(path, std::ios::binary);
        in.read(reinterpret_cast<char*>(header), sizeof header);
        const uint64_t length = static_cast<uint64_t>(in.gcount());
        if(length < 12 || std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
            return false;
        bytesPerSecond = 0;
        for(uint64_t at = 12; at + 8 <= length;)
        {
            const uint32_t size = littleEndian32(header + at + 4);
            if(std::memcmp(header + at, "fmt ", 4) == 0 && size >= 16 && at + 24 <= length)
                bytesPerSecond = littleEndian32(header + at + 16);
            else if(std::memcmp(header + at, "data", 4) == 0)
            {
                dataStart = at + 8;
                return bytesPerSecond > 0;
            }
            at += 8 + uint64_t(size) + (size & 1);
        }
        return false;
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
    mOpened = std::chrono::steady_clock::now();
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
    // Every step keeps its own time on the clock. A step is far cheaper than its
    // 1/60 s, so falling behind means the machine held kw-sim up; the steps it
    // held back then follow at once (the sound went on with the old state
    // meanwhile anyway), and the run's second s is still heard s seconds after
    // its sound began, however busy the machine.
    mNextStep += StepTime;
    std::this_thread::sleep_until(mNextStep);
}

bool SimAudio::finish(KWControllableCar& car)
{
    waitForRecording();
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

void SimAudio::waitForRecording() const
{
    // The wave output writes whole mixing periods once the clock has passed them,
    // so when the last step is done the file can still be up to a period short of
    // the run (shorter than the run's simulated time when the device opened just
    // before the first step), and closing the device then would end it there.
    // The run never outpaces the clock, so a file as long as the time since the
    // device opened holds every step. The limit only keeps a device that stopped
    // writing (a full disk) from holding kw-sim for ever.
    using namespace std::chrono;
    const auto runEnd = steady_clock::now();
    const uint64_t runMicroseconds = std::chrono::ceil<microseconds>(runEnd - mOpened).count();
    const uint64_t microsecondsPerSecond = 1000000;
    while(true)
    {
        uint64_t dataStart = 0;
        uint64_t bytesPerSecond = 0;
        std::error_code error;
        const uint64_t size = fs::file_size(mRecording, error);
        if(error)
            return;   // the device never opened: nothing is coming
        if(readRecordingLayout(mRecording, dataStart, bytesPerSecond) &&
           size >= dataStart + (runMicroseconds * bytesPerSecond + microsecondsPerSecond - 1) / microsecondsPerSecond)
            return;
        if(steady_clock::now() - runEnd > seconds(10))
        {
            std::cerr << "kw-sim: the sound stops short of the run's " << runMicroseconds / 1e6 << " s\n";
            return;
        }
        std::this_thread::sleep_for(milliseconds(5));
    }
}

void SimAudio::placeListener(const KWControllableCar& car) const
{
    const InitialVehicleSetup& s = *car.getPhysicsVehicle()->getVehicleSetup();
    SoundsProcesser::setListenerPos(s.mPosition, s.mOrientation * Ogre::Vector3::UNIT_Y,
                                    s.mOrientation * Ogre::Vector3::NEGATIVE_UNIT_Z);
}
