#include "SampleTrack.h"

#include "SampleAI.h"
#include "SampleModels.h"
#include "SampleWorld.h"

#include "writers/PFWriter.h"
#include "writers/TrackFilesWriter.h"

#include <cmath>

namespace SampleTrack
{
    namespace
    {
        using TrackFilesWriter::Vec3;
        constexpr float Pi = 3.14159265358979f;

        Vec3 sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
        Vec3 scale(const Vec3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
        float length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
        Vec3 unit(const Vec3& v) { return scale(v, 1.0f / length(v)); }

        // The scene's ring: angle a counter-clockwise seen from above, as the road is built.
        Vec3 ringScene(float radius, float a, float y)
        {
            return {radius * std::cos(a), y, -radius * std::sin(a)};
        }
        // Which way a car drives at angle a, in the scene.
        Vec3 travelScene(float a)
        {
            return {-std::sin(a), 0.0f, -std::cos(a)};
        }
        // The files' positions have the scene's z the other way.
        Vec3 toFile(const Vec3& scene)
        {
            return {scene.x, scene.y, -scene.z};
        }

        // The files list a line against the driving direction: row 0 is the
        // start, row r the point r steps before the start.
        unsigned int drivingPointOfRow(unsigned int row, unsigned int count)
        {
            return (count - row) % count;
        }
    }

    std::string lapLine()
    {
        std::vector<Vec3> driving;
        for(const SampleModels::Point& p : SampleModels::desertCentreLine())
            driving.push_back({p.x, p.y, p.z});
        const unsigned int n = static_cast<unsigned int>(driving.size());
        std::vector<Vec3> rows(n);
        for(unsigned int r = 0; r < n; ++r)
            rows[r] = driving[drivingPointOfRow(r, n)];

        // Keys: the share of the closed line from row 0 to the row, in row order.
        std::vector<float> distance(n, 0.0f);
        for(unsigned int r = 1; r < n; ++r)
            distance[r] = distance[r - 1] + length(sub(rows[r], rows[r - 1]));
        const float total = distance[n - 1] + length(sub(rows[0], rows[n - 1]));

        TrackFilesWriter::LapLineFile file;
        file.version = 1;
        for(unsigned int r = 0; r < n; ++r)
        {
            TrackFilesWriter::LapPoint point;
            point.position = rows[r];
            point.key = r == 0 ? 1.0f : distance[r] / total;
            point.index = r;
            point.checkpointWord = drivingPointOfRow(r, n) % LapCheckpointEvery == 0 ? 1 : 0;
            point.direction = unit(sub(rows[r], rows[(r + n - 1) % n]));
            file.points.push_back(point);
        }
        return TrackFilesWriter::lapLine(file);
    }

    std::string terrainText()
    {
        // Surfaces of the road's terrain maps: 0 road, 1 sand, 2 wall, 3 the
        // road's edges, 4 the tunnel's concrete; the others as road.
        TrackFilesWriter::TerrainTable table;
        for(int i = 0; i < 16; ++i)
        {
            table.ids[i] = i;
            table.values[i] = {0.001f, 0.0f, 1.0f, 0.2f, 1.0f, 0.2f};
        }
        table.surfaceSounds[1] = 1;
        table.soundFlags[1] = 1;
        table.crashSounds[1] = 1;
        table.values[1] = {0.02f, 0.0f, 0.6f, 0.1f, 0.5f, 0.1f};
        table.surfaceSounds[2] = 7;  // silent: nothing rolls on a wall
        table.crashSounds[2] = 2;
        table.values[2] = {0.01f, 0.0f, 0.3f, 0.1f, 0.3f, 0.1f};
        table.surfaceSounds[3] = 2;
        table.soundFlags[3] = 1;
        table.values[3] = {0.004f, 0.0f, 0.9f, 0.2f, 0.9f, 0.2f};
        table.surfaceSounds[4] = 7;  // nothing rolls on the tunnel's roof
        table.crashSounds[4] = 2;
        table.values[4] = {0.01f, 0.0f, 0.3f, 0.1f, 0.3f, 0.1f};
        return TrackFilesWriter::terrainText(table);
    }

    std::string particleText()
    {
        std::vector<TrackFilesWriter::ParticleBlock> blocks(16);
        for(TrackFilesWriter::ParticleBlock& block : blocks)
        {
            block.colour = {120, 120, 120};
            block.secondColour = {90, 90, 90};
            block.numbers[0] = 1.0f;  // the first number alone throws nothing
        }
        // Sand is the one surface that throws dust, drawn from picture 1.
        TrackFilesWriter::ParticleBlock& sand = blocks[1];
        sand.colour = {214, 180, 120};
        sand.secondColour = {180, 150, 100};
        sand.picture = 1;
        sand.lineElevenStart = 'W';
        sand.name = "sand_dust";
        sand.numbers = {1.0f, 0.5f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
        blocks[2].picture = 2;
        blocks[3].colour = {200, 60, 40};
        blocks[3].picture = 3;
        return TrackFilesWriter::particleText(blocks);
    }

    std::string exclusionText()
    {
        // Group 0 is the sun's (the first light of the model): never dimmed. Each
        // lamp then shades the inner lane of the stretch it stands beside: a box
        // 10 across, 6 high and 30 along the road, turned with the road. The box
        // is placed by turning (inner lane radius, 0, 0) about the vertical by the
        // lamp's angle, so the Trans line holds that turn and the translation
        // (-115, 0, 0) in the file's axes (x, -z, y of the scene, negated x).
        std::vector<std::vector<TrackFilesWriter::ExclusionBox>> groups(SampleModels::TrackLightCount);
        const float innerLane = SampleModels::RoadRadius - 5.0f;
        for(unsigned int k = 0; k + 1 < SampleModels::TrackLightCount; ++k)
        {
            const float a = Pi / 4 + static_cast<float>(k) * Pi / 2;
            TrackFilesWriter::ExclusionBox box;
            box.min = {-5.0f, -15.0f, -1.0f};  // scene (-5, -1, -15): the file's z is up
            box.max = {5.0f, 15.0f, 5.0f};
            // The file's rotation by -a about its z axis is the scene's turn by a about y.
            box.trans = {std::cos(a), -std::sin(a), 0.0f, std::sin(a), std::cos(a), 0.0f, 0.0f, 0.0f, 1.0f,
                         -innerLane, 0.0f, 0.0f};
            box.falloff = 3.0f;
            box.minExclude = 0.4f;
            groups[k + 1].push_back(box);
        }
        return TrackFilesWriter::exclusionText(groups);
    }

    std::string startRecord(unsigned int slot)
    {
        const unsigned int row = slot / 2;
        const float radius = SampleModels::RoadRadius + (slot % 2 ? GridLaneOffset : -GridLaneOffset);
        const float behind = GridFirstRow + static_cast<float>(row) * GridRowSpacing;
        const float a = -behind / SampleModels::RoadRadius;

        // The reader turns a record's axes by half a turn about the vertical, and
        // the axes are in the file's frame (z the other way): a car facing
        // `forward` with `right` to its side is stored with the X axis -right and
        // the Z axis forward, each taken into the file's frame (the scene's
        // rotation mirrored in z, so the Z axis also changes sign).
        const Vec3 forward = travelScene(a);
        const Vec3 right{std::cos(a), 0.0f, -std::sin(a)};
        TrackFilesWriter::StartRecord record;
        record.xAxis = toFile(scale(right, -1.0f));
        record.yAxis = {0.0f, 1.0f, 0.0f};
        record.zAxis = scale(toFile(forward), -1.0f);
        record.position = toFile(ringScene(radius, a, CarHeight + SampleModels::roadHeight(a)));
        // Wheel positions in car space as the car model has them, front wheels first.
        const std::vector<SampleModels::Point> wheels = SampleModels::carWheelPositions();
        for(int entry = 0; entry < 4; ++entry)
        {
            const SampleModels::Point& w = wheels[3 - entry];
            record.wheels[entry] = {w.x, w.y, w.z};
        }
        return TrackFilesWriter::startRecord(record);
    }

    void add(PFWriter& data)
    {
        std::string folder;
        for(const SampleWorld::Track& track : SampleWorld::tracks())
            if(track.id == "desert track")
                folder = "data/tracks/" + track.folder;
        data.addFile(folder + "/graphst", "laptrack.lpf", lapLine());
        data.addFile(folder + "/graphst", "terrain.txt", terrainText());
        data.addFile(folder + "/graphst", "partgraph.txt", particleText());
        data.addFile(folder, "exclusion.txt", exclusionText());
        for(unsigned int slot = 0; slot < 12; ++slot)
            data.addFile(folder + "/record", "car" + std::to_string(slot) + ".phy", startRecord(slot));
        SampleAI::add(data, folder);
    }
}
