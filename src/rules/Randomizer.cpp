/*
 * Returns a function-local generator, built on the first call and shared by every caller.
 */
#include "rules/Randomizer.h"

MinStdRandom& Randomizer::GetInstance()
{
    static MinStdRandom random;
    return random;
}
