// Little-endian byte builder shared by the format writers.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// Appends values to a byte string, least significant byte first: u16 and u32 split into smaller
// writes, i32 stores the two's-complement bits, and f32 stores the IEEE 754 bit pattern. Every
// writer returns the builder so calls chain, and str() returns everything written so far.
class BinaryWriter
{
public:
    BinaryWriter& u8(uint8_t v) { mBytes.push_back(static_cast<char>(v)); return *this; }
    BinaryWriter& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    BinaryWriter& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    BinaryWriter& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    BinaryWriter& f32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return u32(bits);
    }
    BinaryWriter& bytes(const std::string& b) { mBytes += b; return *this; }
    BinaryWriter& zeros(size_t n) { mBytes.append(n, '\0'); return *this; }

    size_t size() const { return mBytes.size(); }
    const std::string& str() const { return mBytes; }

private:
    std::string mBytes;
};
