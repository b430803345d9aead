/*
 * Builds Cinepak bitstreams byte by byte. Big-endian helpers write the sizes, and chunk, strip and
 * frame each put a body behind an id and a size that counts their own header. Encoder::encode
 * drives the rest. It cuts each picture into strips of 4 x 4 blocks and turns every block into one
 * V1 entry or four V4 entries. It then quantizes each strip's entries into codebooks, fills in the
 * blocks' indices, and wraps the codebooks and a vector chunk in a strip. The encoder keeps the
 * last picture so the next call can skip unchanged blocks, so pictures must be passed in play
 * order.
 */
#include "writers/CinepakWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>

namespace
{
    void be16(std::string& out, uint32_t value)
    {
        out.push_back(static_cast<char>(value >> 8 & 0xFF));
        out.push_back(static_cast<char>(value & 0xFF));
    }

    // Writes the low 24 bits, most significant byte first; this is the size field of chunks,
    // strips and frames.
    void be24(std::string& out, uint32_t value)
    {
        out.push_back(static_cast<char>(value >> 16 & 0xFF));
        be16(out, value & 0xFFFF);
    }

    void be32(std::string& out, uint32_t value)
    {
        be16(out, value >> 16);
        be16(out, value & 0xFFFF);
    }

    // Six bytes per entry: the four luminances in entry order, then U and V as two's-complement
    // bytes.
    void putEntry(std::string& out, const CinepakWriter::Entry& entry)
    {
        for(uint8_t y : entry.y)
            out.push_back(static_cast<char>(y));
        out.push_back(static_cast<char>(entry.u));
        out.push_back(static_cast<char>(entry.v));
    }

    // Flag bits, most significant first, in 32-bit words written as they fill.
    class BitWriter
    {
    public:
        explicit BitWriter(std::string& out) : mOut(out) {}
        // When a word starts, reserves a zeroed 4-byte slot at the end of mOut, so bytes appended
        // while the word fills land after it. The 33rd bit first flushes the full word and then
        // opens a new slot at the current end.
        void bit(bool set)
        {
            if(mCount == 32)
                flush();
            if(mCount == 0)
            {
                mAt = mOut.size();
                mOut.append(4, '\0');
            }
            if(set)
                mWord |= 0x80000000u >> mCount;
            ++mCount;
        }
        // Overwrites the reserved slot with the word in big-endian order. It must follow the last
        // bit, or the last word stays all zero. It does nothing when no bit is pending.
        void flush()
        {
            if(mCount == 0)
                return;
            std::string word;
            be32(word, mWord);
            mOut.replace(mAt, 4, word);
            mWord = 0;
            mCount = 0;
        }

    private:
        std::string& mOut;
        size_t mAt = 0;
        uint32_t mWord = 0;
        // Bits placed in mWord so far, from 0 to 32; a count of 0 means no slot is reserved.
        unsigned int mCount = 0;
    };

    int clampInt(int value, int low, int high)
    {
        return std::min(std::max(value, low), high);
    }

    // Up to 256 codebook entries for `items`: exact when they hold no more than
    // 256 different entries, else grouped by ever coarser keys and averaged.
    std::vector<CinepakWriter::Entry> quantize(const std::vector<CinepakWriter::Entry>& items,
                                               std::vector<uint8_t>& indices)
    {
        // Each pass drops one more low bit of every component before grouping. Shift 0 compares
        // exact values, so 256 or fewer distinct entries are all kept. For example, 300 distinct
        // entries move on to shift 1, where values 6 and 7 share a key.
        for(unsigned int shift = 0; shift < 8; ++shift)
        {
            std::map<uint64_t, size_t> groups;
            std::vector<size_t> groupOf(items.size());
            for(size_t i = 0; i < items.size(); ++i)
            {
                const CinepakWriter::Entry& e = items[i];
                uint64_t key = 0;
                // Packs the six components into 48 bits, with U and V offset by 128 into the range
                // 0..255.
                for(int value : {int(e.y[0]), int(e.y[1]), int(e.y[2]), int(e.y[3]), e.u + 128, e.v + 128})
                    key = key << 8 | static_cast<uint64_t>(value >> shift);
                // Group numbers follow first appearance, so once the count check passes they stay
                // below 256 and fit the uint8_t indices.
                groupOf[i] = groups.emplace(key, groups.size()).first->second;
            }
            if(groups.size() > 256)
                continue;
            // Per group: the sums of the four Y values, U and V, then the member count.
            std::vector<std::array<long, 7>> sums(groups.size(), std::array<long, 7>{});
            for(size_t i = 0; i < items.size(); ++i)
            {
                std::array<long, 7>& sum = sums[groupOf[i]];
                for(int k = 0; k < 4; ++k)
                    sum[k] += items[i].y[k];
                sum[4] += items[i].u;
                sum[5] += items[i].v;
                sum[6] += 1;
            }
            std::vector<CinepakWriter::Entry> book(groups.size());
            for(size_t g = 0; g < book.size(); ++g)
            {
                const long n = sums[g][6];
                for(int k = 0; k < 4; ++k)
                    book[g].y[k] = static_cast<uint8_t>((sums[g][k] + n / 2) / n);
                book[g].u = static_cast<int8_t>(std::lround(static_cast<double>(sums[g][4]) / n));
                book[g].v = static_cast<int8_t>(std::lround(static_cast<double>(sums[g][5]) / n));
            }
            // indices[i] is the codebook number of items[i]. Empty items give an empty book and
            // empty indices on the first pass.
            indices.assign(groupOf.begin(), groupOf.end());
            return book;
        }
        return {};   // not reached: at shift 7 every key has 6 bits
    }
}

namespace CinepakWriter
{
    void entryToRgb(const Entry& entry, uint8_t rgb[4][3])
    {
        for(int k = 0; k < 4; ++k)
        {
            const int y = entry.y[k];
            rgb[k][0] = static_cast<uint8_t>(clampInt(y + 2 * entry.v, 0, 255));
            // Halving U truncates toward zero, so U = -3 adds 1 to green, not 2.
            rgb[k][1] = static_cast<uint8_t>(clampInt(y - entry.u / 2 - entry.v, 0, 255));
            rgb[k][2] = static_cast<uint8_t>(clampInt(y + 2 * entry.u, 0, 255));
        }
    }

    Entry entryFromRgb(const uint8_t rgb[4][3])
    {
        // The decoder's red = Y + 2V, green = Y - U/2 - V, blue = Y + 2U, solved
        // for Y per pixel and for U and V over the four.
        Entry entry;
        double r = 0.0, b = 0.0, y = 0.0;
        for(int k = 0; k < 4; ++k)
        {
            // Under the decoder's formulas 2R + 4G + B = 7Y, so Y is this weighted mean. For
            // example, grey (100, 100, 100) gives Y = 100 and then U = V = 0.
            const int luma = static_cast<int>(std::lround((2.0 * rgb[k][0] + 4.0 * rgb[k][1] + rgb[k][2]) / 7.0));
            entry.y[k] = static_cast<uint8_t>(clampInt(luma, 0, 255));
            r += rgb[k][0];
            b += rgb[k][2];
            y += entry.y[k];
        }
        // B - Y = 2U per pixel, so the sum over four pixels divided by 8 is their mean U; R - Y
        // gives V the same way. Both are clamped to the int8_t range.
        entry.u = static_cast<int8_t>(clampInt(static_cast<int>(std::lround((b - y) / 8.0)), -128, 127));
        entry.v = static_cast<int8_t>(clampInt(static_cast<int>(std::lround((r - y) / 8.0)), -128, 127));
        return entry;
    }

    // The size counts the 4-byte id and size header, so a 6-byte body is written with size 10.
    std::string chunk(uint8_t id, const std::string& body)
    {
        std::string out;
        out.push_back(static_cast<char>(id));
        be24(out, static_cast<uint32_t>(body.size() + 4));
        return out + body;
    }

    std::string codebook(bool v1, const std::vector<Entry>& entries)
    {
        std::string body;
        // Entries past the 256th are left out.
        for(size_t i = 0; i < entries.size() && i < 256; ++i)
            putEntry(body, entries[i]);
        return chunk(v1 ? 0x22 : 0x20, body);
    }

    std::string partialCodebook(bool v1, const std::vector<std::pair<uint8_t, Entry>>& updates)
    {
        // Sorted by entry number; a repeated number keeps its first update.
        std::map<uint8_t, Entry> byNumber(updates.begin(), updates.end());
        std::string body;
        const unsigned int last = byNumber.empty() ? 0 : byNumber.rbegin()->first;
        // Writes one flag word per run of 32 entry numbers, up to the run holding the highest
        // number, and follows each word with its flagged entries in ascending order. For example,
        // updates for 3 and 40 give words 0x10000000 and 0x00800000, a 20-byte body and size 24.
        // With no updates the body is empty.
        for(unsigned int group = 0; group <= last / 32 && !byNumber.empty(); ++group)
        {
            uint32_t flags = 0;
            for(unsigned int k = 0; k < 32; ++k)
                if(byNumber.count(static_cast<uint8_t>(group * 32 + k)))
                    flags |= 0x80000000u >> k;
            be32(body, flags);
            for(unsigned int k = 0; k < 32; ++k)
            {
                const auto found = byNumber.find(static_cast<uint8_t>(group * 32 + k));
                if(found != byNumber.end() && group * 32 + k <= 255)
                    putEntry(body, found->second);
            }
        }
        return chunk(v1 ? 0x23 : 0x21, body);
    }

    std::string vectorsV1(const std::vector<uint8_t>& indices)
    {
        return chunk(0x32, std::string(indices.begin(), indices.end()));
    }

    std::string vectors(const std::vector<Block>& blocks, bool inter)
    {
        // The flags of the next blocks precede their bytes; each flag word is
        // written where it starts, and filled as the blocks after it come.
        std::string body;
        BitWriter bits(body);
        for(const Block& block : blocks)
        {
            // Inter frames spend one bit on whether the block is coded and, if it is, a second bit
            // on V4 versus V1. Key frames spend only the second bit.
            if(inter)
                bits.bit(block.kind != Block::Skip);
            if(block.kind == Block::Skip)
                continue;
            bits.bit(block.kind == Block::V4);
            if(block.kind == Block::V4)
                body.append(reinterpret_cast<const char*>(block.index), 4);
            else
                body.push_back(static_cast<char>(block.index[0]));
        }
        bits.flush();
        return chunk(inter ? 0x31 : 0x30, body);
    }

    std::string strip(bool key, uint16_t y1, uint16_t x1, uint16_t y2, uint16_t x2,
                      const std::vector<std::string>& chunks)
    {
        std::string body;
        for(const std::string& c : chunks)
            body += c;
        std::string out;
        out.push_back(static_cast<char>(key ? 0x10 : 0x11));
        // 12 counts the id, the size and the four 16-bit coordinates.
        be24(out, static_cast<uint32_t>(body.size() + 12));
        be16(out, y1);
        be16(out, x1);
        be16(out, y2);
        be16(out, x2);
        return out + body;
    }

    std::string frame(uint8_t flags, uint16_t width, uint16_t height, const std::vector<std::string>& strips)
    {
        std::string body;
        for(const std::string& s : strips)
            body += s;
        std::string out;
        out.push_back(static_cast<char>(flags));
        // 10 counts the flags, size, width, height and strip count.
        be24(out, static_cast<uint32_t>(body.size() + 10));
        be16(out, width);
        be16(out, height);
        be16(out, static_cast<uint32_t>(strips.size()));
        return out + body;
    }

    // The strip height is rounded down to a multiple of 4, with a minimum of 4: 50 gives 48, and 2
    // gives 4.
    Encoder::Encoder(unsigned int width, unsigned int height, unsigned int stripHeight)
        : mWidth(width)
        , mHeight(height)
        , mStripHeight(std::max(4u, stripHeight / 4 * 4))
    {
    }

    std::string Encoder::encode(const std::vector<uint8_t>& rgb, bool key)
    {
        // A picture whose byte size differs from the kept one, as on a first call with a non-empty
        // picture, becomes a key frame, because changed() reads the kept picture at the same
        // offsets.
        key = key || mPrevious.size() != rgb.size();
        // Pixels beyond the picture repeat its last column and row.
        const auto pixel = [&](const std::vector<uint8_t>& picture, unsigned int x, unsigned int y) {
            // Clamping lets blocks on a partial right or bottom edge read copies of the edge
            // pixels.
            x = std::min(x, mWidth - 1);
            y = std::min(y, mHeight - 1);
            return &picture[(static_cast<size_t>(y) * mWidth + x) * 3];
        };
        const auto changed = [&](unsigned int bx, unsigned int by) {
            for(unsigned int y = by; y < by + 4; ++y)
                for(unsigned int x = bx; x < bx + 4; ++x)
                    if(!std::equal(pixel(rgb, x, y), pixel(rgb, x, y) + 3, pixel(mPrevious, x, y)))
                        return true;
            return false;
        };

        std::vector<std::string> strips;
        for(unsigned int top = 0; top < mHeight; top += mStripHeight)
        {
            // The last strip takes the rows that remain. For example, height 100 with 48-row
            // strips gives strips of 48, 48 and 4 rows.
            const unsigned int rows = std::min(mStripHeight, mHeight - top);
            std::vector<Block> blocks;
            std::vector<Entry> v1Items, v4Items;
            std::vector<size_t> itemOf;   // per coded block: its first item
            for(unsigned int by = top; by < top + rows; by += 4)
                for(unsigned int bx = 0; bx < mWidth; bx += 4)
                {
                    Block block;
                    if(!key && !changed(bx, by))
                    {
                        block.kind = Block::Skip;
                        blocks.push_back(block);
                        // This placeholder keeps itemOf aligned with blocks; Skip blocks never
                        // read it.
                        itemOf.push_back(0);
                        continue;
                    }
                    Entry cells[4];
                    for(unsigned int q = 0; q < 4; ++q)
                    {
                        // In quarter q, bit 0 picks the right half and bit 1 the bottom half,
                        // which gives the V4 order top-left, top-right, bottom-left, bottom-right;
                        // pixel k inside a quarter uses the same bits.
                        const unsigned int cx = bx + (q & 1) * 2, cy = by + (q >> 1) * 2;
                        uint8_t cell[4][3];
                        for(unsigned int k = 0; k < 4; ++k)
                            std::copy_n(pixel(rgb, cx + (k & 1), cy + (k >> 1)), 3, cell[k]);
                        cells[q] = entryFromRgb(cell);
                    }
                    // A block is flat when each quarter's luminances span at most 2 and each
                    // quarter's U and V lie within 2 of the first quarter's. One V1 entry then
                    // stands for the block, each of its luminances covering one quarter.
                    bool flat = true;
                    for(const Entry& c : cells)
                        flat = flat && *std::max_element(c.y, c.y + 4) - *std::min_element(c.y, c.y + 4) <= 2 &&
                               std::abs(c.u - cells[0].u) <= 2 && std::abs(c.v - cells[0].v) <= 2;
                    if(flat)
                    {
                        Entry e;
                        int u = 0, v = 0;
                        for(int q = 0; q < 4; ++q)
                        {
                            // Each V1 luminance is its quarter's rounded mean; the U and V below
                            // are averaged with truncation toward zero.
                            e.y[q] = static_cast<uint8_t>((cells[q].y[0] + cells[q].y[1] + cells[q].y[2] + cells[q].y[3] + 2) / 4);
                            u += cells[q].u;
                            v += cells[q].v;
                        }
                        e.u = static_cast<int8_t>(u / 4);
                        e.v = static_cast<int8_t>(v / 4);
                        block.kind = Block::V1;
                        itemOf.push_back(v1Items.size());
                        v1Items.push_back(e);
                    }
                    else
                    {
                        block.kind = Block::V4;
                        itemOf.push_back(v4Items.size());
                        // Four consecutive items, so item itemOf + q is quarter q.
                        v4Items.insert(v4Items.end(), cells, cells + 4);
                    }
                    blocks.push_back(block);
                }

            std::vector<uint8_t> v1Index, v4Index;
            // V1 and V4 entries get separate codebooks of at most 256 entries each.
            const std::vector<Entry> v1Book = quantize(v1Items, v1Index);
            const std::vector<Entry> v4Book = quantize(v4Items, v4Index);
            bool anyV4 = false;
            std::vector<uint8_t> onlyV1;
            for(size_t i = 0; i < blocks.size(); ++i)
            {
                if(blocks[i].kind == Block::V1)
                {
                    // Turns item positions into codebook numbers; onlyV1 collects the V1 numbers
                    // in block order for the 0x32 chunk.
                    blocks[i].index[0] = v1Index[itemOf[i]];
                    onlyV1.push_back(blocks[i].index[0]);
                }
                else if(blocks[i].kind == Block::V4)
                {
                    anyV4 = true;
                    for(int q = 0; q < 4; ++q)
                        blocks[i].index[q] = v4Index[itemOf[i] + q];
                }
            }
            std::vector<std::string> chunks;
            // Empty books are left out, so a strip whose blocks are all skipped carries only its
            // vector chunk.
            if(!v4Book.empty())
                chunks.push_back(codebook(false, v4Book));
            if(!v1Book.empty())
                chunks.push_back(codebook(true, v1Book));
            // A key strip without V4 blocks uses the flagless 0x32 chunk. Any other strip uses a
            // chunk with flags per block.
            chunks.push_back(key && !anyV4 ? vectorsV1(onlyV1) : vectors(blocks, !key));
            // The strip coordinates are relative: y1 is 0 and y2 is the strip's row count.
            strips.push_back(strip(key, 0, 0, static_cast<uint16_t>(rows), static_cast<uint16_t>(mWidth), chunks));
        }
        // The next call compares against this picture to find blocks it can skip.
        mPrevious = rgb;
        return frame(0, static_cast<uint16_t>(mWidth), static_cast<uint16_t>(mHeight), strips);
    }
}
