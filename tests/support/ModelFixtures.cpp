/*
 * Builds DE2Writer::Model values in memory: a hand-written small model, a generated grid, and rows
 * of triangles per part. Each builder finishes the vertices and part triangles before calling
 * flatTree and flatView, which take those finished lists, and sets the mesh parts with
 * meshPartPerPart.
 */
#include "support/ModelFixtures.h"

#include <algorithm>
#include <cmath>

namespace ModelFixtures
{
    DE2Writer::Model smallModel()
    {
        DE2Writer::Model m;
        m.header = "small test model";
        // Four corners of a 10 by 10 square at height 0, and a fifth vertex off it that only the
        // pole part uses.
        m.vertices = {{0, 0, 0}, {10, 0, 0}, {0, 0, 10}, {10, 0, 10}, {1, 2, 3}};
        m.uvs = {{0.25f, 0.5f}, {0, 0}, {1, 0}, {0, 1}};
        DE2Writer::Coord c;
        c.u = 0.5f;
        c.v = 0.5f;
        c.w = 0.75f;
        c.red = 255;
        c.green = 0;
        c.blue = 51;
        m.longCoords = {c, c, c};
        // The three coords share a colour and differ only in u or v.
        m.longCoords[1].u = 1.0f;
        m.longCoords[2].v = 1.0f;

        DE2Writer::Light lamp;
        const float values[8] = {1, 2, 3, 0.5f, 0.25f, 0.125f, 20000, 1};
        std::copy(values, values + 8, lamp.values);
        lamp.ninth = 99.0f;
        m.lights = {lamp, lamp};
        // The two lights differ only in their first value.
        m.lights[1].values[0] = -7.0f;

        DE2Writer::Part ground;
        ground.value = 0xCAFE;
        ground.triangles.resize(2);
        // The second index triple refers to the four entries of m.uvs.
        ground.triangles[0] = {{0, 1, 2}, {1, 2, 3}, 0, 0};
        ground.triangles[1] = {{1, 3, 2}, {0, 1, 2}, 2, 1};
        // Only ground gets a collision tree; pole has none.
        ground.tree = DE2Writer::flatTree(m.vertices, ground.triangles);
        DE2Writer::Part pole;
        pole.value = 7;
        pole.triangles = {{{0, 4, 1}, {0, 0, 0}, 1, 1}};
        m.parts = {ground, pole};

        m.view = DE2Writer::flatView(m.vertices, m.parts);
        m.textureNames = {"Textures\\Road.BMP", "grass.bmp"};
        m.terrainNames = {"Data/Tracks/Grass.BMP", "Data\\Tracks\\Road.tra"};
        m.meshParts = DE2Writer::meshPartPerPart(2);
        // A third mesh part with no entries, after the two from meshPartPerPart.
        m.meshParts.emplace_back();
        // Junk before markers, with a near-marker the search must not take.
        m.padding = {"\x78\x56\x34", "", "junk", "\x12\x34\x56\x78", "", "between parts"};
        return m;
    }

    DE2Writer::Model largeModel(size_t triangles)
    {
        const uint32_t width = 250;
        // Rows round up: 1200 triangles are 600 cells, (600 + 249) / 250 = 3 rows, so 750 cells
        // and 1500 triangles.
        const uint32_t height = static_cast<uint32_t>((triangles / 2 + width - 1) / width);
        DE2Writer::Model m;
        m.header = "large test model";
        for(uint32_t y = 0; y <= height; ++y)
            for(uint32_t x = 0; x <= width; ++x)
            {
                // Row-major, so vertex (x, y) has index y * 251 + x, as at() below computes.
                m.vertices.push_back({x * 2.0f, std::sin(x * 0.1f) * std::cos(y * 0.13f) * 5.0f, y * 2.0f});
                const float u = static_cast<float>(x) / width, v = static_cast<float>(y) / height;
                m.uvs.push_back({u, v});
                DE2Writer::Coord c;
                c.u = u;
                c.v = v;
                c.w = 0.5f;
                // The colour bytes wrap past 255; x stays within 250.
                c.red = static_cast<uint8_t>(x);
                c.green = static_cast<uint8_t>(y);
                c.blue = 128;
                m.longCoords.push_back(c);
            }
        for(int t = 0; t < 8; ++t)
        {
            m.textureNames.push_back("Textures\\Ground" + std::to_string(t) + ".BMP");
            m.terrainNames.push_back("Terrains\\Ground" + std::to_string(t) + ".tra");
        }

        // 25000 / 500 = 50 rows, each of 250 cells and 500 triangles, so a full part holds exactly
        // 25000 triangles.
        const uint32_t rowsPerPart = 25000 / (2 * width);
        for(uint32_t y0 = 0; y0 < height; y0 += rowsPerPart)
        {
            DE2Writer::Part part;
            for(uint32_t y = y0; y < std::min(height, y0 + rowsPerPart); ++y)
                for(uint32_t x = 0; x < width; ++x)
                {
                    const auto at = [&](uint32_t cx, uint32_t cy) { return static_cast<uint16_t>(cy * (width + 1) + cx); };
                    const uint16_t a = at(x, y), b = at(x + 1, y), c = at(x, y + 1), d = at(x + 1, y + 1);
                    // Flags are 1 on every fourth diagonal of cells, a quarter of them.
                    const uint16_t flags = (x + y) % 4 == 0 ? 1 : 0;
                    // The texture index comes from 32 by 32 blocks, cycling through the eight
                    // names.
                    const uint16_t name = static_cast<uint16_t>((x / 32 + y / 32) % 8);
                    part.triangles.push_back({{a, b, c}, {a, b, c}, flags, name});
                    part.triangles.push_back({{b, d, c}, {b, d, c}, flags, name});
                }
            part.tree = DE2Writer::flatTree(m.vertices, part.triangles);
            m.parts.push_back(std::move(part));
        }
        m.view = DE2Writer::flatView(m.vertices, m.parts);
        m.meshParts = DE2Writer::meshPartPerPart(m.parts.size());
        return m;
    }

    DE2Writer::Model partsModel(size_t parts)
    {
        DE2Writer::Model m;
        m.header = "parts test model";
        m.uvs = {{0, 0}, {1, 0}, {0, 1}};
        for(size_t p = 0; p < parts; ++p)
        {
            DE2Writer::Part part;
            for(size_t t = 0; t <= p; ++t)
            {
                const float x = 10.0f * static_cast<float>(p) + static_cast<float>(t);
                // Three fresh vertices per triangle, so parts share no vertices; first is the
                // index of the first of them.
                const auto first = static_cast<uint16_t>(m.vertices.size());
                m.vertices.push_back({x, 0, 0});
                m.vertices.push_back({x + 1, 0, 0});
                m.vertices.push_back({x, 1, static_cast<float>(p)});
                // Part p gets p + 1 triangles, and each third vertex sits at z = p.
                part.triangles.push_back({{first, uint16_t(first + 1), uint16_t(first + 2)}, {0, 1, 2}, 0, 0});
            }
            m.parts.push_back(part);
        }
        m.view = DE2Writer::flatView(m.vertices, m.parts);
        m.textureNames = {"Cars\\Skin.BMP"};
        m.terrainNames = {"Cars\\Car.tra"};
        m.meshParts = DE2Writer::meshPartPerPart(parts);
        return m;
    }
}
