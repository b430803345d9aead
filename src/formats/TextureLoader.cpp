/*
 * Turns pictures stored in the game's archive into textures. loadPicture checks the size declared
 * in bmp, tga and png headers before any decoding. Bitmaps and Targa files are decoded by
 * PictureDecoder, and every other type goes through the engine codec and has its size checked
 * afterwards. load then resizes to powers of 2 when the render system needs it, applies gamma and
 * uploads the texture. loadChroma converts to A8R8G8B8 with transparency and can resize to a
 * square, and generate fills a texture with one colour. No member state is kept.
 */
#include "formats/TextureLoader.h"

#include "formats/PictureDecoder.h"
#include "state/FileView.h"
#include "state/GameLog.h"
#include "state/GeometryHelpers.h"
#include "state/PFLoader.h"

#include <OgreLogManager.h>
#include <OgreRenderSystem.h>
#include <OgreRenderSystemCapabilities.h>
#include <OgreRoot.h>
#include <OgreTextureManager.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
    // Reads a big-endian value, the byte order PNG uses for its header fields.
    uint32_t be32(const std::string& b, size_t at)
    {
        uint32_t v = 0;
        for(int i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<unsigned char>(b[at + i]);
        return v;
    }

    enum class Header
    {
        Other,        // a type the codec alone judges
        Incomplete,   // too short, or without the signature of its type
        Sized         // width and height as declared
    };

    // The size a picture's header declares, for the types the older game ships,
    // so that a hostile header is refused before the codec allocates for it. A
    // header cut short is refused too: the codec would fill the missing fields
    // with whatever its buffers held and allocate for that.
    // type: in lower case.
    Header declaredSize(const std::string& bytes, const std::string& type, uint64_t& width, uint64_t& height)
    {
        if(type == "bmp")
        {
            // The file header, then an info header of at least its 12-byte core
            // form; any longer form is read as its 40-byte version at least.
            if(bytes.size() < 26 || bytes.compare(0, 2, "BM") != 0)
                return Header::Incomplete;
            // An info header of size 12 is the core form, which stores 16-bit width and height at
            // offsets 18 and 20.
            if(PictureDecoder::littleEndian(bytes, 14, 4) == 12)
            {
                width = PictureDecoder::littleEndian(bytes, 18, 2);
                height = PictureDecoder::littleEndian(bytes, 20, 2);
                return Header::Sized;
            }
            if(bytes.size() < 54)
                return Header::Incomplete;
            // The value is cast to int32 before taking its magnitude, so a top-down height of -600
            // counts as 600.
            width = static_cast<uint64_t>(std::llabs(static_cast<int32_t>(PictureDecoder::littleEndian(bytes, 18, 4))));
            height = static_cast<uint64_t>(std::llabs(static_cast<int32_t>(PictureDecoder::littleEndian(bytes, 22, 4))));
            return Header::Sized;
        }
        if(type == "tga")
        {
            if(bytes.size() < 18)
                return Header::Incomplete;
            // TGA stores a 16-bit width at byte 12 and height at byte 14, so neither can exceed
            // 65535.
            width = PictureDecoder::littleEndian(bytes, 12, 2);
            height = PictureDecoder::littleEndian(bytes, 14, 2);
            return Header::Sized;
        }
        if(type == "png")
        {
            // Bytes 1 to 3 spell the signature. The IHDR width and height follow at bytes 16 and
            // 20.
            if(bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
                return Header::Incomplete;
            width = be32(bytes, 16);
            height = be32(bytes, 20);
            return Header::Sized;
        }
        return Header::Other;
    }

    // Working in 64 bits keeps a 32-bit value near 4294967295 from wrapping before the comparison.
    bool sizeAllowed(uint64_t width, uint64_t height)
    {
        return width > 0 && height > 0 && width <= TextureLoader::MaxSize && height <= TextureLoader::MaxSize;
    }
}

bool TextureLoader::loadPicture(const FileView& view, const std::string& type, Ogre::Image& image) const
{
    // Matching uses the lower-case type, while log messages and the codec receive the type as
    // given.
    std::string lower = type;
    Ogre::StringUtil::toLowerCase(lower);
    uint64_t width = 0, height = 0;
    const Header header = declaredSize(view.bytes(), lower, width, height);
    if(header == Header::Incomplete)
    {
        logCritical("TextureLoader::loadPicture", view.getName() + " is not a whole " + type + " picture (" +
                                                      std::to_string(view.size()) + " bytes)");
        return false;
    }
    // An Other header skips this check and relies on the size check made after the codec decodes.
    if(header == Header::Sized && !sizeAllowed(width, height))
    {
        logCritical("TextureLoader::loadPicture", view.getName() + ": a picture of " + std::to_string(width) + " x " +
                                                      std::to_string(height) + " is refused");
        return false;
    }
    // Bitmaps and Targa files, what the older game ships, never reach the codec:
    // its loaders trust their headers. Ours checks every field against the bytes.
    if(lower == "bmp" || lower == "tga")
    {
        std::string error;
        Ogre::Image picture;
        const bool decoded = lower == "bmp" ? PictureDecoder::decodeBmp(view.bytes(), picture, error)
                                            : PictureDecoder::decodeTga(view.bytes(), picture, error);
        if(!decoded)
        {
            logCritical("TextureLoader::loadPicture",
                        view.getName() + " could not be decoded as " + type + ": " + error);
            return false;
        }
        // The output is assigned only on success, so on every failure the caller's image is
        // unchanged.
        image = picture;
        return true;
    }
    try
    {
        // The codec reads the bytes in place; the stream does not own them.
        Ogre::DataStreamPtr stream = std::make_shared<Ogre::MemoryDataStream>(
            view.getName(), const_cast<char*>(view.bytes().data()), view.size(), false, true);
        Ogre::Image picture;
        picture.load(stream, type);
        // This catches oversized pictures of types with no header check, and refuses volume
        // pictures (depth other than 1).
        if(!sizeAllowed(picture.getWidth(), picture.getHeight()) || picture.getDepth() != 1)
        {
            logCritical("TextureLoader::loadPicture", view.getName() + ": a picture of " +
                                                          std::to_string(picture.getWidth()) + " x " +
                                                          std::to_string(picture.getHeight()) + " is refused");
            return false;
        }
        image = picture;
        return true;
    }
    catch(const Ogre::Exception& e)
    {
        logCritical("TextureLoader::loadPicture",
                    view.getName() + " could not be decoded as " + type + ": " + e.getDescription());
        return false;
    }
}

bool TextureLoader::loadPicture(const PFLoader& pf, const std::string& folder, const std::string& file,
                                Ogre::Image& image) const
{
    // The type is the text after the last dot, so "a.b.TGA" gives "TGA". A name with no dot
    // returns false without logging.
    const size_t dot = file.find_last_of('.');
    if(dot == std::string::npos)
        return false;
    FileView view(pf, folder, file);
    if(!view.isOpen())
        return false;
    return loadPicture(view, file.substr(dot + 1), image);
}

bool TextureLoader::nonPowerOf2Supported()
{
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    // Each lookup is guarded, because Root or its render system may not exist yet.
    const Ogre::RenderSystem* renderSystem = root ? root->getRenderSystem() : nullptr;
    const Ogre::RenderSystemCapabilities* caps = renderSystem ? renderSystem->getCapabilities() : nullptr;
    // Without a render system no texture is made: nothing to adapt to.
    return !caps || caps->hasCapability(Ogre::RSC_NON_POWER_OF_2_TEXTURES);
}

void TextureLoader::resizeToPowerOf2(Ogre::Image& image)
{
    const int width = getPowerOf2(image.getWidth());
    const int height = getPowerOf2(image.getHeight());
    // The image is resized only when getPowerOf2 gives a different side. The cast to ushort
    // matches Image::resize's parameters.
    if(width != static_cast<int>(image.getWidth()) || height != static_cast<int>(image.getHeight()))
        image.resize(static_cast<Ogre::ushort>(width), static_cast<Ogre::ushort>(height),
                     Ogre::Image::FILTER_BILINEAR);
}

void TextureLoader::adjustTextureSizeIfNecessary(Ogre::Image& image) const
{
    if(!nonPowerOf2Supported())
        resizeToPowerOf2(image);
}

void TextureLoader::applyGamma(Ogre::Image& image, float gamma)
{
    if(gamma == 1.0f)
        return;
    if(!(gamma > 0.0f) || !std::isfinite(gamma))
    {
        logCritical("TextureLoader::applyGamma",
                    "gamma " + std::to_string(gamma) + " is not a positive number; the picture keeps its colours");
        return;
    }
    // The engine changes 24- and 32-bit pixels only (and since 1.12 throws for
    // the others): the others keep their bytes, as they always did.
    const Ogre::uchar bpp = static_cast<Ogre::uchar>(image.getBPP());
    // Only pixels of 24 or 32 bits go through the engine call. Pixels of any other size keep their
    // bytes.
    if(bpp == 24 || bpp == 32)
        Ogre::Image::applyGamma(image.getData(), gamma, image.getSize(), bpp);
}

void TextureLoader::chromaKey(const Ogre::Image& picture, const Ogre::ColourValue& key, float tolerance,
                              bool clearColour, Ogre::Image& keyed)
{
    const uint32_t width = picture.getWidth(), height = picture.getHeight();
    // The output is always A8R8G8B8 at the picture's size, whatever the input format, and the
    // input's alpha is replaced.
    auto* buffer = OGRE_ALLOC_T(Ogre::uchar, Ogre::PixelUtil::getMemorySize(width, height, 1, Ogre::PF_A8R8G8B8),
                                Ogre::MEMCATEGORY_GENERAL);
    Ogre::uchar* out = buffer;
    for(uint32_t y = 0; y < height; ++y)
        for(uint32_t x = 0; x < width; ++x, out += 4)
        {
            Ogre::ColourValue c = picture.getColourAt(x, y, 0);
            if(tolerance > std::fabs(c.r - key.r) && tolerance > std::fabs(c.g - key.g) &&
               tolerance > std::fabs(c.b - key.b))
            {
                c.a = 0.0f;
                // Clearing the colour keeps the key colour out of transparent texels. Otherwise
                // bilinear resizing and filtering would blend it into the edges of neighbouring
                // pixels.
                if(clearColour)
                    c.r = c.g = c.b = 0.0f;
            }
            else
                c.a = 1.0f;
            Ogre::PixelUtil::packColour(c, Ogre::PF_A8R8G8B8, out);
        }
    keyed.loadDynamicImage(buffer, width, height, 1, Ogre::PF_A8R8G8B8, true, 1, 0);
}

bool TextureLoader::fill(Ogre::Image& image, unsigned int width, unsigned int height, const Ogre::ColourValue& colour,
                         Ogre::PixelFormat format)
{
    // Compressed or otherwise inaccessible formats, and formats with no per-pixel byte size, are
    // refused before allocation.
    if(!sizeAllowed(width, height) || !Ogre::PixelUtil::isAccessible(format) ||
       Ogre::PixelUtil::getNumElemBytes(format) == 0)
        return false;
    const size_t pixelSize = Ogre::PixelUtil::getNumElemBytes(format);
    const size_t size = Ogre::PixelUtil::getMemorySize(width, height, 1, format);
    auto* buffer = OGRE_ALLOC_T(Ogre::uchar, size, Ogre::MEMCATEGORY_GENERAL);
    Ogre::PixelUtil::packColour(colour, format, buffer);
    // The colour is packed once into the first pixel and then copied along. For 4 x 2 pixels of
    // A8R8G8B8, pixelSize is 4, size is 32, and seven copies are made.
    for(size_t at = pixelSize; at < size; at += pixelSize)
        std::memcpy(buffer + at, buffer, pixelSize);
    image.loadDynamicImage(buffer, width, height, 1, format, true, 1, 0);
    return true;
}

Ogre::TexturePtr TextureLoader::createTexture(const Ogre::Image& image, const std::string& name,
                                              const std::string& group) const
{
    // Every texture made here gets the default mipmap count.
    return Ogre::TextureManager::getSingleton().loadImage(name, group, image, Ogre::TEX_TYPE_2D, Ogre::MIP_DEFAULT,
                                                          1.0f, false, Ogre::PF_UNKNOWN, false);
}

Ogre::TexturePtr TextureLoader::load(const PFLoader& pf, const std::string& folder, const std::string& file,
                                     const std::string& name, const std::string& group, float gamma) const
{
    Ogre::Image image;
    if(!loadPicture(pf, folder, file, image))
        return Ogre::TexturePtr();
    adjustTextureSizeIfNecessary(image);
    applyGamma(image, gamma);
    Ogre::TexturePtr texture = createTexture(image, name, group);
    Ogre::LogManager::getSingleton().logMessage("[TextureLoader::load]: [" + file + "]");
    return texture;
}

Ogre::TexturePtr TextureLoader::loadChroma(const PFLoader& pf, const std::string& folder, const std::string& file,
                                           const std::string& name, const std::string& group,
                                           const Ogre::ColourValue& key, float tolerance, bool resize,
                                           unsigned int size, bool clearColour) const
{
    // The requested size is checked before the file is read, so a refused size costs no decoding.
    if(resize && !sizeAllowed(size, size))
    {
        logCritical("TextureLoader::loadChroma", file + ": a size of " + std::to_string(size) + " is refused");
        return Ogre::TexturePtr();
    }
    Ogre::Image picture;
    if(!loadPicture(pf, folder, file, picture))
        return Ogre::TexturePtr();
    // The picture is resized to powers of 2 before keying. The optional square resize after keying
    // then blends the new alpha across edges.
    adjustTextureSizeIfNecessary(picture);
    Ogre::Image keyed;
    chromaKey(picture, key, tolerance, clearColour, keyed);
    if(resize)
        keyed.resize(static_cast<Ogre::ushort>(size), static_cast<Ogre::ushort>(size), Ogre::Image::FILTER_BILINEAR);
    Ogre::TexturePtr texture = createTexture(keyed, name, group);
    Ogre::LogManager::getSingleton().logMessage("[TextureLoader::loadChroma]: [" + file + "]");
    return texture;
}

Ogre::TexturePtr TextureLoader::generate(const std::string& name, unsigned int width, unsigned int height,
                                         const Ogre::ColourValue& colour, const std::string& group,
                                         Ogre::PixelFormat format) const
{
    Ogre::Image image;
    if(!fill(image, width, height, colour, format))
    {
        // A refused size or format is logged with the format's name, and a null texture is
        // returned.
        logCritical("TextureLoader::generate", name + ": " + std::to_string(width) + " x " + std::to_string(height) +
                                                   " " + Ogre::PixelUtil::getFormatName(format) + " cannot be made");
        return Ogre::TexturePtr();
    }
    Ogre::TexturePtr texture = createTexture(image, name, group);
    Ogre::LogManager::getSingleton().logMessage("[TextureLoader::generate]");
    return texture;
}
