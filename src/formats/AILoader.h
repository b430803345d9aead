// Reads the computer drivers of the chosen track and strength (twelve slots, a
// network file "slotN" and a driving-line file "recN" each) and hands every
// computer car of the race the record of its AI slot. The first value of every
// network slot is moved by a random amount in [-1, 1) on reading. One loader
// per race; debug drawing costs two scene objects per line point.
#pragma once

#include "formats/AIWhole.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Ogre
{
    class SceneManager;
}

class FileView;
class GameState;
class MinStdRandom;

class AILoader
{
public:
    static constexpr unsigned int SlotCount = 12;
    static constexpr size_t SlotFileFixedSize = 1328;  // plus 180 bytes per network slot
    static constexpr size_t PathHeaderSize = 36;
    static constexpr size_t PathPointSize = 36;

    // Draws from the run's one generator, the one the results board draws from.
    AILoader();
    // Draws from `random` (not owned), so tests know the numbers.
    explicit AILoader(MinStdRandom& random);

    // Reads the twelve slots, then calls setAIData on the first getAICountInRace()
    // computer cars with the record of each car's slot number; returns the twelve.
    std::vector<AIWhole> load(GameState& state, Ogre::SceneManager* sceneManager, bool debug) const;

    // The twelve records, slot 0 first. A missing file leaves its fields empty;
    // so does a file that is shorter than its counts promise (logged).
    std::vector<AIWhole> readSlots(const GameState& state, Ogre::SceneManager* sceneManager, bool debug) const;

    // "chareasy", "charmedium", "charhard" or "charinsane"; unknown strengths read the first.
    static std::string getStrengthFolder(int strength);

    // One network file into the record's slots, tables, values and links.
    bool readSlotFile(FileView& view, AIWhole& record) const;
    // One driving-line file into the record's points, driver mode and parameters.
    static bool readPathFile(FileView& view, AIWhole& record);

private:
    void draw(Ogre::SceneManager* sceneManager, const AIWhole& record) const;
    std::string nextName() const;

    std::string mNamePrefix;
    mutable uint64_t mNameCounter;
    MinStdRandom* mRandom;
};
