/*
 * Checks how BaseMode::pingToColor turns a ping value into a colour. It uses a minimal concrete
 * mode built on a context whose only real members are a game state and the sound and music
 * processors.
 */
#include "app/BaseMode.h"
#include "media/MusicProcessor.h"
#include "media/SoundsProcesser.h"
#include "state/GameState.h"
#include "vehicles/KWCarFactory.h"

#include <gtest/gtest.h>

namespace
{
    // Every hook a concrete mode must provide is given an empty body, so BaseMode can be built and
    // only its own shown methods are exercised.
    class IdleMode : public BaseMode
    {
    public:
        using BaseMode::BaseMode;
        void initData(LoaderListener*) override {}
        void initCamera() override {}
        void clearData() override {}
        void frameStarted(const Ogre::FrameEvent&) override {}
        void frameRenderingQueued(const Ogre::FrameEvent&) override {}
    };

    // The services a context names: the mode under test reaches none of them.
    struct Services
    {
        GameState state{KWCarFactory()};
        SoundsProcesser sounds;
        MusicProcessor music;

        ModeContext context()
        {
            // Each pointer slot is null; the test only works while pingToColor touches none of
            // them.
            return ModeContext(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, state, nullptr, sounds, music);
        }
    };
}

TEST(BaseModeTest, PingColours)
{
    Services services;
    const IdleMode mode(services.context());
    const Ogre::ColourValue red(1, 0, 0, 1), green(0, 1, 0, 1), orange(1, 0.5f, 0, 1);
    // The cases sit on the boundaries: 0 is red, 1 through 350 are green, 351 through 499 are
    // orange, and 500 and above are red. The last case, 4000000000, is beyond the range of a
    // signed 32-bit int and must still be red.
    const struct
    {
        unsigned int ping;
        Ogre::ColourValue colour;
    } cases[] = {
        {0, red}, {1, green}, {350, green}, {351, orange}, {499, orange}, {500, red}, {4000000000u, red},
    };
    for(const auto& c : cases)
        EXPECT_EQ(mode.pingToColor(c.ping), c.colour) << c.ping;
}
