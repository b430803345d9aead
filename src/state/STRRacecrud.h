// "racecrud.str" of the older game (folder "data/misc" of "store.pf"): the start
// sequence and the dashboard layout of each character. Read-only.
#pragma once

#include "state/STRSettings.h"

class STRRacecrud : public STRSettings
{
public:
    void parse(const PFLoader& store) { STRSettings::parse(store, "data/misc", "racecrud.str"); }
};
