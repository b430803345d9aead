/*
 * Each method returns a new, default-constructed car of its kind, owned solely by the caller
 * through a unique_ptr.
 */
#include "vehicles/KWCarFactory.h"

#include "vehicles/KWAICar.h"
#include "vehicles/KWMultiplayerCar.h"
#include "vehicles/KWPlayerCar.h"

std::unique_ptr<KWPlayerCar> KWCarFactory::createPlayerCar() const
{
    return std::make_unique<KWPlayerCar>();
}

std::unique_ptr<KWAICar> KWCarFactory::createAICar() const
{
    return std::make_unique<KWAICar>();
}

std::unique_ptr<KWMultiplayerCar> KWCarFactory::createMultiplayerCar() const
{
    return std::make_unique<KWMultiplayerCar>();
}
