// The network's quick JSON reading against nlohmann alone, side by side on the
// texts that come at network rate: a full room's SessionState (12 players, about
// 8 KB) read into a datagram, one car state packet, and the host's shared data
// of 11 computer cars. Goal: the quick reading at least 3 times as fast as
// nlohmann on each. Compare the figures of one run, pinned to one core, with
// repetitions interleaved (the machine is shared):
//   taskset -c 3 build/bench/kw-bench-net --benchmark_filter=Reading
//       --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
//       --benchmark_report_aggregates_only=true
#include "net/CarStatePackets.h"
#include "net/MultiplayerController.h"
#include "net/lobbynet/SessionDatagram.h"
#include "support/CarStates.h"
#include "support/SessionSamples.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
    using carstates::movingCar;
    using lobbynet::JsonReading;

    std::string elevenCars()
    {
        std::vector<MultiplayerSessionData> cars;
        for(unsigned i = 0; i < MultiplayerController::MaxAICars; ++i)
            cars.push_back(movingCar(i));
        return MultiplayerController::fillSharedData(cars, 123456);
    }

    void readSessionState(benchmark::State& state, JsonReading reading)
    {
        const std::string text = sessionsamples::sessionState(12);
        for(auto _ : state)
        {
            lobbynet::SessionDatagram datagram = lobbynet::SessionDatagram::read(text, reading);
            if(datagram.players.size() != 12)
                state.SkipWithError("not read");
            benchmark::DoNotOptimize(datagram.players);
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    }

    void readPackets(benchmark::State& state, const std::string& text, bool inArray, size_t count,
                     JsonReading reading)
    {
        for(auto _ : state)
        {
            auto packets = carstate::readPackets(text, inArray, reading);
            if(!packets || packets->size() != count || !packets->back())
                state.SkipWithError("not read");
            benchmark::DoNotOptimize(packets);
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    }

    void readCarPacket(benchmark::State& state, JsonReading reading)
    {
        readPackets(state, MultiplayerController::fillDataPacket(movingCar(0), 123456), false, 1, reading);
    }

    void readSharedData11(benchmark::State& state, JsonReading reading)
    {
        readPackets(state, elevenCars(), true, MultiplayerController::MaxAICars, reading);
    }
}

BENCHMARK_CAPTURE(readSessionState, Reading_simdjson, JsonReading::Quick);
BENCHMARK_CAPTURE(readSessionState, Reading_nlohmann, JsonReading::Nlohmann);
BENCHMARK_CAPTURE(readCarPacket, Reading_simdjson, JsonReading::Quick);
BENCHMARK_CAPTURE(readCarPacket, Reading_nlohmann, JsonReading::Nlohmann);
BENCHMARK_CAPTURE(readSharedData11, Reading_simdjson, JsonReading::Quick);
BENCHMARK_CAPTURE(readSharedData11, Reading_nlohmann, JsonReading::Nlohmann);
