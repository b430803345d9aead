// Makes the cars the game state owns for the whole run: the player's, the
// eleven computer cars and the networked race's cars. The car classes sit above
// the game state, so whoever puts the program together hands it the maker of
// the real ones (vehicles/KWCarFactory); the state keeps none of the factory.
#pragma once

#include <memory>

class KWAICar;
class KWMultiplayerCar;
class KWPlayerCar;

class CarFactory
{
public:
    virtual ~CarFactory() = default;

    virtual std::unique_ptr<KWPlayerCar> createPlayerCar() const = 0;
    virtual std::unique_ptr<KWAICar> createAICar() const = 0;
    virtual std::unique_ptr<KWMultiplayerCar> createMultiplayerCar() const = 0;
};
