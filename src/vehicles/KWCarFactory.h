// The game's own car maker, handed to the game state by the program (and by
// tests that need a game state). Each call makes one new car.
#pragma once

#include "state/CarFactory.h"

class KWCarFactory : public CarFactory
{
public:
    std::unique_ptr<KWPlayerCar> createPlayerCar() const override;
    std::unique_ptr<KWAICar> createAICar() const override;
    std::unique_ptr<KWMultiplayerCar> createMultiplayerCar() const override;
};
