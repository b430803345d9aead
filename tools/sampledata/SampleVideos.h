// The made-up videos of "gameshell.pf" (folder "data/gameshell"), under the
// names the menus ask for: the intro, the credits and one per trophy. Each is
// two seconds of a coloured square crossing a striped background, with a tone,
// in the older game's layout (Cinepak and ADPCM, 64-byte audio stream header).
#pragma once

#include <string>
#include <vector>

class PFWriter;

namespace SampleVideos
{
    // Every name, "intro.avi" first.
    const std::vector<std::string>& names();
    // The video of that name; "brussel.avi" has sides that are not multiples of 4.
    std::string build(const std::string& name);
    void add(PFWriter& gameshell);
}
