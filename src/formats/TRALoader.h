// Reads a terrain surface map of a track: a grid of 4-bit cells over one
// terrain texture, each a surface index 0 to 15, into an 8-bit one-channel
// image (at most 512 x 512). Used by the track scene for its surface lookups.
// Stateless; works on plain images without a render system.
#pragma once

#include <OgreDataStream.h>
#include <OgreImage.h>

#include <cstdint>
#include <memory>
#include <string>

class FileView;
class PFLoader;

class TRALoader
{
public:
    static constexpr uint32_t HeaderSize = 12;
    static constexpr uint32_t MaxCells = 512;

    // True when the map was read into `image` (made when null). False for a
    // missing file, or a header whose first value is not 0 or whose sizes are 0
    // or above 512 (logged); the image is then left as it was. A file shorter than its
    // cells is logged and its missing cells read 0. The stream form reads from
    // the stream's current position; prefer the archive form for packed files.
    bool load(const Ogre::DataStreamPtr& stream, std::shared_ptr<Ogre::Image>& image) const;
    bool load(FileView& view, std::shared_ptr<Ogre::Image>& image) const;
    bool load(const PFLoader& archive, const std::string& folder, const std::string& name,
              std::shared_ptr<Ogre::Image>& image) const;
};
