// What the lobby room offers of "kartwell.str": tracks, cars and characters in
// list order with the level that opens each, lap counts, base cars, icons and
// titles. Read once when the room screen loads; a plain value tests write by hand.
#pragma once

#include "net/MultiplayerCatalogue.h"

#include <string>
#include <vector>

class STRKartwell;

struct LobbyCatalogue
{
    struct Track
    {
        std::string id;
        int level = 0;   // "difficulty available"
        unsigned int laps = 1;
        std::string title;
    };
    struct Car
    {
        std::string id;   // a base car
        int level = 0;
        std::string title;
    };
    struct Character
    {
        std::string id;
        int level = 0;
        std::string baseCar;
        std::string icon;   // the picture file; the default icon when the catalogue names none
        std::string title;
    };

    // "available tracks", "available cars" and "available characters" with what
    // their sections say. Titles of unknown ids are empty.
    static LobbyCatalogue read(STRKartwell& kartwell);

    // The ids a peer may name: these tracks and characters.
    MultiplayerCatalogue forPeers() const;

    // Positions in the lists, the last one that matches; -1 when none does.
    int trackIndex(const std::string& track) const;
    int carIndex(const std::string& baseCar) const;
    // Null for a character the catalogue does not offer.
    const Character* character(const std::string& id) const;
    // The base car of a character; the default character's for one not offered.
    std::string baseCarOf(const std::string& character) const;
    // The characters of a base car, in list order.
    std::vector<const Character*> charactersOf(const std::string& baseCar) const;

    std::vector<Track> tracks;
    std::vector<Car> cars;
    std::vector<Character> characters;
    std::string fallbackBaseCar = "feral max";   // what a character without a car drives
};
