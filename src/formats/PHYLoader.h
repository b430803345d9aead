// Reads the track's car start records ("record/car0.phy" to "car11.phy"): the
// start pose, motion and wheel positions of each grid slot, into the game
// state's list of car set-ups (mInitialVehicleSetups). Stateless; the race mode
// calls it once a race.
#pragma once

#include <cstddef>

class FileView;
class GameState;
class InitialVehicleSetup;

class PHYLoader
{
public:
    static constexpr unsigned int SlotCount = 12;
    static constexpr size_t RecordSize = 192;

    // Empties the list and appends one set-up per start record found, in slot
    // order, with its slot number in mInitialVehicleSlots. A missing slot leaves
    // no gap: later records move up. A record shorter than 192 bytes is skipped
    // like a missing one (logged).
    void load(GameState& state) const;

    // One start record into a default set-up; false (logged) when the file is short.
    static bool read(FileView& view, InitialVehicleSetup& setup);
};
