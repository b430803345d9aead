// The one random generator of the run: the AI path reader's perturbations, the
// computer drivers' noise and the results board's invented times all draw from
// it, in the order the game asks. Made on first use; it seeds itself from the
// clock's whole seconds at its first draw unless someone (a test, kw-sim's
// --seed) seeded it before, so a seeded run repeats exactly.
#pragma once

#include "rules/MinStdRandom.h"

class Randomizer
{
public:
    static MinStdRandom& GetInstance();
};
