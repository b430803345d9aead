// Writes the older game's track files that the track readers read: the lap line
// ("laptrack.lpf"), the terrain table ("terrain.txt"), the lighting exclusion
// boxes, the particle table ("partgraph.txt"), the car start records ("carN.phy")
// and the AI slot and driving-line files ("slotN", "recN"). Values go in exactly
// as given, in the files' own coordinates; tests build damaged files from them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TrackFilesWriter
{
    struct Vec3
    {
        float x = 0.0f, y = 0.0f, z = 0.0f;
    };

    // ---- laptrack.lpf ----
    struct LapPoint
    {
        uint32_t checkpointWord = 0;  // 1 makes a checkpoint
        Vec3 position;
        float key = 0.0f;
        uint32_t index = 0;
        Vec3 direction;
    };

    struct LapLineFile
    {
        uint32_t version = 0;                 // 0 or 1: 1 has one more word before the count
        std::string magic = std::string("LLTINFO", 8);  // eight bytes, NUL included
        std::optional<uint32_t> count;        // the stored count; the number of points when not set
        std::vector<LapPoint> points;
    };
    std::string lapLine(const LapLineFile& file);

    // ---- terrain.txt ----
    struct TerrainTable
    {
        std::array<int, 16> ids{};            // line 1: surface ids, the first listed gets order 15
        std::array<int, 16> surfaceSounds{};
        std::array<int, 16> crashSounds{};
        std::array<int, 16> soundFlags{};
        std::array<std::array<float, 6>, 16> values{};
    };
    std::string terrainText(const TerrainTable& table);

    // ---- the exclusion file ----
    struct ExclusionBox
    {
        std::array<float, 3> min{}, max{};    // as on the Min and Max lines (the file's z is up)
        std::array<float, 12> trans{};        // the Trans line: rotation column by column, then translation
        float falloff = 1.0f;
        float minExclude = 1.0f;
    };
    // One group per lamp; the list ends with a line that is not a number.
    std::string exclusionText(const std::vector<std::vector<ExclusionBox>>& groups);

    // ---- partgraph.txt ----
    struct ParticleBlock
    {
        std::array<int, 3> colour{};
        std::array<int, 3> secondColour{};
        int picture = 0;
        char lineElevenStart = 'x';           // 'W' or 'w' adds one more line to the block
        std::string name = "dust";
        std::array<float, 11> numbers{};      // any of numbers 2 to 11 not 0: the wheels throw particles
    };
    std::string particleText(const std::vector<ParticleBlock>& blocks);

    // ---- carN.phy ----
    struct StartRecord
    {
        Vec3 xAxis{1, 0, 0}, yAxis{0, 1, 0}, zAxis{0, 0, 1};
        Vec3 position;
        Vec3 angularImpulse, linearImpulse, angularImpulseInc, linearImpulseInc;
        uint32_t wheelCountWord = 4;          // stored, never read
        std::array<Vec3, 4> wheels{};         // in file order: front wheels first
    };
    std::string startRecord(const StartRecord& record);  // 192 bytes

    // ---- slotN ----
    struct AISlotFile
    {
        std::optional<uint32_t> count;        // the stored slot count; slots.size() when not set
        std::vector<std::array<float, 39>> slots;
        std::array<std::array<float, 31>, 5> tables{};
        std::array<float, 3> values{};
        std::vector<std::array<uint32_t, 6>> links;  // one per slot; missing ones are written as zeros
    };
    std::string aiSlotFile(const AISlotFile& file);  // 1,328 + 180 N bytes

    // ---- recN ----
    struct AIPoint
    {
        Vec3 position, direction, weights;
    };

    struct AIPathFile
    {
        uint32_t driverMode = 0;
        std::array<float, 7> driverParameters{};
        std::vector<std::vector<AIPoint>> blocks;
        bool endFlag = true;                  // the closing flag 0
    };
    std::string aiPathFile(const AIPathFile& file);
    // One block of a driving line given in driving order, each direction the way
    // of travel, in the files' coordinates: the files keep the first point, then
    // the others in reverse order, each direction turned half a turn about the vertical.
    std::vector<AIPoint> aiDrivingBlock(const std::vector<AIPoint>& drivingOrder);
}
