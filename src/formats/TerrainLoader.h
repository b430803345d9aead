// Reads the track's terrain table ("terrain.txt"): for each of the 16 surface
// kinds its sounds and its grip. The race mode makes one loader per race, calls
// load and copies the table to the track scene and the sound effects.
#pragma once

#include "formats/TerrainData.h"

#include <vector>

class FileView;
class GameState;

class TerrainLoader
{
public:
    static constexpr unsigned int SurfaceCount = 16;

    TerrainLoader() = default;

    // Reads "terrain.txt" of the chosen track. Without the file, or with a file
    // that ends before its 20 lines (logged), the table stays as it was.
    void load(GameState& state);
    void load(FileView& view);

    // Empty, or 16 records: record i for surface index i.
    const std::vector<TerrainData>& getTerrainData() const { return mTerrainData; }

private:
    std::vector<TerrainData> mTerrainData;
};
