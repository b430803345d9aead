// Reads the track's particle table ("partgraph.txt"): for each of the 16 surface
// kinds the colours and picture of the particles a back wheel throws up on it,
// into the game state (mParticles). Stateless; the race mode calls it once a race.
#pragma once

#include "formats/TrackRecords.h"

#include <vector>

class FileView;
class GameState;

class ParticlesLoader
{
public:
    static constexpr unsigned int BlockCount = 16;

    // Replaces the game state's list by the 16 records of the track's file.
    // Without the file, or with a file that ends before its 16th block or holds
    // a name longer than 255 characters (both logged), the list stays as it was.
    void load(GameState& state) const;

    // The 16 records of one file; false (logged) when it ends early or a name is too long.
    static bool read(FileView& view, std::vector<Particle>& particles);
};
