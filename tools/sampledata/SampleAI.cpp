#include "SampleAI.h"

#include "SampleModels.h"
#include "SampleTrack.h"

#include "state/CatmullRom.h"
#include "writers/PFWriter.h"

#include <cmath>

namespace SampleAI
{
    namespace
    {
        using TrackFilesWriter::AIPoint;
        using TrackFilesWriter::Vec3;

        const char* const StrengthFolders[4] = {"chareasy", "charmedium", "charhard", "charinsane"};
        constexpr unsigned int BiasSlot = 11;
        constexpr unsigned int IdentityTable = 0;
        constexpr unsigned int SteeringTable = 1;

        Vec3 add(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
        Vec3 scale(const Vec3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
        float length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
        Vec3 unit(const Vec3& v) { return scale(v, 1.0f / length(v)); }

        // A closed uniform Catmull-Rom curve through the points at point i plus t,
        // or its slope there.
        Vec3 curve(const std::vector<Vec3>& p, size_t i, float t, bool slope)
        {
            const size_t n = p.size();
            const std::array<float, 4> w = slope ? CatmullRom::slopeWeights(t) : CatmullRom::weights(t);
            Vec3 sum;
            for(size_t k = 0; k < 4; ++k)
                sum = add(sum, scale(p[(i + n - 1 + k) % n], w[k]));
            return sum;
        }

        float lineLength(const std::vector<AIPoint>& line)
        {
            float total = 0.0f;
            for(size_t i = 0; i < line.size(); ++i)
            {
                const Vec3& a = line[i].position;
                const Vec3& b = line[(i + 1) % line.size()].position;
                total += length({b.x - a.x, b.y - a.y, b.z - a.z});
            }
            return total;
        }
    }

    float throttleCap(int strength, unsigned int slot)
    {
        return 0.7f + 0.1f * static_cast<float>(strength) - 0.01f * static_cast<float>(slot % 4);
    }

    std::vector<AIPoint> drivingLine(unsigned int slot)
    {
        std::vector<Vec3> lap;
        for(const SampleModels::Point& p : SampleModels::desertCentreLine())
            lap.push_back({p.x, p.y, p.z});
        const float lane = LaneOffset * static_cast<float>(static_cast<int>(slot % 3) - 1);

        std::vector<AIPoint> line;
        for(size_t i = 0; i < lap.size(); ++i)
            for(unsigned int j = 0; j < PointsPerLapSegment; ++j)
            {
                const float t = static_cast<float>(j) / static_cast<float>(PointsPerLapSegment);
                const Vec3 direction = unit(curve(lap, i, t, true));
                // Level and square to the way of travel: the lanes keep their height.
                const Vec3 across = unit(Vec3{-direction.z, 0.0f, direction.x});
                AIPoint point;
                point.position = add(add(curve(lap, i, t, false), scale(across, lane)),
                                     Vec3{0.0f, SampleTrack::CarHeight, 0.0f});
                point.direction = direction;
                point.weights = {1.0f, 1.0f, 1.0f};  // weight near, weight far, speed reference
                line.push_back(point);
            }
        return line;
    }

    std::string slotFile(unsigned int slot)
    {
        TrackFilesWriter::AISlotFile file;
        file.slots.assign(SlotCount, {});
        file.links.assign(SlotCount, {BiasSlot, BiasSlot, BiasSlot, BiasSlot, BiasSlot, IdentityTable});
        const auto output = [&](unsigned int s, std::array<uint32_t, 5> inputs, std::array<float, 5> weights,
                                uint32_t table) {
            for(int k = 0; k < 5; ++k)
            {
                file.links[s][k] = inputs[k];
                file.slots[s][2 + 6 * k] = weights[k];  // base weight; trace rate, decay and trace stay 0
            }
            file.links[s][5] = table;
        };
        // The look-ahead slots count line points; the line's spacing turns distances into points.
        const std::vector<AIPoint> line = drivingLine(slot);
        const float spacing = lineLength(line) / static_cast<float>(line.size());
        const float nearPoints = NearAhead / spacing, farPoints = FarAhead / spacing;

        // Throttle above every cap: the cap decides the pace.
        output(16, {BiasSlot, BiasSlot, BiasSlot, BiasSlot, BiasSlot}, {1.2f, 0, 0, 0, 0}, IdentityTable);
        // A bearing to the right (positive) steers right (negative).
        output(17, {0, 1, BiasSlot, BiasSlot, BiasSlot}, {-NearGain, -FarGain, 0, 0, 0}, SteeringTable);
        output(18, {BiasSlot, BiasSlot, BiasSlot, BiasSlot, BiasSlot}, {nearPoints - 0.25f, 0, 0, 0, 0},
               IdentityTable);
        output(19, {BiasSlot, BiasSlot, BiasSlot, BiasSlot, BiasSlot}, {farPoints - 1.0f, 0, 0, 0, 0},
               IdentityTable);

        // Activation tables sample their curve at 0, 1, ..., 20 from entry 9,
        // entry 0 scales the net input. Table 0 passes its input through, table 1
        // too up to 1 and holds there; the others are unused copies of table 0.
        for(size_t t = 0; t < file.tables.size(); ++t)
        {
            file.tables[t][0] = 1.0f;
            for(int j = 0; j <= 20; ++j)
                file.tables[t][9 + j] = t == SteeringTable ? std::fmin(static_cast<float>(j), 1.0f)
                                                           : static_cast<float>(j);
        }
        file.values = {1.0f, 0.0f, 0.0f};  // how sharply the nearest car ahead counts
        return TrackFilesWriter::aiSlotFile(file);
    }

    std::string pathFile(int strength, unsigned int slot)
    {
        TrackFilesWriter::AIPathFile file;
        file.driverMode = NetVersion;
        // Throttle cap; speed, traction and throttle scales; pull, alignment and its damping.
        file.driverParameters = {throttleCap(strength, slot), 1.0f, 1.0f, 1.0f, PathPull, PathAlign,
                                 PathAlignDamping};
        file.blocks.push_back(TrackFilesWriter::aiDrivingBlock(drivingLine(slot)));
        return TrackFilesWriter::aiPathFile(file);
    }

    void add(PFWriter& data, const std::string& trackFolder)
    {
        for(int strength = 0; strength < 4; ++strength)
            for(unsigned int slot = 0; slot < 12; ++slot)
            {
                const std::string folder = trackFolder + "/ai/" + StrengthFolders[strength];
                data.addFile(folder, "slot" + std::to_string(slot), slotFile(slot));
                data.addFile(folder, "rec" + std::to_string(slot), pathFile(strength, slot));
            }
    }
}
