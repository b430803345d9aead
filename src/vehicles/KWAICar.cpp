#include "vehicles/KWAICar.h"

KWAICar::KWAICar() = default;

KWAICar::~KWAICar() = default;
