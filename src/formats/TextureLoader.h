// Turns the older game's pictures (bitmaps and Targa files through our own
// bounded decoder, other types through the engine's image codec) into engine
// textures, optionally gamma-corrected or keyed on a colour, and makes
// one-colour textures. The texture source of the whole 2D interface. Stateless.
// Decoding, gamma, keying and resizing work on plain images; making the texture
// needs a render system. Pictures above 8192 x 8192 are refused.
#pragma once

#include <OgreColourValue.h>
#include <OgreImage.h>
#include <OgreTexture.h>

#include <string>

class FileView;
class PFLoader;

class TextureLoader
{
public:
    static constexpr unsigned int MaxSize = 8192;

    // Null when the archive lacks the file, the name has no "." or the picture is
    // refused (too large, damaged, no codec for its type: logged).
    Ogre::TexturePtr load(const PFLoader& pf, const std::string& folder, const std::string& file,
                          const std::string& name, const std::string& group, float gamma) const;
    // Pixels whose red, green and blue each lie closer than `tolerance` to the
    // key become transparent (and black with clearColour); all others opaque.
    // resize: the result is made size x size (1 to 8192).
    Ogre::TexturePtr loadChroma(const PFLoader& pf, const std::string& folder, const std::string& file,
                                const std::string& name, const std::string& group, const Ogre::ColourValue& key,
                                float tolerance, bool resize, unsigned int size, bool clearColour) const;
    // A texture of one colour; null (logged) for a size of 0 or above 8192 or a
    // format whose pixels cannot be written one by one.
    Ogre::TexturePtr generate(const std::string& name, unsigned int width, unsigned int height,
                              const Ogre::ColourValue& colour, const std::string& group,
                              Ogre::PixelFormat format) const;

    // Without non-power-of-two textures on the render system, stretches the
    // image to the next powers of two.
    void adjustTextureSizeIfNecessary(Ogre::Image& image) const;

    // The steps, each on plain images.
    // The picture of a file, decoded as its extension names it (case as
    // written). False as for load; the image is then untouched.
    bool loadPicture(const PFLoader& pf, const std::string& folder, const std::string& file,
                     Ogre::Image& image) const;
    bool loadPicture(const FileView& view, const std::string& type, Ogre::Image& image) const;
    static bool nonPowerOf2Supported();
    static void resizeToPowerOf2(Ogre::Image& image);
    // The engine's gamma on 24- and 32-bit pictures; others are left as they are.
    static void applyGamma(Ogre::Image& image, float gamma);
    // A PF_A8R8G8B8 copy of `picture`, alpha 0 on keyed pixels and full elsewhere.
    static void chromaKey(const Ogre::Image& picture, const Ogre::ColourValue& key, float tolerance,
                          bool clearColour, Ogre::Image& keyed);
    static bool fill(Ogre::Image& image, unsigned int width, unsigned int height, const Ogre::ColourValue& colour,
                     Ogre::PixelFormat format);

private:
    Ogre::TexturePtr createTexture(const Ogre::Image& image, const std::string& name,
                                   const std::string& group) const;
};
