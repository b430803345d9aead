/*
 * Decodes ".tex" pictures and uploads them as engine textures. Each file is a 32-byte header, with
 * a little-endian width at byte 20, height at byte 24 and bits per pixel at byte 28, followed by
 * raw pixels. The stream form and the archive form each build a FileView and hand it to
 * load(FileView&). That method runs decode, then applyGamma, then createTexture with default
 * mipmaps. loadChroma runs decode, then chromaKey, then createTexture with unlimited mipmaps and
 * no gamma. The class keeps no member state.
 */
#include "formats/TEXLoader.h"

#include "state/FileView.h"
#include "state/GameLog.h"
#include "state/PFLoader.h"

#include <OgreLogManager.h>
#include <OgrePixelFormat.h>
#include <OgreTextureManager.h>

#include <cmath>
#include <cstring>

namespace
{
    // Assembles a little-endian 32-bit value, so the bytes 00 01 00 00 give 256. The caller must
    // have four readable bytes at p.
    uint32_t u32At(const uint8_t* p)
    {
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }

    // Only the value 16 selects R5G6B5. Any other value, 24 or 0 included, is read as 32-bit
    // A8R8G8B8.
    Ogre::PixelFormat formatOf(uint32_t bitsPerPixel)
    {
        return bitsPerPixel == 16 ? Ogre::PF_R5G6B5 : Ogre::PF_A8R8G8B8;
    }

    // Both sides must be 1 to MaxSize. This bounds the pixel allocation at 8192 x 8192 x 4 bytes
    // and keeps a zero size from reaching getMemorySize.
    bool sizeAllowed(uint32_t width, uint32_t height)
    {
        return width > 0 && height > 0 && width <= TEXLoader::MaxSize && height <= TEXLoader::MaxSize;
    }

    // The bits the engine packs a channel value into, for one channel of a format.
    uint32_t packedChannel(float value, int channel, Ogre::PixelFormat format, uint32_t shift, uint32_t mask)
    {
        Ogre::ColourValue colour(0.0f, 0.0f, 0.0f, 1.0f);
        colour[channel] = value;
        uint32_t packed = 0;
        // The channel's bits come from the engine's own float-to-bits conversion for the format,
        // not from a hand-written rounding.
        Ogre::PixelUtil::packColour(colour, format, &packed);
        return (packed >> shift) & mask;
    }
}

// Powers are taken in double and then narrowed to float. With gamma 2, entry 64 is (64 / 255) ^
// 0.5 ≈ 0.501, which brightens the mid-tones.
std::vector<float> TEXLoader::gammaTable(float gamma)
{
    std::vector<float> table(256);
    for(int i = 0; i < 256; ++i)
        table[i] = static_cast<float>(std::pow(i / 255.0, 1.0 / gamma));
    return table;
}

void TEXLoader::applyGamma(Ogre::Image& image, float gamma)
{
    if(gamma == 1.0f)
        return;
    // A NaN fails the test gamma > 0, and an infinite gamma fails isfinite.
    if(!(gamma > 0.0f) || !std::isfinite(gamma))
    {
        logCritical("TEXLoader::applyGamma",
                    "gamma " + std::to_string(gamma) + " is not a positive number; the picture keeps its colours");
        return;
    }
    // The table is built once. The pixels then go through one of three paths chosen by format: a
    // byte table for A8R8G8B8, pre-shifted field tables for R5G6B5, or per-pixel colours for
    // anything else.
    const std::vector<float> table = gammaTable(gamma);
    uint8_t* data = image.getData();
    // The count covers every depth slice of the image.
    const size_t pixels = size_t(image.getWidth()) * image.getHeight() * image.getDepth();

    if(image.getFormat() == Ogre::PF_A8R8G8B8)
    {
        // An 8-bit channel indexes the table with its own byte.
        uint8_t lut[256];
        // Red packs into bits 16 to 23 of A8R8G8B8. Because red, green and blue are all 8 bits
        // wide, this one table serves all three.
        for(int i = 0; i < 256; ++i)
            lut[i] = static_cast<uint8_t>(packedChannel(table[i], 0, Ogre::PF_A8R8G8B8, 16, 0xFF));
        for(size_t p = 0; p < pixels; ++p)
        {
            uint32_t v;
            // memcpy avoids unaligned access. The masks read the pixel as the format's packed
            // 32-bit word, so the top byte (alpha) is carried over unchanged.
            std::memcpy(&v, data + 4 * p, 4);
            v = (v & 0xFF000000u) | (uint32_t(lut[(v >> 16) & 0xFF]) << 16) |
                (uint32_t(lut[(v >> 8) & 0xFF]) << 8) | lut[v & 0xFF];
            std::memcpy(data + 4 * p, &v, 4);
        }
        return;
    }
    if(image.getFormat() == Ogre::PF_R5G6B5)
    {
        // A 5- or 6-bit channel indexes the table with its fraction of its range
        // times 255, truncated: red 1 of 31 takes entry 8.
        uint16_t red[32], green[64], blue[32];
        for(uint32_t c = 0; c < 32; ++c)
        {
            // Each entry is already shifted into its field, so a pixel needs just three lookups
            // ORed together. Red 31 takes entry 255, and green 1 of 63 takes entry 4.
            red[c] = static_cast<uint16_t>(packedChannel(table[c * 255 / 31], 0, Ogre::PF_R5G6B5, 11, 0x1F) << 11);
            blue[c] = static_cast<uint16_t>(packedChannel(table[c * 255 / 31], 2, Ogre::PF_R5G6B5, 0, 0x1F));
        }
        for(uint32_t c = 0; c < 64; ++c)
            green[c] = static_cast<uint16_t>(packedChannel(table[c * 255 / 63], 1, Ogre::PF_R5G6B5, 5, 0x3F) << 5);
        for(size_t p = 0; p < pixels; ++p)
        {
            uint16_t v;
            std::memcpy(&v, data + 2 * p, 2);
            // The value is 16 bits wide, so v >> 11 is always 0 to 31 and fits the red table.
            v = static_cast<uint16_t>(red[v >> 11] | green[(v >> 5) & 0x3F] | blue[v & 0x1F]);
            std::memcpy(data + 2 * p, &v, 2);
        }
        return;
    }
    // In the fallback path each channel is clamped to 0..1, scaled by 255 and truncated, so 1.0
    // takes entry 255. Alpha (channel 3) and any depth slice past the first are not touched.
    for(uint32_t y = 0; y < image.getHeight(); ++y)
        for(uint32_t x = 0; x < image.getWidth(); ++x)
        {
            Ogre::ColourValue c = image.getColourAt(x, y, 0);
            for(int channel = 0; channel < 3; ++channel)
                c[channel] = table[static_cast<int>(Ogre::Math::Clamp(c[channel], 0.0f, 1.0f) * 255.0f)];
            image.setColourAt(c, x, y, 0);
        }
}

void TEXLoader::chromaKey(Ogre::Image& image, const Ogre::ColourValue& key, float tolerance)
{
    for(uint32_t y = 0; y < image.getHeight(); ++y)
        for(uint32_t x = 0; x < image.getWidth(); ++x)
        {
            Ogre::ColourValue c = image.getColourAt(x, y, 0);
            // A pixel whose alpha is not exactly 1 is skipped and keeps its alpha.
            if(c.a != 1.0f)
                continue;
            // The comparisons are strict, so a tolerance of 0 keys nothing. With key (1, 0, 0) and
            // tolerance 0.1, the pixel (0.95, 0.05, 0) differs by 0.05, 0.05 and 0 and becomes
            // transparent.
            const bool keyed = tolerance > std::fabs(c.r - key.r) && tolerance > std::fabs(c.g - key.g) &&
                               tolerance > std::fabs(c.b - key.b);
            c.a = keyed ? 0.0f : 1.0f;
            image.setColourAt(c, x, y, 0);
        }
}

bool TEXLoader::decode(FileView& view, Ogre::Image& image) const
{
    uint8_t header[HeaderSize];
    // The header is read first. On every failure path the image is left untouched.
    if(!view.read(header, HeaderSize))
    {
        logCritical("TEXLoader::decode", view.getName() + " is shorter than a texture header");
        return false;
    }
    const uint32_t width = u32At(header + 20), height = u32At(header + 24);
    if(!sizeAllowed(width, height))
    {
        logCritical("TEXLoader::decode", view.getName() + ": a size of " + std::to_string(width) + " x " +
                                         std::to_string(height) + " is refused");
        return false;
    }
    const Ogre::PixelFormat format = formatOf(u32At(header + 28));
    // For 16-bit pixels, a 256 x 128 picture takes 65536 bytes.
    const size_t size = Ogre::PixelUtil::getMemorySize(width, height, 1, format);
    // The length is checked before allocating, so a truncated file never causes an allocation. Any
    // bytes after the pixels are ignored.
    if(view.remaining() < size)
    {
        logCritical("TEXLoader::decode", view.getName() + " ends before its " + std::to_string(width) + " x " +
                                         std::to_string(height) + " pixels");
        return false;
    }
    auto* pixels = OGRE_ALLOC_T(Ogre::uchar, size, Ogre::MEMCATEGORY_GENERAL);
    view.read(pixels, size);
    // With autoDelete set to true, the image takes ownership of the buffer and frees it.
    image.loadDynamicImage(pixels, width, height, 1, format, true, 1, 0);
    return true;
}

Ogre::TexturePtr TEXLoader::createTexture(const Ogre::Image& image, const std::string& name,
                                          const std::string& group, int mipmaps) const
{
    // The engine's gamma is 1.0 and hardware gamma is off, so the table is the only gamma applied.
    // PF_UNKNOWN keeps the image's own format.
    return Ogre::TextureManager::getSingleton().loadImage(name, group, image, Ogre::TEX_TYPE_2D, mipmaps, 1.0f,
                                                          false, Ogre::PF_UNKNOWN, false);
}

Ogre::TexturePtr TEXLoader::load(FileView& view, const std::string& name, const std::string& group,
                                 float gamma) const
{
    // An unopened view returns a null texture and logs nothing.
    if(!view.isOpen())
        return Ogre::TexturePtr();
    Ogre::Image image;
    if(!decode(view, image))
        return Ogre::TexturePtr();
    applyGamma(image, gamma);
    Ogre::TexturePtr texture = createTexture(image, name, group, Ogre::MIP_DEFAULT);
    Ogre::LogManager::getSingleton().logMessage("[TEXLoader::load]: [" + name + "]");
    return texture;
}

Ogre::TexturePtr TEXLoader::load(const Ogre::DataStreamPtr& stream, const std::string& name,
                                 const std::string& group, float gamma) const
{
    if(!stream || !stream->isReadable())
        return Ogre::TexturePtr();
    // Only what the header announces is taken from the stream, and no more
    // than the largest texture allowed.
    std::string bytes(HeaderSize, '\0');
    // A stream shorter than 32 bytes shrinks the buffer. decode then logs the short header.
    bytes.resize(stream->read(&bytes[0], HeaderSize));
    if(bytes.size() == HeaderSize)
    {
        const auto* header = reinterpret_cast<const uint8_t*>(bytes.data());
        const uint32_t width = u32At(header + 20), height = u32At(header + 24);
        // For a refused size only the header is kept, and decode logs the refusal.
        if(sizeAllowed(width, height))
        {
            const size_t size = Ogre::PixelUtil::getMemorySize(width, height, 1, formatOf(u32At(header + 28)));
            bytes.resize(HeaderSize + size);
            // A stream that runs short truncates the buffer, and decode reports that the pixels
            // end early.
            bytes.resize(HeaderSize + stream->read(&bytes[HeaderSize], size));
        }
    }
    FileView view(std::move(bytes), stream->getName().empty() ? name : stream->getName());
    return load(view, name, group, gamma);
}

Ogre::TexturePtr TEXLoader::load(const PFLoader& pf, const std::string& folder, const std::string& file,
                                 const std::string& name, const std::string& group, float gamma) const
{
    FileView view(pf, folder, file);
    return load(view, name, group, gamma);
}

// Unlike load, this path applies no gamma and builds a full mipmap chain.
Ogre::TexturePtr TEXLoader::loadChroma(const PFLoader& pf, const std::string& folder, const std::string& file,
                                       const std::string& name, const std::string& group,
                                       const Ogre::ColourValue& key, float tolerance, bool, unsigned int) const
{
    FileView view(pf, folder, file);
    if(!view.isOpen())
        return Ogre::TexturePtr();
    Ogre::Image image;
    if(!decode(view, image))
        return Ogre::TexturePtr();
    chromaKey(image, key, tolerance);
    Ogre::TexturePtr texture = createTexture(image, name, group, Ogre::MIP_UNLIMITED);
    Ogre::LogManager::getSingleton().logMessage("[TEXLoader::loadChroma]: [" + name + "]");
    return texture;
}
