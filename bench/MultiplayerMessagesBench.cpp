// The game's texts of a networked race as each client handles them: one car
// state packet written (every 350 ms per client) and read (for every other
// player of each session state), and the host's shared data of 11 computer
// cars. Goals: a packet under 2 us each way, the 11-car text under 20 us.
#include "net/MultiplayerController.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
    // A car in mid-race: nothing round, as the physics gives it.
    MultiplayerSessionData racingCar(unsigned i)
    {
        MultiplayerSessionData car;
        car.position = Ogre::Vector3(1234.5678f + i, 17.0321f, -9876.54321f);
        car.rotation = Ogre::Quaternion(Ogre::Radian(0.7f + 0.1f * i), Ogre::Vector3::UNIT_Y);
        car.velocity = Ogre::Vector3(31.41f, -0.27f, 12.3456f);
        car.angularVelocity = Ogre::Vector3(0.013f, 0.731f, -0.0042f);
        car.isAcc = true;
        car.steering = -0.318f;
        car.lap = 2;
        car.lapPosition = 0.61803f;
        return car;
    }

    const std::vector<MultiplayerSessionData>& computerCars()
    {
        static const std::vector<MultiplayerSessionData> cars = [] {
            std::vector<MultiplayerSessionData> list;
            for(unsigned i = 0; i < MultiplayerController::MaxAICars; ++i)
                list.push_back(racingCar(i));
            return list;
        }();
        return cars;
    }
}

static void BM_CarPacketWrite(benchmark::State& state)
{
    const MultiplayerSessionData car = racingCar(0);
    uint64_t clock = 123456;
    for(auto _ : state)
    {
        std::string text = MultiplayerController::fillDataPacket(car, ++clock);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_CarPacketWrite);

static void BM_CarPacketRead(benchmark::State& state)
{
    const std::string text = MultiplayerController::fillDataPacket(racingCar(0), 123456);
    MultiplayerSessionData car;
    for(auto _ : state)
        benchmark::DoNotOptimize(MultiplayerController::parseDataPacket(car, text));
    state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(BM_CarPacketRead);

static void BM_SharedDataWrite11(benchmark::State& state)
{
    uint64_t clock = 123456;
    for(auto _ : state)
    {
        std::string text = MultiplayerController::fillSharedData(computerCars(), ++clock);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_SharedDataWrite11);

static void BM_SharedDataRead11(benchmark::State& state)
{
    const std::string text = MultiplayerController::fillSharedData(computerCars(), 123456);
    std::vector<MultiplayerSessionData> cars(MultiplayerController::MaxAICars);
    for(auto _ : state)
        benchmark::DoNotOptimize(MultiplayerController::parseSharedData(text, cars));
    state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(BM_SharedDataRead11);
