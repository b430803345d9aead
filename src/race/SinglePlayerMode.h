// The race mode of a single race, a championship race and a time trial (the
// mode switcher's mode tells which).
#pragma once

#include "race/BaseRaceMode.h"

class SinglePlayerMode : public BaseRaceMode
{
public:
    explicit SinglePlayerMode(const ModeContext& context);
    ~SinglePlayerMode() override;
};
