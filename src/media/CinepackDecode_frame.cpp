// One Cinepak frame into the picture: the frame header, its strips, their
// codebook and vector chunks. Multi-byte values are big-endian. Sizes of strips
// and chunks are read from the three bytes after their id: the older layout's
// two-byte ids always have a zero second byte, and today's encoders write
// strips above 64 KiB that way.
#include "media/CinepackDecode.h"

#include <algorithm>
#include <cstring>

namespace
{
    // Two bytes, high byte first: {0x01, 0x40} gives 320.
    uint32_t be16(const unsigned char* bytes)
    {
        return static_cast<uint32_t>(bytes[0]) << 8 | bytes[1];
    }

    // Strip and chunk sizes use these three bytes after the id byte.
    uint32_t be24(const unsigned char* bytes)
    {
        return static_cast<uint32_t>(bytes[0]) << 16 | static_cast<uint32_t>(bytes[1]) << 8 | bytes[2];
    }

    uint32_t be32(const unsigned char* bytes)
    {
        return static_cast<uint32_t>(bytes[0]) << 24 | be24(bytes + 1);
    }

    // Colour sums outside a byte are pinned: 300 becomes 255 and -10 becomes 0.
    unsigned char clampByte(int value)
    {
        return static_cast<unsigned char>(std::clamp(value, 0, 255));
    }

    // Flags byte at 0; width at 4, height at 6 and strip count at 8, each 16 bits. Bytes 1 to 3
    // are not read.
    constexpr size_t FrameHeaderSize = 10;
    // Id byte and 24-bit size, then y1, x1, y2 and x2 as 16-bit values at offsets 4, 6, 8 and 10.
    constexpr size_t StripHeaderSize = 12;
    constexpr size_t ChunkHeaderSize = 4;
}

// Strips are walked in order. Each strip is bounded by its own size, and nextRow links strips
// whose y1 is 0 to the previous strip.
void CinepackDecode::decodeFrame()
{
    DecodingState& state = *mState;
    const std::vector<unsigned char>& frame = state.frame;
    // Short frames, including the empty read of a frame the file does not hold, leave the picture
    // unchanged.
    if(frame.size() < FrameHeaderSize)
        return;
    const unsigned char flags = frame[0];
    // Drawing clips against mPictureWidth and mPictureHeight, not against these header values.
    state.frameWidth = static_cast<uint16_t>(be16(&frame[4]));
    state.frameHeight = static_cast<uint16_t>(be16(&frame[6]));
    const uint32_t strips = be16(&frame[8]);

    size_t offset = FrameHeaderSize;
    uint32_t nextRow = 0;
    for(uint32_t i = 0; i < strips; ++i)
    {
        // offset never passes frame.size() here, so the subtraction cannot wrap. A 33rd strip ends
        // the frame.
        if(i >= MaxStrips || frame.size() - offset < StripHeaderSize)
            return;
        const unsigned char* header = &frame[offset];
        const uint32_t stripSize = be24(header + 1);
        // A size smaller than the strip's own header, or one running past the frame's end, stops
        // the frame; strips already drawn stay.
        if(stripSize < StripHeaderSize || stripSize > frame.size() - offset)
            return;

        StripRecord& strip = state.strips[i];
        const uint32_t y1 = be16(header + 4);
        const uint32_t y2 = be16(header + 8);
        // A strip that starts at row 0 continues from the previous one, and
        // its y2 is then its height.
        strip.y1 = y1 == 0 ? nextRow : y1;
        strip.y2 = y1 == 0 ? nextRow + y2 : y2;
        strip.x1 = be16(header + 6);
        strip.x2 = be16(header + 10);
        // With three strips that each give y1 0 and y2 60, they cover rows 0–60, 60–120 and
        // 120–180.
        nextRow = strip.y2;
        // With flag bit 0 clear, a strip starts from the previous strip's codebooks, and partial
        // chunks then amend them. With the bit set, the strip keeps what its own slot held from
        // the previous frame.
        if(i > 0 && !(flags & 0x01))
        {
            strip.v4 = state.strips[i - 1].v4;
            strip.v1 = state.strips[i - 1].v1;
        }

        // decodeStrip, decodeCodeBook and decodeVectors locate their bytes through stripOffset and
        // position.
        state.stripOffset = offset + StripHeaderSize;
        state.position = 0;
        if(!decodeStrip(stripSize - StripHeaderSize, i))
            return;
        offset += stripSize;
    }
}

bool CinepackDecode::decodeStrip(size_t size, unsigned int i)
{
    DecodingState& state = *mState;
    const unsigned char* data = state.frame.data() + state.stripOffset;
    size_t chunkStart = 0;
    // When fewer than 4 bytes remain, the strip ends normally and the frame goes on.
    while(size - chunkStart >= ChunkHeaderSize)
    {
        const unsigned char id = data[chunkStart];
        const uint32_t chunkSize = be24(data + chunkStart + 1);
        // The size includes the 4-byte header, so a size of 4 means an empty body.
        if(chunkSize < ChunkHeaderSize || chunkSize > size - chunkStart)
            return false;
        state.position = chunkStart + ChunkHeaderSize;
        const size_t body = chunkSize - ChunkHeaderSize;
        switch(id)
        {
        // Odd ids (0x21, 0x23) update only flagged entries; even ids rewrite entries from 0
        // onward.
        case 0x20:
        case 0x21:
            decodeCodeBook(body, id, state.strips[i].v4);
            break;
        case 0x22:
        case 0x23:
            decodeCodeBook(body, id, state.strips[i].v1);
            break;
        case 0x30:
        case 0x31:
        case 0x32:
            // The vectors finish the strip: nothing behind them is read.
            decodeVectors(body, id, i);
            return true;
        default:
            break;
        }
        // Chunks with unknown ids are skipped by their size.
        chunkStart += chunkSize;
    }
    return true;
}

// Each 6-byte entry (four luma bytes, then signed u and v) becomes RGB at once. When the bytes run
// out, the remaining entries keep their old values.
void CinepackDecode::decodeCodeBook(size_t size, unsigned char id, std::array<PalletteBlock, 256>& codebook)
{
    DecodingState& state = *mState;
    const unsigned char* data = state.frame.data() + state.stripOffset + state.position;
    const bool partial = (id & 0x01) != 0;
    size_t at = 0;
    uint32_t flags = 0;
    for(unsigned int n = 0; n < 256; ++n)
    {
        if(partial)
        {
            // Each group of 32 entries gets a fresh 32-bit mask whose top bit stands for the
            // group's first entry; for example, 0x80000001 updates only entries n and n+31.
            if((n & 31) == 0)
            {
                if(size - at < 4)
                    return;
                flags = be32(data + at);
                at += 4;
            }
            if(!(flags & (0x80000000u >> (n & 31))))
                continue;
        }
        if(size - at < 6)
            return;
        const unsigned char* entry = data + at;
        const int u = static_cast<signed char>(entry[4]);
        const int v = static_cast<signed char>(entry[5]);
        unsigned char* rgb = codebook[n].rgb;
        for(int k = 0; k < 4; ++k)
        {
            const int y = entry[k];
            // For y 100, u 10 and v -20: red 60, green 100-5+20 = 115, blue 120.
            rgb[3 * k] = clampByte(y + 2 * v);
            rgb[3 * k + 1] = clampByte(y - u / 2 - v);
            rgb[3 * k + 2] = clampByte(y + 2 * u);
        }
        at += 6;
    }
}

// For id 0x31, one bit per block says whether it is coded. For 0x30 and 0x31, a further bit
// chooses V4 over V1; 0x32 blocks are always V1. The flag words are read from the same pointer as
// the index bytes.
void CinepackDecode::decodeVectors(size_t size, unsigned char id, unsigned int i)
{
    DecodingState& state = *mState;
    const StripRecord& strip = state.strips[i];
    const unsigned char* data = state.frame.data() + state.stripOffset + state.position;
    size_t left = size;
    uint32_t flags = 0;
    uint32_t mask = 0;
    // A new 32-bit word is read only when the last one's bits are used up, so flag words and
    // indices stay interleaved in order.
    const auto nextBit = [&](bool& bit) {
        if(mask == 0)
        {
            if(left < 4)
                return false;
            flags = be32(data);
            data += 4;
            left -= 4;
            mask = 0x80000000u;
        }
        bit = (flags & mask) != 0;
        mask >>= 1;
        return true;
    };

    if(strip.x1 >= strip.x2)
        return;
    // Blocks beside the picture still use their bits; below it nothing is left to draw.
    const uint32_t lastRow = std::min(strip.y2, mPictureHeight);
    // Steps are 4 rows; a strip over rows 0–60 holds 15 block rows.
    for(uint32_t y = strip.y1; y < lastRow; y += 4)
    {
        for(uint32_t x = strip.x1; x < strip.x2; x += 4)
        {
            bool v4 = false;
            if(id == 0x31)
            {
                bool coded = false;
                if(!nextBit(coded))
                    return;
                // A block that is not coded keeps the previous frame's pixels.
                if(!coded)
                    continue;
            }
            if(id != 0x32 && !nextBit(v4))
                return;
            if(v4)
            {
                if(left < 4)
                    return;
                // One V4 index per 2 x 2 quarter: top-left, top-right, bottom-left, bottom-right.
                const PalletteBlock* quarters[4] = {&strip.v4[data[0]], &strip.v4[data[1]], &strip.v4[data[2]],
                                                    &strip.v4[data[3]]};
                drawV4(x, y, quarters);
                data += 4;
                left -= 4;
            }
            else
            {
                if(left < 1)
                    return;
                drawV1(x, y, strip.v1[data[0]]);
                data += 1;
                left -= 1;
            }
        }
    }
}

void CinepackDecode::drawV1(uint32_t x, uint32_t y, const PalletteBlock& entry)
{
    const size_t stride = static_cast<size_t>(mPictureWidth) * 3;
    if(x + 4 <= mPictureWidth && y + 4 <= mPictureHeight)
    {
        unsigned char* row = &mPicture[y * stride + x * 3];
        for(int r = 0; r < 4; ++r, row += stride)
        {
            // Rows 0 and 1 take the entry's top pair and rows 2 and 3 the bottom pair; each entry
            // pixel is doubled across two columns.
            const unsigned char* left = entry.rgb + (r >> 1) * 6;
            std::memcpy(row, left, 3);
            std::memcpy(row + 3, left, 3);
            std::memcpy(row + 6, left + 3, 3);
            std::memcpy(row + 9, left + 3, 3);
        }
        return;
    }
    // Only the pixels inside the picture are written: at x 318 in a 320-wide picture, columns 318
    // and 319 are drawn.
    for(uint32_t r = 0; r < 4 && y + r < mPictureHeight; ++r)
        for(uint32_t c = 0; c < 4 && x + c < mPictureWidth; ++c)
            std::memcpy(&mPicture[(y + r) * stride + (x + c) * 3], entry.rgb + ((r >> 1) * 2 + (c >> 1)) * 3, 3);
}

void CinepackDecode::drawV4(uint32_t x, uint32_t y, const PalletteBlock* quarters[4])
{
    const size_t stride = static_cast<size_t>(mPictureWidth) * 3;
    if(x + 4 <= mPictureWidth && y + 4 <= mPictureHeight)
    {
        unsigned char* row = &mPicture[y * stride + x * 3];
        for(int r = 0; r < 4; ++r, row += stride)
        {
            // (r >> 1) * 2 picks the left quarter of the row's half, and (r & 1) * 6 picks that
            // quarter's top or bottom pixel pair, 6 bytes each.
            std::memcpy(row, quarters[(r >> 1) * 2]->rgb + (r & 1) * 6, 6);
            std::memcpy(row + 6, quarters[(r >> 1) * 2 + 1]->rgb + (r & 1) * 6, 6);
        }
        return;
    }
    // This is the clipped path. The quarter is chosen by row and column half, and the pixel within
    // it by row and column parity.
    for(uint32_t r = 0; r < 4 && y + r < mPictureHeight; ++r)
        for(uint32_t c = 0; c < 4 && x + c < mPictureWidth; ++c)
            std::memcpy(&mPicture[(y + r) * stride + (x + c) * 3],
                        quarters[(r >> 1) * 2 + (c >> 1)]->rgb + ((r & 1) * 2 + (c & 1)) * 3, 3);
}
