// "racetimes.str" of the older game (folder "data/misc" of "store.pf"): reference
// lap times per track and character, and the hot lap times. Read-only.
#pragma once

#include "state/STRSettings.h"

class STRRacetimes : public STRSettings
{
public:
    void parse(const PFLoader& store) { STRSettings::parse(store, "data/misc", "racetimes.str"); }
};
