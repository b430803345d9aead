#include "vehicles/KWBaseGraphicsVehicle.h"

KWBaseGraphicsVehicle::KWBaseGraphicsVehicle() : mCharacterName("frantic")
{
}

KWBaseGraphicsVehicle::~KWBaseGraphicsVehicle() = default;
