/*
 * Turns the kartwell reader's three "available" arrays into plain lists and answers the room's
 * lookups over them. read keeps each array's order and takes every entry's level from its "<id>
 * parameters" section. The lookups match ids exactly and scan from the back, so a duplicated id
 * resolves to its last entry. Pointers returned by character and charactersOf point into the
 * catalogue's own vectors.
 */
#include "menus/LobbyCatalogue.h"

#include "state/STRKartwell.h"
#include "ui/UICharacterIcons.h"

namespace
{
    // An id without that section or key gets level 0.
    int levelOf(const STRKartwell& kartwell, const std::string& id)
    {
        return kartwell.getIntValue(id + " parameters", "difficulty available", 0);
    }

    template <typename Item>
    int lastIndex(const std::vector<Item>& items, const std::string& id)
    {
        // Counting down from the size keeps the unsigned index from wrapping and makes the last
        // match win: an id listed at 1 and again at 4 gives 4.
        for(size_t i = items.size(); i-- > 0;)
        {
            if(items[i].id == id)
                return int(i);
        }
        return -1;
    }
}

LobbyCatalogue LobbyCatalogue::read(STRKartwell& kartwell)
{
    LobbyCatalogue catalogue;
    for(const std::string& id : kartwell.getArrayValue("", "available tracks"))
        catalogue.tracks.push_back({id, levelOf(kartwell, id), kartwell.getLapsCount(id), kartwell.getTrackTitle(id)});
    for(const std::string& id : kartwell.getArrayValue("", "available cars"))
        catalogue.cars.push_back({id, levelOf(kartwell, id), kartwell.getCarTitle(id)});
    for(const std::string& id : kartwell.getArrayValue("", "available characters"))
    {
        // A character's base car is found through its car: character to car, then car to base car.
        catalogue.characters.push_back({id, levelOf(kartwell, id),
                                        kartwell.getBaseCarFromCar(kartwell.getCarFromCharacter(id)),
                                        UICharacterIcons::iconOf(kartwell, id), kartwell.getCharacterTitle(id)});
    }
    // What the catalogue says of a character it has no section for.
    catalogue.fallbackBaseCar = kartwell.getBaseCarFromCar(kartwell.getCarFromCharacter(""));
    return catalogue;
}

// Cars are left out; only track and character ids go to the peer catalogue, in list order.
MultiplayerCatalogue LobbyCatalogue::forPeers() const
{
    std::vector<std::string> trackIds, characterIds;
    for(const Track& track : tracks)
        trackIds.push_back(track.id);
    for(const Character& c : characters)
        characterIds.push_back(c.id);
    return MultiplayerCatalogue(trackIds, characterIds);
}

int LobbyCatalogue::trackIndex(const std::string& track) const
{
    return lastIndex(tracks, track);
}

int LobbyCatalogue::carIndex(const std::string& baseCar) const
{
    return lastIndex(cars, baseCar);
}

const LobbyCatalogue::Character* LobbyCatalogue::character(const std::string& id) const
{
    const int index = lastIndex(characters, id);
    // The pointer lasts only while characters is not resized or replaced.
    return index < 0 ? nullptr : &characters[size_t(index)];
}

std::string LobbyCatalogue::baseCarOf(const std::string& id) const
{
    const Character* found = character(id);
    return found ? found->baseCar : fallbackBaseCar;
}

std::vector<const LobbyCatalogue::Character*> LobbyCatalogue::charactersOf(const std::string& baseCar) const
{
    std::vector<const Character*> list;
    for(const Character& c : characters)
    {
        // An exact match on the base car id; a car that no character drives gives an empty list.
        if(c.baseCar == baseCar)
            list.push_back(&c);
    }
    return list;
}
