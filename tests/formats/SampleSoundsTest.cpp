// The sample data's engine loops, found the way the engine sounds will find them
// (the car's folder from the catalogue) and read by the sample reader: each is a
// one-second loop whose pitch can be heard and measured, and no two are alike.
#include "SampleSounds.h"
#include "SampleWorld.h"

#include "formats/ITSLoader.h"
#include "state/PFLoader.h"
#include "state/STRKartwell.h"
#include "support/LogCapture.h"
#include "support/SampleData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace
{
    // Sign changes a second, halved.
    double pitch(const std::vector<short>& samples)
    {
        size_t crossings = 0;
        for(size_t i = 1; i < samples.size(); ++i)
            crossings += (samples[i - 1] < 0) != (samples[i] < 0);
        return crossings / 2.0 / (static_cast<double>(samples.size()) / SampleSounds::SampleRate);
    }
}

TEST(SampleSoundsTest, EveryCarHasThreeEngineLoopsOfItsOwnPitch)
{
    LogCapture log;
    PFLoader data, store;
    ASSERT_TRUE(data.init("data.pf", sampleDataDir().path()));
    ASSERT_TRUE(store.init("store.pf", sampleDataDir().path()));
    STRKartwell catalogue;
    catalogue.parse(store);

    std::set<double> pitches;
    const auto& cars = SampleWorld::cars();
    for(unsigned int c = 0; c < cars.size(); ++c)
    {
        const std::string base = catalogue.getValue(cars[c].id + " parameters", "base directory", "");
        const std::string folder = "data/cars/" + base.substr(base.find_last_of('\\') + 1) + "/sfx/enggears";
        double lower = 0.0;
        unsigned int loop = 0;
        for(const char* file : {"eng_low.its", "eng_mid.its", "eng_high.its"})
        {
            SCOPED_TRACE(folder + "/" + file);
            std::vector<short> samples;
            ASSERT_EQ(22050u, ITSLoader().load(data, folder, file, samples));
            // A loop that ends where it starts: the seam is no bigger a step than any inside.
            int largestStep = 0;
            for(size_t i = 1; i < samples.size(); ++i)
                largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
            EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep);
            const double heard = pitch(samples);
            EXPECT_NEAR(SampleSounds::engineFrequency(c, loop), heard, 1.0);
            EXPECT_GT(heard, lower);
            lower = heard;
            pitches.insert(heard);
            ++loop;
        }
    }
    EXPECT_EQ(3 * cars.size(), pitches.size()) << "every loop sounds different";
    EXPECT_EQ(0u, log.criticalCount());
}
