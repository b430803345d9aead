// Reads the track's lap line ("laptrack.lpf", or one of two built-in lines),
// brings it into the scene's order and coordinates and hands it to the lap
// tracker of every car the game state holds. The race mode makes one loader per
// race and calls load once; debug drawing costs a scene object per point.
#pragma once

#include <OgreVector.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Ogre
{
    class SceneManager;
}

class FileView;
class GameState;

// One point of a lap line, in scene coordinates.
struct TrackPoint
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint32_t index = 0;        // the point number stored in the file; carried along, never used
    float key = 0.0f;          // lap fraction
    bool checkpoint = false;
    float dirX = 0.0f, dirY = 0.0f, dirZ = 0.0f;
};

// The lap line as the lap trackers take it: entry i of each list describes point i.
struct LapLineLists
{
    std::vector<Ogre::Vector3> mPositions;
    std::vector<Ogre::Vector3> mDirections;
    std::vector<float> mKeys;
    std::vector<bool> mCheckpoints;
};

class LLTLoader
{
public:
    static constexpr uint32_t RecordSize = 40;
    // The older game's only point-to-point line checks this entry and no other.
    static constexpr size_t LugeCheckpointEntry = 133;

    LLTLoader();

    // Reads the chosen track's lap line, then gives it to every car's lap tracker:
    // the 11 computer cars, the 11 networked computer cars, the 11 networked
    // players' cars, then the player's car. Without the file nothing changes.
    void load(GameState& state, Ogre::SceneManager* sceneManager, bool debug) const;

    // The file's part of load: false when the track has no "laptrack.lpf" (the
    // lists are then untouched). A file the game cannot use gives empty lists
    // (logged), unless the track uses a built-in line.
    bool readLapLine(const GameState& state, LapLineLists& line) const;

    // The points of a lap-line file in file order, z already negated. An unknown
    // version or magic, and a count of 0, give no points; so does a file that is
    // shorter than its count promises or holds values that are not numbers (logged).
    static void readPoints(FileView& view, std::vector<TrackPoint>& points);

    // Sorted by key after the first point, then reversed after the first point
    // with keys turned into 1 - key; on the luge only entry 133 stays a checkpoint.
    static void makeLapLine(std::vector<TrackPoint> points, bool luge, LapLineLists& line);

    // The built-in lines of the mineshaft and the luge, in the order a file's
    // points have after sorting (row 0 the start, key 1).
    static const std::vector<TrackPoint>& getMineshaftLine();
    static const std::vector<TrackPoint>& getLugeLine();

private:
    void draw(GameState& state, Ogre::SceneManager* sceneManager, const LapLineLists& line) const;
    std::string nextName() const;

    std::string mNamePrefix;
    mutable uint64_t mNameCounter;
};
