// A computer car: a driven car steered by its own AI driver. The game state owns
// eleven, one per grid slot, for the whole run.
#pragma once

#include "vehicles/KWControllableCar.h"

class KWAICar : public KWControllableCar
{
public:
    KWAICar();
    ~KWAICar() override;
};
