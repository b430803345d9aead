/*
 * Reads a track's terrain table from 20 text lines. The first four lines each hold up to 16
 * integers: surface ids, surface sounds, crash sounds and sound flags. Each of the next 16 lines
 * holds six floats for one surface. A fresh table is filled and replaces mTerrainData only after
 * every line has been read, so a truncated file leaves the earlier table in place.
 * load(GameState&) builds the path from the chosen track's base directory and uses the view form.
 */
#include "formats/TerrainLoader.h"

#include "state/FileView.h"
#include "state/GameLog.h"
#include "state/GameState.h"

#include <OgreLogManager.h>

#include <cstdio>
#include <cstdlib>

namespace
{
    void logProblem(const FileView& view, const std::string& what)
    {
        logCritical("TerrainLoader::load", view.getName() + " " + what);
    }

    // Up to `count` integers separated by white space, as "%d" reads them one
    // after another; reading stops at the first text that is not a number.
    std::vector<long long> readIntegers(const std::string& line, size_t count)
    {
        // strtoll skips leading white space. For example, "3 7 x 9" yields {3, 7}, and numbers
        // past `count` are not read.
        std::vector<long long> values;
        const char* at = line.c_str();
        while(values.size() < count)
        {
            char* end = nullptr;
            const long long value = std::strtoll(at, &end, 10);
            if(end == at)
                break;
            values.push_back(value);
            at = end;
        }
        return values;
    }
}

void TerrainLoader::load(FileView& view)
{
    if(!view.isOpen())
        return;

    std::vector<TerrainData> table(SurfaceCount);
    for(unsigned int i = 0; i < SurfaceCount; ++i)
    {
        // Defaults: every record's id is its index, and 255 marks a surface the first line does
        // not list.
        table[i].mId = static_cast<uint8_t>(i);
        table[i].mOrder = 255;
    }

    std::string line;
    for(unsigned int row = 0; row < 4; ++row)
    {
        if(!view.readLine(line))
            return logProblem(view, "ends at line " + std::to_string(row + 1) + " of 20; the table is not used");
        const std::vector<long long> values = readIntegers(line, SurfaceCount);
        for(size_t k = 0; k < values.size(); ++k)
        {
            // Only the low byte is kept, so 260 becomes 4 and -1 becomes 255.
            const uint8_t low = static_cast<uint8_t>(values[k] & 0xFF);
            switch(row)
            {
            // The first line "2 0" gives surface 2 the order 15 and surface 0 the order 14. If an
            // id is repeated, its last position wins.
            case 0:
                // The first line lists surface ids; an id the table does not have names nothing.
                if(values[k] >= 0 && values[k] < SurfaceCount)
                    table[values[k]].mOrder = static_cast<uint8_t>(SurfaceCount - 1 - k);
                else
                    logProblem(view, "names the surface " + std::to_string(values[k]) + ", which is not 0 to 15");
                break;
            // k stays below 16 because readIntegers stops at SurfaceCount values.
            case 1: table[k].mSurfaceSound = low; break;
            case 2: table[k].mCrashSound = low; break;
            default: table[k].mSurfaceSoundFlag = low; break;
            }
        }
    }

    for(unsigned int k = 0; k < SurfaceCount; ++k)
    {
        if(!view.readLine(line))
            return logProblem(view, "ends at line " + std::to_string(k + 5) + " of 20; the table is not used");
        float* v = table[k].mValues;
        // The first two fields are separated by semicolons and the rest by commas, as in
        // "0.5;1;2,3,4,5". A field sscanf cannot read keeps 0.
        std::sscanf(line.c_str(), "%f;%f;%f,%f,%f,%f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    }
    // The table is swapped in only here, after all 20 lines have been read.
    mTerrainData = std::move(table);
}

void TerrainLoader::load(GameState& state)
{
    FileView view(state.getPFLoaderData(),
                  "data/tracks/" + state.getSTRKartwell().getBaseDir(state.mTrackName) + "/graphst", "terrain.txt");
    load(view);
}
