/*
 * Builds the single-player race mode entirely on BaseRaceMode, adding no behaviour.
 */
#include "race/SinglePlayerMode.h"

SinglePlayerMode::SinglePlayerMode(const ModeContext& context) : BaseRaceMode(context)
{
}

SinglePlayerMode::~SinglePlayerMode() = default;
