// kw-sound-check USER_DIR WAV_FILE [--max-seconds N]
// Plays the sample data's effects through the game's sound player, with the
// audio library writing what it mixes into WAV_FILE (OpenAL Soft's wave output),
// then listens to that file: a start beep once however often it is asked for,
// a surface loop, an engine loop at two pitches, an explosion and a menu click
// come out as separate sounds of the right pitch, while a surface without a
// sound, a surface outside the table and a volume of 0 stay silent. The archives
// are read from USER_DIR/kartwell. Prints "[SoundCheck]: failures N" to Ogre.log
// and exits 0 when nothing failed, else 5.
#include "CheckLog.h"
#include "CheckProgram.h"
#include "SampleSounds.h"
#include "SampleWorld.h"
#include "media/SoundSource.h"
#include "media/SoundsProcesser.h"
#include "platform/StopSignal.h"
#include "state/PFLoader.h"
#include "support/WavFile.h"

#include <OgreLogManager.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace
{
    CheckLog checks("SoundCheck");

    bool near(double value, double expected, double tolerance)
    {
        return std::fabs(value - expected) <= tolerance * expected;
    }

    // Runs step about every physics step (1/60 s) for the given time; false on a stop request.
    bool during(double seconds, const std::function<void()>& step)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while(std::chrono::steady_clock::now() < end)
        {
            if(platform::isStopRequested())
                return false;
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        return true;
    }

    // Surfaces: 0 rolls, 1 sounds loop 1, 2 has a sound number past the loops.
    std::vector<TerrainData> terrainTable()
    {
        std::vector<TerrainData> table(3);
        table[1].mSurfaceSoundFlag = 1;
        table[1].mSurfaceSound = 1;
        table[2].mSurfaceSoundFlag = 1;
        table[2].mSurfaceSound = 9;
        return table;
    }

    // What the mixer hears, in order; each sound apart from the next by silence.
    bool play(const PFLoader& data, const PFLoader& gameshell)
    {
        SoundsProcesser sounds;
        sounds.initSounds(data);
        sounds.initSoundsUI(gameshell);
        sounds.setVolume(1.0f);
        sounds.setTerrainData(terrainTable());
        SoundsProcesser::setListenerGain(1.0f);
        SoundsProcesser::setListenerPos(Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_Y, Ogre::Vector3::NEGATIVE_UNIT_Z);

        const std::string feral = SampleWorld::cars().front().folder;
        SoundSource engine("data/cars/" + feral + "/sfx/enggears", "eng_high.its", data);
        engine.setLooping(true);
        engine.setRelativeToListener(true);

        const auto engineAt = [&engine](float pitch) {
            return [&engine, pitch] {
                engine.setPitch(pitch);
                if(engine.getSourceState() != 2)
                    engine.startPlaying();
            };
        };
        const auto once = [](std::function<void()> action) {
            return [action, done = false]() mutable {
                if(!done)
                    action();
                done = true;
            };
        };
        const double gap = 0.7;
        const struct
        {
            double seconds;
            std::function<void()> step;
        } script[] = {
            {0.5, [] {}},
            // The start sequence asks for beep 1 on every frame: it sounds once.
            {1.5, [&] { sounds.playBeforeStart1(); }},
            {1.0, [&] { sounds.playSurface(1, 100.0f, 50.0f); }},
            {gap, [&] { sounds.stopSoundSurfaces(); }},
            // A surface whose sound number is past the loops, then one past the table.
            {0.5, [&] { sounds.playSurface(2, 100.0f, 50.0f); }},
            {0.5, [&] { sounds.playSurface(7, 100.0f, 50.0f); }},
            {gap, [] {}},
            {1.0, engineAt(1.0f)},
            {gap, [&] { engine.stopPlaying(); }},
            {1.0, engineAt(2.0f)},
            {gap, [&] { engine.stopPlaying(); }},
            {0.5, [&] { sounds.setVolume(0.0f); sounds.playSurface(1, 100.0f, 50.0f); }},
            {gap, [&] { sounds.stopSoundSurfaces(); sounds.setVolume(1.0f); }},
            {2.5, once([&] { sounds.playExplosion({0.0f, 0.0f, -10.0f}); })},
            {gap, [] {}},
            {0.5, once([&] { sounds.playUIOver(); })},
            {gap, [&] { sounds.deinitSoundsUI(); sounds.deinitSounds(); }},
        };
        for(const auto& stretch : script)
        {
            if(!during(stretch.seconds, stretch.step))
                return false;
        }
        return true;
    }

    void listen(const std::string& wavFile)
    {
        WavFile wav;
        std::string error;
        checks.check(wav.read(wavFile, error), "the wave output can be read back " + error);
        checks.say("heard " + std::to_string(wav.getSeconds()) + " s at " + std::to_string(wav.getRate()) + " Hz, " +
                   std::to_string(wav.getChannels()) + " channels");
        const auto spans = wav.loudSpans(0.01, 0.01, 0.15);
        for(const auto& span : spans)
            checks.say("sound from " + std::to_string(span.from) + " to " + std::to_string(span.to) + " s, loudness " +
                       std::to_string(wav.rms(span.from, span.to - span.from)) + ", pitch " +
                       std::to_string(wav.zeroCrossingFrequency(span.from, span.to - span.from)) + " Hz");
        checks.check(spans.size() == 6,
                     "six sounds: beep, surface, engine twice, explosion, click; heard " + std::to_string(spans.size()));
        if(spans.size() != 6)
            return;

        // The middle of a sound, away from its edges and the mixer's latency.
        const auto middle = [&](size_t i, const char* what) {
            const WavFile::Span& s = spans[i];
            const double length = s.to - s.from;
            const double from = s.from + length * 0.2;
            const double rms = wav.rms(from, length * 0.6);
            checks.check(rms > 0.02, std::string(what) + " is loud (" + std::to_string(rms) + ")");
            return wav.zeroCrossingFrequency(from, length * 0.6);
        };
        const double beep = middle(0, "the start beep");
        checks.check(near(beep, 2.0 * SampleSounds::startBeepFrequency(1), 0.04),
                     "the start beep sounds an octave up (" + std::to_string(beep) + " Hz)");
        middle(1, "the surface loop");
        checks.check(near(spans[1].to - spans[1].from, 1.0, 0.25), "the surface loop lasts while the car is on it");
        const double low = middle(2, "the engine loop");
        const double high = middle(3, "the engine loop at pitch 2");
        checks.check(near(low, SampleSounds::engineFrequency(0, 2), 0.04), "the engine loop at pitch 1 (" + std::to_string(low) + " Hz)");
        checks.check(near(high, 2.0 * low, 0.04), "pitch 2 doubles the engine's frequency (" + std::to_string(high) + " Hz)");
        middle(4, "the explosion");
        checks.check(spans[5].to - spans[5].from < 0.3, "the menu click is short");
    }

    int run(const std::string& userDir, const std::string& wavFile)
    {
        Ogre::LogManager logs;
        logs.createLog("Ogre.log", true, false);
        PFLoader data;
        PFLoader gameshell;
        checks.check(data.init("data.pf", userDir) && gameshell.init("gameshell.pf", userDir), "the sample archives open");
        // Every sound and buffer goes at the end of play: the audio device closes
        // with the last of them, and the wave output finishes its file.
        if(!play(data, gameshell))
            return 1;
        listen(wavFile);
        return checks.finish();
    }
}

int main(int argc, char** argv)
{
    return runCheckProgram(argc, argv, "kw-sound-check USER_DIR WAV_FILE [--max-seconds N]", 2,
                           [](const std::vector<std::string>& a, double) { return run(a[0], a[1]); });
}
