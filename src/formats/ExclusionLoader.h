// Reads the track's lighting exclusion boxes, grouped by lamp, into the game
// state (mLightExclusions); the car light listeners dim a lamp's light on a car
// inside one of its boxes. One loader per race; debug drawing costs two nodes
// and a scene object per box.
#pragma once

#include "formats/TrackRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Ogre
{
    class SceneManager;
}

class FileView;
class GameState;

class ExclusionLoader
{
public:
    ExclusionLoader();

    // Replaces the game state's groups by those of the track's exclusion file.
    // Without the file, or with a file that ends inside a box or holds a box line
    // of the wrong form (logged), the track has no groups.
    void load(GameState& state, Ogre::SceneManager* sceneManager, bool debug) const;

    // The groups of one file; false (logged) when it cannot be used.
    static bool read(FileView& view, std::vector<LightEclusion>& groups);

    // One box from its file values: corners (x, y, z as on the Min and Max lines),
    // the 12 values of the Trans line, falloff and min exclude.
    static Exclusion makeExclusion(const float (&min)[3], const float (&max)[3], const float (&trans)[12], float falloff,
                                   float minExclude);

private:
    void draw(Ogre::SceneManager* sceneManager, const std::vector<LightEclusion>& groups) const;
    std::string nextName() const;

    std::string mNamePrefix;
    mutable uint64_t mNameCounter;
};
