// The game's texts of a networked race as each client handles them: one car
// state packet written (every 350 ms per client) and read (for every other
// player of each session state), and the host's shared data of 11 computer
// cars. Goals: a packet under 2 us each way, the 11-car text under 20 us.
#include "net/MultiplayerController.h"
#include "support/CarStates.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
    using carstates::movingCar;

    const std::vector<MultiplayerSessionData>& computerCars()
    {
        static const std::vector<MultiplayerSessionData> cars = [] {
            std::vector<MultiplayerSessionData> list;
            for(unsigned i = 0; i < MultiplayerController::MaxAICars; ++i)
                list.push_back(movingCar(i));
            return list;
        }();
        return cars;
    }
}

static void BM_CarPacketWrite(benchmark::State& state)
{
    const MultiplayerSessionData car = movingCar(0);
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
    const std::string text = MultiplayerController::fillDataPacket(movingCar(0), 123456);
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
