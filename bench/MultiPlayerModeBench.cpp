// What the networked race costs a frame on the sample desert track without a
// window: one session update of 11 remote players applied to their cars, each
// state newer than the last (so every one is judged and corrected), as a
// client of a 12-car race gets it. Goal: under 50 us. Run with KW_SOURCE_DIR
// set to the project's folder (the race reads the game's "Main.lua" and media).
#include "net/MultiPlayerMode.h"

#include "support/RaceWorld.h"
#include "vehicles/KWMultiplayerCar.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace
{
    void BM_ApplyElevenRemoteCars(benchmark::State& state)
    {
        RaceWorld::Fixture<MultiPlayerMode> race(RaceMultiplayer, {}, "", [](const ModeContext& context) {
            return std::make_unique<MultiPlayerMode>(context, nullptr);
        });
        race.state.mIsHost = true;
        race.state.setAICountInRace(0);
        race.race->initData(nullptr);
        race.race->initCamera();
        MultiplayerSessionStartInfo info;
        info.isHost = true;
        for(unsigned k = 0; k < 12; ++k)
            info.humanNames.push_back("player" + std::to_string(k));
        race.race->prepareDataForSession(info);

        // Each car a little off its received place, as between two packets.
        std::map<std::string, MultiplayerSessionData> players;
        for(const std::string& name : race.state.getMultiplayerCarHumanNames())
        {
            const KWMultiplayerCar& car = *race.state.getMultiplayerCarHuman(name);
            MultiplayerSessionData& record = players[name];
            record.position = car.getSetup().mPosition + Ogre::Vector3(0.8f, 0.05f, -1.3f);
            record.rotation = car.getSetup().mOrientation * Ogre::Quaternion(Ogre::Radian(0.02f), Ogre::Vector3::UNIT_Y);
            record.velocity = Ogre::Vector3(31.4f, -0.2f, 12.3f);
            record.angularVelocity = Ogre::Vector3(0.01f, 0.7f, -0.004f);
            record.isAcc = true;
            record.steering = -0.3f;
            record.lap = 1;
            record.lapPosition = 0.5f;
        }
        uint64_t stamp = 0;
        for(auto _ : state)
        {
            ++stamp;
            for(auto& [name, record] : players)
                record.timestamp = stamp;
            race.race->onSessionUpdate(players, {}, true);
        }
        state.counters["cars"] = static_cast<double>(players.size());
        // Applied, not skipped: the received momentum plus the error made up over 350 ms (31.4 + 0.8 / 0.35).
        const KWMultiplayerCar& first = *race.state.getMultiplayerCarHuman(players.begin()->first);
        state.counters["momentum x"] = first.getLinearImpulse().x;
        state.counters["dropped"] = static_cast<double>(first.getDroppedStates());
    }
    BENCHMARK(BM_ApplyElevenRemoteCars)->Unit(benchmark::kMicrosecond);
}
