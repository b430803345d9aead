#include "vehicles/KWPlayerCar.h"

KWPlayerCar::KWPlayerCar() = default;

KWPlayerCar::~KWPlayerCar() = default;
