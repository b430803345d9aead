// Reads one DE2 model and turns each of its mesh parts into drawable MSHData.
// The track scene builder keeps the loader after load() for the model's
// collision trees, lights and terrain names; the model pool uses it for cars and
// the arrow. Cost: one pass over the file, then linear welding per part.
#pragma once

#include "formats/DE2.h"
#include "formats/MSHData.h"

#include <OgreDataStream.h>

#include <string>
#include <vector>

class FileView;
class PFLoader;

class DE2Loader
{
public:
    DE2Loader() = default;

    // `out` is emptied first in every case. True when the model was read: `out`
    // then holds one record per mesh part, in the file's order. False for a null
    // or unreadable stream, a model the reader refused (logged there), or one
    // whose mesh parts would draw more than twice the triangles it holds.
    // withoutNormals: no corner normals, 21 staging floats a triangle instead of 30.
    // The stream is read from its position to its end (see DE2::readDE2).
    bool load(std::vector<MSHData>& out, const Ogre::DataStreamPtr& stream, bool withoutNormals);
    bool load(std::vector<MSHData>& out, FileView& view, bool withoutNormals);
    // The file `file` of `folder` in the archive, read up to its own size.
    bool load(std::vector<MSHData>& out, const PFLoader& archive, const std::string& folder,
              const std::string& file, bool withoutNormals);

    // The model as read by the last load (empty before, and after a refused one).
    const DE2::DE2_File& getDE2File() const { return mDE2File; }
    DE2::DE2_File& getDE2File() { return mDE2File; }

    // Fills the per-corner lists and sizes the staging area of one record.
    static void expandCorners(MSHData& part, bool withoutNormals);

private:
    // Room for small models that list a part twice on purpose.
    static constexpr uint64_t MeshPartSlack = 4096;

    // False, with the model cleared, when its mesh parts would draw far more than it holds.
    bool convert(std::vector<MSHData>& out, bool withoutNormals);

    DE2::DE2_File mDE2File;
};
