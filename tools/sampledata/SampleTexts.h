// The made-up texts of the optional "patch.pf": a description of every
// available track ("data/tracks/<folder>/english.blah") and a biography of
// every character with a biography folder ("data/gameshell/bios/<folder>/
// english.blah"). One track has none, so its screen reads "N/A".
#pragma once

#include <string>

class PFWriter;

namespace SampleTexts
{
    // The description of the sample world's track (empty for the one without).
    std::string trackDescription(const std::string& trackId);
    // The biography of a character, or empty.
    std::string biography(const std::string& characterId);

    void add(PFWriter& patch);
}
