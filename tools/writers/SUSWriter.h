// Writes a car's suspension file: five records, each a name line and four wheel
// blocks (a count line, then one "x,y,z" line per point, z as the older game
// stores it, each float in full). Lines end in CR LF, as the older game's text
// files do.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace SUSWriter
{
    struct Point
    {
        float x, y, z;
    };
    struct Record
    {
        std::string name;
        std::array<std::vector<Point>, 4> wheels;
    };

    std::string build(const std::vector<Record>& records);
}
