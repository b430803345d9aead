#include "SampleSounds.h"

#include "SampleWorld.h"

#include "writers/ITSWriter.h"
#include "writers/PFWriter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace SampleSounds
{
    namespace
    {
        constexpr double TwoPi = 6.283185307179586;

        size_t length(double seconds)
        {
            return static_cast<size_t>(seconds * SampleRate);
        }

        // A fixed noise source, so the sample data is the same on every build.
        class Noise
        {
        public:
            explicit Noise(uint32_t seed) : mState(seed) {}
            double next()   // -1 to 1
            {
                mState = mState * 1664525u + 1013904223u;
                return static_cast<double>(mState >> 8) / 8388608.0 - 1.0;
            }

        private:
            uint32_t mState;
        };

        // Samples of a function of time (seconds), scaled so the loudest reaches peak.
        std::vector<int8_t> render(double seconds, double peak, const std::function<double(double)>& wave)
        {
            std::vector<double> values(length(seconds));
            double loudest = 1e-9;
            for(size_t i = 0; i < values.size(); ++i)
            {
                values[i] = wave(static_cast<double>(i) / SampleRate);
                loudest = std::max(loudest, std::fabs(values[i]));
            }
            std::vector<int8_t> samples(values.size());
            for(size_t i = 0; i < values.size(); ++i)
                samples[i] = static_cast<int8_t>(std::lround(values[i] / loudest * peak));
            return samples;
        }

        // Rises over attack seconds and falls over release seconds before the end.
        double envelope(double t, double seconds, double attack, double release)
        {
            return std::clamp(std::min(t / attack, (seconds - t) / release), 0.0, 1.0);
        }

        // Noise through a one-pole low-pass: smoothing near 1 is a hiss, near 0 a rumble.
        std::function<double(double)> filteredNoise(uint32_t seed, double smoothing)
        {
            auto noise = std::make_shared<Noise>(seed);
            auto last = std::make_shared<double>(0.0);
            return [noise, last, smoothing](double) {
                *last += smoothing * (noise->next() - *last);
                return *last;
            };
        }

        std::vector<int8_t> beep(float frequency, double seconds)
        {
            return render(seconds, 100.0, [=](double t) {
                return std::sin(TwoPi * frequency * t) * envelope(t, seconds, 0.005, 0.05);
            });
        }

        // Surface i: its own grain of noise; the even ones with a slow swell, the
        // odd ones with crackle, as gravel and sand would.
        std::vector<int8_t> surfaceLoop(unsigned int surface)
        {
            static const double smoothing[] = {0.08, 0.35, 0.6, 0.04, 0.2, 0.5, 0.12};
            auto hiss = filteredNoise(100 + surface, smoothing[surface]);
            auto crackle = std::make_shared<Noise>(200 + surface);
            const double swell = 2.0 + surface;   // whole swells a second: loops cleanly
            return render(1.0, 80.0, [=](double t) {
                double v = hiss(t) * (0.75 + 0.25 * std::sin(TwoPi * swell * t));
                if(surface % 2 == 1 && crackle->next() > 0.995)
                    v += 0.8;
                return v;
            });
        }

        std::vector<int8_t> rollingLoop()
        {
            auto rumble = filteredNoise(300, 0.05);
            return render(1.0, 90.0, [=](double t) { return rumble(t) + 0.4 * std::sin(TwoPi * 50.0 * t); });
        }

        // The fireball: a hiss that darkens as it flies away.
        std::vector<int8_t> burnSound()
        {
            auto noise = std::make_shared<Noise>(400);
            auto last = std::make_shared<double>(0.0);
            const double seconds = 0.9;
            return render(seconds, 100.0, [=](double t) {
                *last += (0.6 - 0.55 * t / seconds) * (noise->next() - *last);
                return *last * envelope(t, seconds, 0.03, 0.5);
            });
        }

        // The bomb leaving the car: a falling whistle.
        std::vector<int8_t> bombSound()
        {
            const double seconds = 0.5;
            return render(seconds, 100.0, [=](double t) {
                const double phase = TwoPi * (600.0 * t - 400.0 * t * t / (2.0 * seconds));
                return std::sin(phase) * envelope(t, seconds, 0.01, 0.1);
            });
        }

        // A burst of noise over a low thump, dying away.
        std::vector<int8_t> explosionSound()
        {
            auto blast = filteredNoise(500, 0.25);
            return render(1.0, 110.0, [=](double t) {
                return (blast(t) + 0.6 * std::sin(TwoPi * 40.0 * t)) * std::exp(-4.0 * t) * envelope(t, 1.0, 0.005, 0.1);
            });
        }

        std::vector<int8_t> click(float frequency, double seconds, uint32_t seed)
        {
            auto tick = filteredNoise(seed, 0.7);
            return render(seconds, 100.0, [=](double t) {
                const double decay = std::exp(-t / (seconds / 3.0));
                return (std::sin(TwoPi * frequency * t) + (t < 0.004 ? tick(t) : 0.0)) * decay *
                       envelope(t, seconds, 0.002, 0.01);
            });
        }
    }

    float startBeepFrequency(unsigned int beep)
    {
        return beep == 3 ? 495.0f : 330.0f;
    }

    float engineFrequency(unsigned int car, unsigned int loop)
    {
        // Whole hertz, so a one-second loop holds whole periods.
        static const unsigned int base[] = {60, 120, 240};
        return static_cast<float>(base[loop] + base[loop] / 10 * car);
    }

    std::vector<int8_t> engineLoop(float frequency)
    {
        // sin x + 0.35 sin 2x = sin x (1 + 0.7 cos x) keeps the sign of sin x: a
        // buzzier tone that still crosses zero twice a period. The firing pulses
        // (a whole number of them a second) only change its loudness.
        const double pulses = std::max(1.0, std::round(frequency / 8.0));
        return render(1.0, 100.0, [=](double t) {
            const double x = TwoPi * frequency * t;
            return (std::sin(x) + 0.35 * std::sin(2.0 * x)) * (0.8 + 0.2 * std::sin(TwoPi * pulses * t));
        });
    }

    void add(PFWriter& data, PFWriter& gameshell)
    {
        for(unsigned int b = 1; b <= 3; ++b)
            data.addFile("data/sfx/beeps", "8bst" + std::to_string(b) + ".its",
                         ITSWriter::build(beep(startBeepFrequency(b), b == 3 ? 1.0 : 0.5)));
        for(unsigned int s = 0; s < 7; ++s)
            data.addFile("data/sfx/surfaces", "8bsurf" + std::to_string(s) + ".its", ITSWriter::build(surfaceLoop(s)));
        data.addFile("data/sfx/surfaces", "8broll0.its", ITSWriter::build(rollingLoop()));
        data.addFile("data/sfx/misc", "gun.its", ITSWriter::build(burnSound()));
        data.addFile("data/sfx/misc", "grenade.its", ITSWriter::build(bombSound()));
        data.addFile("data/sfx/misc", "esh.its", ITSWriter::build(explosionSound()));

        static const char* loops[] = {"eng_low.its", "eng_mid.its", "eng_high.its"};
        const auto& cars = SampleWorld::cars();
        for(unsigned int c = 0; c < cars.size(); ++c)
        {
            for(unsigned int loop = 0; loop < 3; ++loop)
                data.addFile("data/cars/" + cars[c].folder + "/sfx/enggears", loops[loop],
                             ITSWriter::build(engineLoop(engineFrequency(c, loop))));
        }

        gameshell.addFile("data/gameshell", "over.its", ITSWriter::build(click(800.0f, 0.08, 600)));
        gameshell.addFile("data/gameshell", "down.its", ITSWriter::build(click(500.0f, 0.12, 700)));
    }
}
