/*
 * Writes the track's data files. Binary files go through BinaryWriter; text files use CR LF lines,
 * with floats printed to nine significant digits. Each function maps one struct to the bytes of
 * one file. Optional counts store a count other than the number of records written.
 * aiDrivingBlock() derives a path block by reversing a driving order.
 */
#include "TrackFilesWriter.h"

#include "BinaryWriter.h"

#include <cstdio>

namespace TrackFilesWriter
{
    namespace
    {
        const char* const EndOfLine = "\r\n";

        // Nine significant digits give a float back exactly.
        std::string number(float value)
        {
            char text[32];
            std::snprintf(text, sizeof text, "%.9g", value);
            return text;
        }

        // Joins the values with the separator, none before the first or after the last: {1, 2.5}
        // with "," gives "1,2.5".
        std::string joined(const float* values, size_t count, const char* separator)
        {
            std::string text;
            for(size_t i = 0; i < count; ++i)
                text += (i ? separator : "") + number(values[i]);
            return text;
        }

        // One line of 16 integers separated by spaces.
        std::string integers(const std::array<int, 16>& values)
        {
            std::string text;
            for(size_t i = 0; i < values.size(); ++i)
                text += (i ? " " : "") + std::to_string(values[i]);
            return text + EndOfLine;
        }

        void vec3(BinaryWriter& out, const Vec3& v)
        {
            out.f32(v.x).f32(v.y).f32(v.z);
        }
    }

    std::string lapLine(const LapLineFile& file)
    {
        BinaryWriter out;
        // The magic is cut or padded with NULs to exactly eight bytes.
        std::string magic = file.magic;
        magic.resize(8, '\0');
        out.u32(file.version).bytes(magic).u32(0);
        // Version 1 has an extra zero word, so its points start at offset 28 instead of 24. Each
        // point then takes 40 bytes.
        if(file.version == 1)
            out.u32(0);
        // Without an explicit count, the number of points written is stored.
        out.u32(0).u32(file.count ? *file.count : static_cast<uint32_t>(file.points.size()));
        for(const LapPoint& p : file.points)
        {
            out.u32(p.checkpointWord);
            vec3(out, p.position);
            out.f32(p.key).u32(p.index).u32(0);
            vec3(out, p.direction);
        }
        return out.str();
    }

    std::string terrainText(const TerrainTable& table)
    {
        // Four lines of 16 integers, then one line per value row: the first two values end in
        // semicolons and the last four are joined by commas, as in "1;2;3,4,5,6".
        std::string text = integers(table.ids) + integers(table.surfaceSounds) + integers(table.crashSounds) +
                           integers(table.soundFlags);
        for(const std::array<float, 6>& v : table.values)
            text += number(v[0]) + ";" + number(v[1]) + ";" + joined(&v[2], 4, ",") + EndOfLine;
        return text;
    }

    std::string exclusionText(const std::vector<std::vector<ExclusionBox>>& groups)
    {
        std::string text;
        for(const std::vector<ExclusionBox>& group : groups)
        {
            // Each group starts with its box count and gives five lines per box, so an empty group
            // writes just "0". "end" follows the last group.
            text += std::to_string(group.size()) + EndOfLine;
            for(const ExclusionBox& box : group)
            {
                text += "Min : " + joined(box.min.data(), 3, ",") + EndOfLine;
                text += "Max : " + joined(box.max.data(), 3, ",") + EndOfLine;
                text += "Trans : " + joined(box.trans.data(), 12, ",") + EndOfLine;
                text += "Falloff : " + number(box.falloff) + EndOfLine;
                text += "Min exclude : " + number(box.minExclude) + EndOfLine;
            }
        }
        return text + "end" + EndOfLine;
    }

    std::string particleText(const std::vector<ParticleBlock>& blocks)
    {
        std::string text;
        for(const ParticleBlock& b : blocks)
        {
            text += std::to_string(b.colour[0]) + " " + std::to_string(b.colour[1]) + " " + std::to_string(b.colour[2]) +
                    " " + std::to_string(b.secondColour[0]) + " " + std::to_string(b.secondColour[1]) + " " +
                    std::to_string(b.secondColour[2]) + EndOfLine;
            text += std::to_string(b.picture) + EndOfLine;
            text += std::string("0") + EndOfLine;
            // Lines 4 to 10 and the line after the named line carry settings the game does not use.
            for(int line = 4; line <= 10; ++line)
                text += "0 0 0" + std::string(EndOfLine);
            text += std::string(1, b.lineElevenStart) + " 0" + EndOfLine;
            if(b.lineElevenStart == 'W' || b.lineElevenStart == 'w')
                text += "0 0 0" + std::string(EndOfLine);
            text += "0 0 0" + std::string(EndOfLine);
            text += b.name + " " + joined(b.numbers.data(), 11, " ") + EndOfLine;
            text += "0 0 0" + std::string(EndOfLine) + "0 0 0" + EndOfLine;
        }
        return text;
    }

    std::string startRecord(const StartRecord& r)
    {
        BinaryWriter out;
        out.u32(0);
        // The three axes, the position, the two impulses and their increments, 12 bytes each. With
        // the leading zero word they fill offsets 0 to 99.
        for(const Vec3* v : {&r.xAxis, &r.yAxis, &r.zAxis, &r.position, &r.angularImpulse, &r.linearImpulse,
                             &r.angularImpulseInc, &r.linearImpulseInc})
            vec3(out, *v);
        // wheelCountWord is written as given, not derived from the wheels. Each wheel follows as a
        // position and eight zero bytes, 20 bytes each.
        out.u32(0).u32(0).u32(r.wheelCountWord);
        for(const Vec3& wheel : r.wheels)
        {
            vec3(out, wheel);
            out.zeros(8);
        }
        return out.str();
    }

    std::string aiSlotFile(const AISlotFile& file)
    {
        BinaryWriter out;
        // 8 zero bytes, the count and 20 zero bytes, so the slots start at offset 32.
        out.zeros(8).u32(file.count ? *file.count : static_cast<uint32_t>(file.slots.size())).zeros(20);
        for(const auto& slot : file.slots)
            for(float v : slot)
                out.f32(v);
        for(const auto& table : file.tables)
            for(float v : table)
                out.f32(v);
        // A fixed 664 zero bytes between the tables and the values.
        out.zeros(2 * 192 + 5 * 48 + 3 * 12 + 4);
        for(float v : file.values)
            out.f32(v);
        // One link row per slot. Slots without a row get six zeros, and rows beyond the slot count
        // are not written.
        for(size_t i = 0; i < file.slots.size(); ++i)
        {
            const std::array<uint32_t, 6> link = i < file.links.size() ? file.links[i] : std::array<uint32_t, 6>{};
            for(uint32_t v : link)
                out.u32(v);
        }
        return out.str();
    }

    std::string aiPathFile(const AIPathFile& file)
    {
        BinaryWriter out;
        // Each block is written as a 1, its point count and nine floats per point. endFlag adds a
        // closing zero word.
        out.u32(0).u32(file.driverMode);
        for(float v : file.driverParameters)
            out.f32(v);
        for(const std::vector<AIPoint>& block : file.blocks)
        {
            out.u32(1).u32(static_cast<uint32_t>(block.size()));
            for(const AIPoint& p : block)
            {
                vec3(out, p.position);
                vec3(out, p.direction);
                vec3(out, p.weights);
            }
        }
        if(file.endFlag)
            out.u32(0);
        return out.str();
    }

    std::vector<AIPoint> aiDrivingBlock(const std::vector<AIPoint>& drivingOrder)
    {
        const size_t n = drivingOrder.size();
        std::vector<AIPoint> block;
        block.reserve(n);
        for(size_t row = 0; row < n; ++row)
        {
            // Row 0 takes point 0 and row k takes point n - k. For four points the order is 0, 3,
            // 2, 1, so the path runs the other way from the same start. Negating x and z reverses
            // each direction in the horizontal plane and keeps y. An empty order gives an empty
            // block.
            AIPoint p = drivingOrder[(n - row) % n];
            p.direction = {-p.direction.x, p.direction.y, -p.direction.z};
            block.push_back(p);
        }
        return block;
    }
}
