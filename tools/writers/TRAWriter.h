// Writes terrain surface maps: a 0, the rows and the columns (32-bit each), then
// (rows x columns) / 2 cell bytes. Columns 2k and 2k + 1 share the low four bits
// of one byte, so a map holds one surface index per pair of columns.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace TRAWriter
{
    std::string raw(uint32_t marker, uint32_t rows, uint32_t columns, const std::string& cellBytes);
    // surface(row, column) for the even columns; the odd ones cannot differ.
    std::string build(uint32_t rows, uint32_t columns, const std::function<uint8_t(uint32_t row, uint32_t column)>& surface);
}
