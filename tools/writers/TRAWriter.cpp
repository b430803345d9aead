/*
 * Writes terrain surface maps. raw() stores any marker, sizes and cell bytes as given. build()
 * samples the surface at each even column and stores the low four bits in one byte per column
 * pair, with marker 0.
 */
#include "writers/TRAWriter.h"

#include "writers/BinaryWriter.h"

namespace TRAWriter
{
    std::string raw(uint32_t marker, uint32_t rows, uint32_t columns, const std::string& cellBytes)
    {
        BinaryWriter out;
        out.u32(marker).u32(rows).u32(columns).bytes(cellBytes);
        return out.str();
    }

    std::string build(uint32_t rows, uint32_t columns, const std::function<uint8_t(uint32_t, uint32_t)>& surface)
    {
        std::string cells(size_t(rows) * columns / 2, '\0');
        for(uint32_t r = 0; r < rows; ++r)
            for(uint32_t c = 0; c < columns; c += 2)
            {
                // With an odd column count, rows share a byte at their seam. For example, 3 rows
                // by 3 columns give 4 bytes; the last even column of the last row falls past the
                // end and is skipped.
                const size_t at = size_t(r) * columns / 2 + c / 2;
                if(at < cells.size())
                    cells[at] = static_cast<char>(surface(r, c) & 0x0F);
            }
        return raw(0, rows, columns, cells);
    }
}
