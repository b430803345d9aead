// Turns the older game's ".tex" pictures (a 32-byte header, then 16-bit R5G6B5 or
// 32-bit A8R8G8B8 pixels) into engine textures, with the player's gamma on the
// colour channels. Used for track textures, car skins, the arrow and race
// pictures. Stateless; the decode and gamma steps work on plain images, the
// texture step needs a render system. Sizes above 8192 x 8192 are refused.
#pragma once

#include <OgreColourValue.h>
#include <OgreDataStream.h>
#include <OgreImage.h>
#include <OgreTexture.h>

#include <cstdint>
#include <string>
#include <vector>

class FileView;
class PFLoader;

class TEXLoader
{
public:
    static constexpr uint32_t HeaderSize = 32;
    static constexpr uint32_t MaxSize = 8192;

    // Reads from the stream's current position exactly the bytes the header
    // announces. For a file of a packed archive prefer the archive form, which
    // stops at the file's own end.
    Ogre::TexturePtr load(const Ogre::DataStreamPtr& stream, const std::string& name, const std::string& group,
                          float gamma) const;
    Ogre::TexturePtr load(const PFLoader& pf, const std::string& folder, const std::string& file,
                          const std::string& name, const std::string& group, float gamma) const;
    Ogre::TexturePtr load(FileView& view, const std::string& name, const std::string& group, float gamma) const;

    // Pixels whose alpha is full and whose red, green and blue each lie closer
    // than `tolerance` to the key become transparent; the last two arguments
    // are not used.
    Ogre::TexturePtr loadChroma(const PFLoader& pf, const std::string& folder, const std::string& file,
                                const std::string& name, const std::string& group, const Ogre::ColourValue& key,
                                float tolerance, bool, unsigned int) const;

    // The picture of a ".tex" file as an image of its own format, without gamma.
    // False (with a critical log line) for a size of 0 or above MaxSize, or a
    // file shorter than its header announces; the image is then untouched.
    bool decode(FileView& view, Ogre::Image& image) const;

    // Entry i = (i / 255) ^ (1 / gamma): 256 entries.
    static std::vector<float> gammaTable(float gamma);
    // Red, green and blue through the table; alpha untouched. Gamma exactly 1
    // changes nothing; a gamma that is not a positive number is refused (logged).
    static void applyGamma(Ogre::Image& image, float gamma);
    // The key step of loadChroma on an image of the file's format.
    static void chromaKey(Ogre::Image& image, const Ogre::ColourValue& key, float tolerance);

private:
    Ogre::TexturePtr createTexture(const Ogre::Image& image, const std::string& name, const std::string& group,
                                   int mipmaps) const;
};
