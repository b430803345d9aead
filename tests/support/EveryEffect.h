// Every effect of the effects player, for tests that go over all of them: each
// call a race and the menus make, once, on a surface table of one rolling and
// one loud surface; and every slot, race and menu.
#pragma once

#include <memory>
#include <vector>

class SoundsProcesser;
class SoundSource;

namespace EveryEffect
{
    void play(SoundsProcesser& sounds);
    std::vector<std::shared_ptr<SoundSource>> slots(const SoundsProcesser& sounds);
}
