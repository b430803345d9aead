/*
 * Turns BMP and TGA bytes into an Ogre image in three steps. First, header fields are read with
 * littleEndian and tested against each format's allowed values and, through fits, against the byte
 * count. Second, a Canvas of the chosen pixel format is filled pixel by pixel. Third, moveTo hands
 * a copy to the image. Every read of table or pixel bytes is preceded by a fits check, made either
 * per run or once for the whole pixel area. Each picture passes sizeAllowed before its Canvas is
 * made, so no Canvas exceeds 8192 x 8192 pixels.
 */
#include "formats/PictureDecoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
    struct Bgra
    {
        // Alpha starts at 255, so any colour whose alpha no field sets is opaque. A default Bgra
        // is opaque black, the colour given to palette indices past the table's end.
        uint8_t b = 0, g = 0, r = 0, a = 255;
    };

    bool fits(const std::string& bytes, uint64_t at, uint64_t count)
    {
        // Tests `at` against the size first so that size - at cannot wrap, and never forms at +
        // count, so a huge count taken from a header cannot overflow into a false yes.
        return at <= bytes.size() && count <= bytes.size() - at;
    }

    // The decoded picture, top row first, before it becomes an engine image.
    class Canvas
    {
    public:
        // The buffer holds width x height pixels of the format's byte size; both decoders call
        // sizeAllowed before making a Canvas.
        Canvas(uint32_t width, uint32_t height, Ogre::PixelFormat format)
            : mWidth(width), mHeight(height), mFormat(format), mPixelSize(Ogre::PixelUtil::getNumElemBytes(format)),
              mPixels(static_cast<size_t>(width) * height * mPixelSize)
        {
        }

        uint32_t width() const { return mWidth; }
        uint32_t height() const { return mHeight; }

        // Writes one pixel without a bounds check, so callers keep x below width and y below
        // height. A one-byte format keeps only red, which for grey pictures equals green and blue;
        // three bytes keep B, G, R, and four add alpha.
        void set(uint32_t x, uint32_t y, const Bgra& c)
        {
            uint8_t* p = &mPixels[(static_cast<size_t>(y) * mWidth + x) * mPixelSize];
            if(mPixelSize == 1)
            {
                p[0] = c.r;
                return;
            }
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
            if(mPixelSize == 4)
                p[3] = c.a;
        }

        void moveTo(Ogre::Image& image) const
        {
            // The pixels are copied into a buffer from the engine's allocator; autoDelete true
            // makes the image free it, while the canvas keeps its own vector.
            auto* buffer = OGRE_ALLOC_T(Ogre::uchar, mPixels.size(), Ogre::MEMCATEGORY_GENERAL);
            std::memcpy(buffer, mPixels.data(), mPixels.size());
            image.loadDynamicImage(buffer, mWidth, mHeight, 1, mFormat, true, 1, 0);
        }

    private:
        uint32_t mWidth, mHeight;
        Ogre::PixelFormat mFormat;
        size_t mPixelSize;
        std::vector<uint8_t> mPixels;
    };

    bool sizeAllowed(int64_t width, int64_t height, std::string& error)
    {
        // Refuses zero, negative (BMP sides can be signed) and over-MaxSize sides, which also
        // keeps width x height x 4 bytes far from overflow.
        if(width > 0 && height > 0 && width <= PictureDecoder::MaxSize && height <= PictureDecoder::MaxSize)
            return true;
        error = "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " is refused";
        return false;
    }

    // Scales a field of `bits` bits (at most 8 are kept) to 0..255.
    uint8_t expand(uint32_t value, int bits)
    {
        if(bits <= 0)
            return 0;
        if(bits > 8)
        {
            value >>= bits - 8;
            bits = 8;
        }
        // Rounds the field to the nearest step of 0..255: a 5-bit 16 gives (16 * 255 + 15) / 31 =
        // 132, and 31 gives 255. Wider fields drop their low bits first, so the shift never goes
        // past 8.
        const uint32_t max = (1u << bits) - 1;
        return static_cast<uint8_t>((value * 255 + max / 2) / max);
    }

    struct Mask
    {
        uint32_t mask = 0;
        int shift = 0;
        int bits = 0;

        // shift counts the mask's trailing zero bits and bits the run of ones above them, so
        // 0x03E0 gives shift 5 and bits 5; a zero mask makes of() return 0.
        explicit Mask(uint32_t m = 0) : mask(m)
        {
            if(!m)
                return;
            while(!(m & 1))
            {
                m >>= 1;
                ++shift;
            }
            while(m & 1)
            {
                m >>= 1;
                ++bits;
            }
        }
        uint8_t of(uint32_t pixel) const { return mask ? expand((pixel & mask) >> shift, bits) : 0; }
    };

    // 15- and 16-bit colours of both formats: x1r5g5b5, the top bit alpha when used.
    Bgra from555(uint32_t v, bool alphaBit)
    {
        Bgra c;
        c.b = expand(v & 0x1F, 5);
        c.g = expand((v >> 5) & 0x1F, 5);
        c.r = expand((v >> 10) & 0x1F, 5);
        // With alphaBit, a clear top bit makes the pixel transparent, so 0x7FFF becomes white with
        // alpha 0.
        c.a = alphaBit && !(v & 0x8000) ? 0 : 255;
        return c;
    }

    // The engine's codec turns a palette that is a plain grey ramp into a grey
    // picture and any other into 24-bit colour; so do we.
    bool isGreyRamp(const std::vector<Bgra>& palette)
    {
        const size_t n = palette.size();
        // Two entries count only as black and white, in either order.
        if(n == 2)
            return palette[0].r == palette[0].g && palette[0].r == palette[0].b && palette[1].r == palette[1].g &&
                   palette[1].r == palette[1].b &&
                   ((palette[0].r == 0 && palette[1].r == 255) || (palette[0].r == 255 && palette[1].r == 0));
        for(size_t i = 0; i < n; ++i)
        {
            const Bgra& c = palette[i];
            // Otherwise each entry i must be grey at level i or n - 1 - i. A 16-entry table must
            // therefore run 0 to 15 or 15 to 0, not spread over 0..255. An empty table is not a
            // ramp.
            if(c.r != c.g || c.r != c.b || (c.r != i && c.r != n - 1 - i))
                return false;
        }
        return n > 0;
    }

    // Run-length encoded bitmap rows (RLE8, or RLE4 with two pixels a byte),
    // bottom row first. Every run and jump must stay inside the picture.
    bool decodeBmpRle(const std::string& bytes, size_t at, bool four, const std::vector<Bgra>& palette,
                      Canvas& canvas, std::string& error)
    {
        const uint32_t width = canvas.width(), height = canvas.height();
        uint32_t x = 0, row = 0;
        // put refuses a pixel outside the picture before writing, which keeps Canvas::set in
        // range; rows count from the bottom, hence height - 1 - row.
        const auto put = [&](uint32_t index) {
            if(x >= width || row >= height)
                return false;
            canvas.set(x++, height - 1 - row, index < palette.size() ? palette[index] : Bgra());
            return true;
        };
        const auto nibble = [&](uint8_t byte, uint32_t i) -> uint32_t {
            // In RLE4 the even pixels of a run take the byte's high nibble and the odd ones its
            // low nibble.
            return four ? (i % 2 ? byte & 0x0F : byte >> 4) : byte;
        };
        // Each pass consumes at least two bytes, so the loop ends at the end mark, at an error, or
        // when the data runs out.
        for(;;)
        {
            if(!fits(bytes, at, 2))
            {
                error = "run-length data ends before its end mark";
                return false;
            }
            const uint8_t count = static_cast<uint8_t>(bytes[at]), value = static_cast<uint8_t>(bytes[at + 1]);
            at += 2;
            // An encoded run: count pixels of the one value byte, whose two nibbles alternate in
            // RLE4.
            if(count > 0)
            {
                for(uint32_t i = 0; i < count; ++i)
                    if(!put(nibble(value, i)))
                    {
                        error = "a run leaves the picture";
                        return false;
                    }
                continue;
            }
            if(value == 0)   // end of row
            {
                // A new row may equal height; nothing is written there unless more pixels follow,
                // and those fail in put.
                x = 0;
                ++row;
            }
            else if(value == 1)   // end of picture
                return true;
            else if(value == 2)   // jump right and up
            {
                if(!fits(bytes, at, 2))
                {
                    error = "run-length data ends before its end mark";
                    return false;
                }
                x += static_cast<uint8_t>(bytes[at]);
                row += static_cast<uint8_t>(bytes[at + 1]);
                at += 2;
                // A jump may land exactly on the right or top edge; only a pixel later written
                // there fails.
                if(x > width || row > height)
                {
                    error = "a jump leaves the picture";
                    return false;
                }
            }
            else   // `value` pixels given one by one, padded to two bytes
            {
                // Absolute mode. RLE4 packs two pixels into a byte, so 5 pixels take 3 bytes, and
                // padding to an even count makes the reader advance 4.
                const size_t dataBytes = four ? (value + 1u) / 2 : value;
                if(!fits(bytes, at, dataBytes))
                {
                    error = "run-length data ends before its end mark";
                    return false;
                }
                for(uint32_t i = 0; i < value; ++i)
                    if(!put(nibble(static_cast<uint8_t>(bytes[at + (four ? i / 2 : i)]), i)))
                    {
                        error = "a run leaves the picture";
                        return false;
                    }
                at += dataBytes + (dataBytes & 1);
            }
        }
    }
}

uint32_t PictureDecoder::littleEndian(const std::string& bytes, size_t at, int count)
{
    uint32_t v = 0;
    // Bytes are folded from the last to the first, so 36 00 00 00 gives 54.
    for(int i = count - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

bool PictureDecoder::decodeBmp(const std::string& bytes, Ogre::Image& image, std::string& error)
{
    // 18 bytes cover the 14-byte file header and the info header's size field.
    if(bytes.size() < 18 || bytes.compare(0, 2, "BM") != 0)
    {
        error = "no bitmap header";
        return false;
    }
    const uint32_t offBits = littleEndian(bytes, 10, 4);
    const uint32_t infoSize = littleEndian(bytes, 14, 4);
    // Only the 12-byte core header or info headers of 40 to 124 bytes are accepted.
    if(infoSize != 12 && (infoSize < 40 || infoSize > 124))
    {
        error = "an info header of " + std::to_string(infoSize) + " bytes";
        return false;
    }
    // Once the whole info header fits, every fixed field read below lies inside the bytes.
    if(!fits(bytes, 14, infoSize))
    {
        error = "the info header is cut short";
        return false;
    }
    const bool core = infoSize == 12;
    int64_t width, height;
    uint32_t planes, bpp, compression = 0, coloursUsed = 0;
    bool topDown = false;
    if(core)
    {
        width = littleEndian(bytes, 18, 2);
        height = littleEndian(bytes, 20, 2);
        planes = littleEndian(bytes, 22, 2);
        bpp = littleEndian(bytes, 24, 2);
    }
    else
    {
        // Longer headers store signed sides. A negative height means rows run top-down, and a
        // negative width is left for sizeAllowed to refuse.
        width = static_cast<int32_t>(littleEndian(bytes, 18, 4));
        height = static_cast<int32_t>(littleEndian(bytes, 22, 4));
        planes = littleEndian(bytes, 26, 2);
        bpp = littleEndian(bytes, 28, 2);
        compression = littleEndian(bytes, 30, 4);
        coloursUsed = littleEndian(bytes, 46, 4);
        if(height < 0)
        {
            topDown = true;
            height = -height;
        }
    }
    if(!sizeAllowed(width, height, error))
        return false;
    const bool bppKnown = bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
    // Run-length data is allowed only at its own depth (RLE8 at 8 bits, RLE4 at 4) and only
    // bottom-up; bit fields are allowed only at 16 or 32 bits.
    const bool compressionFits = compression == 0 || (compression == 1 && bpp == 8 && !topDown) ||
                                 (compression == 2 && bpp == 4 && !topDown) ||
                                 (compression == 3 && (bpp == 16 || bpp == 32));
    if(planes != 1 || !bppKnown || !compressionFits)
    {
        error = std::to_string(planes) + " planes of " + std::to_string(bpp) + " bits with compression " +
                std::to_string(compression);
        return false;
    }

    size_t tablesAt = 14 + infoSize;
    // Without bit fields, 16-bit pixels are x1r5g5b5 and 32-bit ones hold B, G, R and a stored
    // alpha byte.
    Mask red(0x7C00), green(0x03E0), blue(0x001F), alpha;
    bool storedAlpha = false;   // 32-bit: the fourth byte as written
    if(bpp == 32)
    {
        red = Mask(0x00FF0000);
        green = Mask(0x0000FF00);
        blue = Mask(0x000000FF);
        storedAlpha = true;
    }
    if(compression == 3)
    {
        // The masks follow a 40-byte header and belong to a header of 52 bytes or
        // more; an odd size between the two holds part of them, the rest follows.
        constexpr size_t masksAt = 54, masksSize = 12;
        if(!fits(bytes, masksAt, masksSize))
        {
            error = "the colour masks are cut short";
            return false;
        }
        // The colour table can only start after the masks.
        tablesAt = std::max(tablesAt, masksAt + masksSize);
        red = Mask(littleEndian(bytes, masksAt, 4));
        green = Mask(littleEndian(bytes, masksAt + 4, 4));
        blue = Mask(littleEndian(bytes, masksAt + 8, 4));
        // An alpha mask is read only from a header long enough to hold it.
        alpha = Mask(infoSize >= 56 ? littleEndian(bytes, 66, 4) : 0);
        // With bit fields, the fourth byte counts as alpha only through an alpha mask.
        storedAlpha = false;
    }

    std::vector<Bgra> palette;
    if(bpp <= 8)
    {
        const uint32_t entrySize = core ? 3 : 4;
        // A count of 0 means the full 2^bpp entries, so an 8-bit picture then needs 256 entries of
        // 4 bytes, 1024 bytes, after the headers. Tables larger than the depth can index are
        // refused.
        const uint32_t count = coloursUsed ? coloursUsed : 1u << bpp;
        if(count > (1u << bpp) || !fits(bytes, tablesAt, static_cast<uint64_t>(count) * entrySize))
        {
            error = "a colour table of " + std::to_string(count) + " entries does not fit";
            return false;
        }
        palette.resize(count);
        for(uint32_t i = 0; i < count; ++i)
        {
            // Core entries are B, G, R; longer entries add a fourth byte that is skipped, so
            // palette alpha stays 255.
            const size_t at = tablesAt + i * entrySize;
            palette[i].b = static_cast<uint8_t>(bytes[at]);
            palette[i].g = static_cast<uint8_t>(bytes[at + 1]);
            palette[i].r = static_cast<uint8_t>(bytes[at + 2]);
        }
    }
    // The pixel offset must lie past the headers and before the file's end; the length of the
    // pixel area is tested later, per mode.
    if(offBits < 14 + infoSize || offBits >= bytes.size())
    {
        error = "pixels at offset " + std::to_string(offBits) + " outside the file";
        return false;
    }

    // Palette pictures become grey only for a grey ramp, and 32-bit pictures keep alpha when a
    // stored byte or a mask supplies it. All others become 24-bit colour.
    const Ogre::PixelFormat format = bpp <= 8 ? (isGreyRamp(palette) ? Ogre::PF_L8 : Ogre::PF_BYTE_BGR)
                                     : (bpp == 32 && (storedAlpha || alpha.mask)) ? Ogre::PF_BYTE_BGRA
                                                                                 : Ogre::PF_BYTE_BGR;
    if(compression == 1 || compression == 2)
    {
        Canvas canvas(static_cast<uint32_t>(width), static_cast<uint32_t>(height), format);
        // Run-length data has no fixed size, so decodeBmpRle checks each read itself.
        if(!decodeBmpRle(bytes, offBits, compression == 2, palette, canvas, error))
            return false;
        canvas.moveTo(image);
        return true;
    }

    // Rows are padded to whole 4-byte words: 3 pixels of 24 bits give (72 + 31) / 32 * 4 = 12
    // bytes.
    const uint64_t stride = (static_cast<uint64_t>(width) * bpp + 31) / 32 * 4;
    // One check for the whole pixel area lets the loops below read without further tests. stride
    // is at most 32768 bytes, so the product cannot overflow 64 bits.
    if(!fits(bytes, offBits, stride * static_cast<uint64_t>(height)))
    {
        error = "the pixels are cut short";
        return false;
    }
    Canvas canvas(static_cast<uint32_t>(width), static_cast<uint32_t>(height), format);
    for(uint32_t row = 0; row < height; ++row)
    {
        const size_t rowAt = offBits + row * stride;
        // Bottom-up files store the last canvas row first.
        const uint32_t y = topDown ? row : static_cast<uint32_t>(height) - 1 - row;
        for(uint32_t x = 0; x < width; ++x)
        {
            Bgra c;
            if(bpp <= 8)
            {
                const uint8_t byte = static_cast<uint8_t>(bytes[rowAt + x * bpp / 8]);
                // Pixels fill each byte from its high bits: at 4 bits, pixel 1 has shift 8 - 4 - 4
                // = 0, the low nibble; at 1 bit, pixel 0 has shift 7.
                const uint32_t shift = 8 - bpp - (x * bpp) % 8;
                const uint32_t index = (byte >> shift) & ((1u << bpp) - 1);
                // Indices past a short table stay opaque black.
                if(index < palette.size())
                    c = palette[index];
            }
            else if(bpp == 24)
            {
                const size_t at = rowAt + x * 3;
                c.b = static_cast<uint8_t>(bytes[at]);
                c.g = static_cast<uint8_t>(bytes[at + 1]);
                c.r = static_cast<uint8_t>(bytes[at + 2]);
            }
            else
            {
                // 16- and 32-bit pixels are read as 2 or 4 little-endian bytes and split by the
                // masks.
                const uint32_t v = littleEndian(bytes, rowAt + x * bpp / 8, bpp / 8);
                c.r = red.of(v);
                c.g = green.of(v);
                c.b = blue.of(v);
                c.a = storedAlpha ? static_cast<uint8_t>(v >> 24) : alpha.mask ? alpha.of(v) : 255;
            }
            canvas.set(x, y, c);
        }
    }
    canvas.moveTo(image);
    return true;
}

bool PictureDecoder::decodeTga(const std::string& bytes, Ogre::Image& image, std::string& error)
{
    // 18 bytes is the fixed header; the ID, colour map and pixels follow it.
    if(bytes.size() < 18)
    {
        error = "the header is cut short";
        return false;
    }
    const uint32_t idLength = static_cast<uint8_t>(bytes[0]);
    const uint32_t mapType = static_cast<uint8_t>(bytes[1]);
    const uint32_t type = static_cast<uint8_t>(bytes[2]);
    const uint32_t mapFirst = littleEndian(bytes, 3, 2), mapLength = littleEndian(bytes, 5, 2), mapDepth = static_cast<uint8_t>(bytes[7]);
    const uint32_t width = littleEndian(bytes, 12, 2), height = littleEndian(bytes, 14, 2);
    const uint32_t depth = static_cast<uint8_t>(bytes[16]), descriptor = static_cast<uint8_t>(bytes[17]);

    const uint32_t kind = type & ~8u;   // 1 colour-mapped, 2 true colour, 3 grey; +8 run-length encoded
    // Only the plain and run-length forms of the three kinds are accepted, with colour map type 0
    // or 1.
    if((type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11) || mapType > 1)
    {
        error = "image type " + std::to_string(type) + " with colour map type " + std::to_string(mapType);
        return false;
    }
    if(!sizeAllowed(width, height, error))
        return false;
    const bool mapped = kind == 1;
    // Colour-mapped and grey pixels must be 8 bits; true colour may be 15, 16, 24 or 32.
    const bool depthFits = mapped ? depth == 8 : kind == 3 ? depth == 8 : (depth == 15 || depth == 16 || depth == 24 || depth == 32);
    // A colour-mapped picture needs a map with at least one entry. Any map present must have a
    // known entry depth, even one that a true-colour picture ignores.
    const bool mapFits = mapType == 0 ? !mapped
                                      : (mapDepth == 15 || mapDepth == 16 || mapDepth == 24 || mapDepth == 32) &&
                                            (!mapped || mapLength > 0);
    if(!depthFits || !mapFits)
    {
        error = std::to_string(depth) + " bits a pixel, colour map of " + std::to_string(mapLength) + " entries of " +
                std::to_string(mapDepth) + " bits, for image type " + std::to_string(type);
        return false;
    }

    const auto colourAt = [&](size_t at, uint32_t bits) {
        Bgra c;
        if(bits <= 16)
            return from555(littleEndian(bytes, at, 2), bits == 16 && (descriptor & 0x0F) != 0);
        c.b = static_cast<uint8_t>(bytes[at]);
        c.g = static_cast<uint8_t>(bytes[at + 1]);
        c.r = static_cast<uint8_t>(bytes[at + 2]);
        if(bits == 32)
            c.a = static_cast<uint8_t>(bytes[at + 3]);
        return c;
    };

    // The image ID is skipped. The map must fit whether or not the picture uses it, and only a
    // colour-mapped picture reads its entries.
    size_t at = 18 + idLength;
    // Entries of 15 bits take two bytes, like 16.
    const uint32_t mapEntrySize = (mapDepth + 7) / 8;
    if(!fits(bytes, at, mapType ? static_cast<uint64_t>(mapLength) * mapEntrySize : 0))
    {
        error = "the colour map is cut short";
        return false;
    }
    std::vector<Bgra> palette;
    if(mapped)
        for(uint32_t i = 0; i < mapLength; ++i)
            palette.push_back(colourAt(at + i * mapEntrySize, mapDepth));
    if(mapType)
        at += mapLength * mapEntrySize;

    // Alpha is kept for 32-bit map entries or pixels and for 16-bit true colour with alpha bits;
    // grey stays one byte a pixel.
    Ogre::PixelFormat format = Ogre::PF_BYTE_BGR;
    if(kind == 3)
        format = Ogre::PF_L8;
    else if((mapped ? mapDepth : depth) == 32 || (!mapped && depth == 16 && (descriptor & 0x0F) != 0))
        format = Ogre::PF_BYTE_BGRA;
    const uint32_t pixelSize = (depth + 7) / 8;
    const uint64_t total = static_cast<uint64_t>(width) * height;
    // Before anything is allocated: the pixels, or at least enough packets (one
    // byte and one pixel for up to 128 pixels) to cover the picture.
    const uint64_t least = type < 9 ? total * pixelSize : (total + 127) / 128 * (1 + pixelSize);
    // For 300 run-length pixels of 24 bits, at least (300 + 127) / 128 = 3 packets of 4 bytes, 12
    // bytes, must follow, so a tiny file cannot claim a huge canvas.
    if(!fits(bytes, at, least))
    {
        error = type < 9 ? "the pixels are cut short" : "the runs end before the picture does";
        return false;
    }
    Canvas canvas(width, height, format);
    // Descriptor bit 0x20 marks rows stored top first and bit 0x10 marks columns stored right to
    // left.
    const bool topDown = (descriptor & 0x20) != 0, mirrored = (descriptor & 0x10) != 0;
    // p counts pixels in file order. put turns it into a canvas column and row, flipping each axis
    // as the descriptor asks, so every write stays inside the canvas.
    const auto put = [&](uint64_t p, size_t from) {
        Bgra c;
        if(mapped)
        {
            const uint32_t index = static_cast<uint8_t>(bytes[from]);
            // Indices count from the map's first entry index; an index below it or past the table
            // ends decoding.
            if(index < mapFirst || index - mapFirst >= palette.size())
                return false;
            c = palette[index - mapFirst];
        }
        else if(kind == 3)
            c.r = c.g = c.b = static_cast<uint8_t>(bytes[from]);
        else
            c = colourAt(from, depth);
        const uint32_t row = static_cast<uint32_t>(p / width), column = static_cast<uint32_t>(p % width);
        canvas.set(mirrored ? width - 1 - column : column, topDown ? row : height - 1 - row, c);
        return true;
    };

    // Only colour-mapped pixels can fail here, since the byte area was checked above.
    if(type < 9)
    {
        for(uint64_t p = 0; p < total; ++p)
            if(!put(p, at + p * pixelSize))
            {
                error = "a colour index outside the colour map";
                return false;
            }
    }
    else
    {
        for(uint64_t p = 0; p < total;)
        {
            if(!fits(bytes, at, 1))
            {
                error = "the runs end before the picture does";
                return false;
            }
            const uint8_t head = static_cast<uint8_t>(bytes[at++]);
            // The packet head's low 7 bits hold the count less one, so a packet covers 1 to 128
            // pixels. Its top bit marks one repeated pixel value; otherwise count values follow.
            const uint32_t count = (head & 0x7F) + 1u;
            const bool repeated = (head & 0x80) != 0;
            // Packets may cross rows but not the picture's end, and their bytes must be present
            // before any is read.
            if(p + count > total || !fits(bytes, at, static_cast<uint64_t>(repeated ? 1 : count) * pixelSize))
            {
                error = p + count > total ? "a run goes past the picture's end" : "the runs end before the picture does";
                return false;
            }
            for(uint32_t i = 0; i < count; ++i, ++p)
                if(!put(p, repeated ? at : at + i * pixelSize))
                {
                    error = "a colour index outside the colour map";
                    return false;
                }
            at += (repeated ? 1 : count) * pixelSize;
        }
    }
    canvas.moveTo(image);
    return true;
}
