// The race display hidden before the race viewport and shown again before the
// display viewport, every rendered frame: 150 overlay elements, some hidden by
// their owner. One iteration is one frame's hide and show.
#include "support/OverlayFixture.h"
#include "ui/UIBase.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
    void HideAndShowRaceDisplay(benchmark::State& state)
    {
        OverlayFixture::ensure();
        UIBase display;
        for(int i = 0; i < 150; ++i)
        {
            Ogre::OverlayElement* element =
                display.createEmptyPanel("UIBaseBench/" + std::to_string(i), 10.0f, 10.0f, float(i), 0.0f);
            if(i % 5 == 0)
                element->hide();
        }
        for(auto _ : state)
        {
            display.setVisible(false);
            display.setVisible(true);
        }
        display.destroy(nullptr);
    }
    BENCHMARK(HideAndShowRaceDisplay);
}
