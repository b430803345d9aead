/*
 * Renders suspension records as CR LF text, in the given order with nothing between them. Each
 * wheel's count line is its own point count, so a wheel without points writes just "0".
 */
#include "writers/SUSWriter.h"

#include <limits>
#include <sstream>

namespace SUSWriter
{
    std::string build(const std::vector<Record>& records)
    {
        std::ostringstream out;
        // Every digit a float needs: points read back are the points given.
        out.precision(std::numeric_limits<float>::max_digits10);
        for(const Record& record : records)
        {
            out << record.name << "\r\n";
            for(const auto& wheel : record.wheels)
            {
                out << wheel.size() << "\r\n";
                for(const Point& p : wheel)
                    out << p.x << "," << p.y << "," << p.z << "\r\n";
            }
        }
        return out.str();
    }
}
