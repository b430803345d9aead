// The local player's car: a driven car whose inputs come from the keyboard and
// the mouse. The game state owns exactly one for the whole run; each race builds
// and clears its model.
#pragma once

#include "vehicles/KWControllableCar.h"

class KWPlayerCar : public KWControllableCar
{
public:
    KWPlayerCar();
    ~KWPlayerCar() override;
};
