#include "vehicles/KWBaseCar.h"

KWBaseCar::KWBaseCar() = default;

KWBaseCar::~KWBaseCar() = default;
