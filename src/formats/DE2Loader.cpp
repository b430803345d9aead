/*
 * Reads one DE2 model into the loader's own DE2_File and turns its mesh-part records into drawable
 * MSHData, one per record. Both load forms empty `out`, refuse a source that cannot be read, clear
 * the stored file and read it, then hand over to convert. That applies a triangle budget, builds
 * each record with DE2::processPart and expands it into per-corner arrays with expandCorners.
 */
#include "formats/DE2Loader.h"

#include "state/FileView.h"
#include "state/GameLog.h"

#include <OgreLogManager.h>

#include <string>

bool DE2Loader::load(std::vector<MSHData>& out, const Ogre::DataStreamPtr& stream, bool withoutNormals)
{
    // `out` is emptied before any check, so every false return leaves it empty.
    out.clear();
    if(!stream || !stream->isReadable())
        return false;
    mDE2File.Clear();
    if(!DE2::readDE2(stream, mDE2File))
        return false;
    return convert(out, withoutNormals);
}

bool DE2Loader::load(std::vector<MSHData>& out, const PFLoader& archive, const std::string& folder,
                     const std::string& file, bool withoutNormals)
{
    FileView view(archive, folder, file);
    return load(out, view, withoutNormals);
}

bool DE2Loader::load(std::vector<MSHData>& out, FileView& view, bool withoutNormals)
{
    out.clear();
    if(!view.isOpen())
        return false;
    mDE2File.Clear();
    if(!DE2::readDE2(view, mDE2File))
        return false;
    return convert(out, withoutNormals);
}

bool DE2Loader::convert(std::vector<MSHData>& out, bool withoutNormals)
{
    // Mesh-part records may name a part more than once, and each record becomes
    // a whole copy: without a budget a small file could ask for gigabytes. A
    // model that draws more than twice the triangles it holds is refused.
    uint64_t held = 0;
    for(const DE2::DE2_Part& part : mDE2File.mParts)
        held += part.mTriangleCount;
    uint64_t drawn = 0;
    for(uint32_t partIndex : mDE2File.mMeshParts)
    {
        if(partIndex < mDE2File.mParts.size())
            drawn += mDE2File.mParts[partIndex].mTriangleCount;
    }
    // With 100 triangles held, up to 200 plus MeshPartSlack may be drawn. Indices beyond the parts
    // add nothing to the count.
    if(drawn > 2 * held + MeshPartSlack)
    {
        logCritical("DE2Loader::load", "the mesh parts draw " + std::to_string(drawn) + " triangles of " +
            std::to_string(held) + " the model holds; model refused");
        mDE2File.Clear();
        return false;
    }

    out.reserve(mDE2File.mMeshParts.size());
    // Records follow the mesh-part list in order. An index beyond the parts still gets a record,
    // which processPart leaves empty.
    for(uint32_t partIndex : mDE2File.mMeshParts)
    {
        out.emplace_back();
        DE2::processPart(mDE2File, partIndex, out.back());
        expandCorners(out.back(), withoutNormals);
    }
    return true;
}

void DE2Loader::expandCorners(MSHData& part, bool withoutNormals)
{
    const size_t t = part.mTriangleCount;
    // Seven floats per corner, or ten with normals (three corners each), all left zero here.
    part.mVertexData.assign(t * (withoutNormals ? 21 : 30), 0.0f);
    part.mCornerPositions.resize(3 * t);
    part.mCornerTexCoords.resize(3 * t);
    part.mCornerColours.resize(3 * t);
    part.mCornerNormals.clear();
    if(!withoutNormals)
        part.mCornerNormals.resize(3 * t);

    for(size_t j = 0; j < t; ++j)
    {
        const MSHIndixes& p = part.mPositionIndices[j];
        const MSHIndixes& c = part.mTexCoordIndices[j];
        const uint32_t positions[3] = {p.a, p.b, p.c};
        const uint32_t coords[3] = {c.a, c.b, c.c};
        for(size_t k = 0; k < 3; ++k)
        {
            part.mCornerPositions[3 * j + k] = part.mPositions[positions[k]];
            part.mCornerTexCoords[3 * j + k] = part.mTexCoords[coords[k]];
            // Colours share the texture-coordinate indices, so mColours must be as long as
            // mTexCoords.
            part.mCornerColours[3 * j + k] = part.mColours[coords[k]];
        }
        if(withoutNormals)
            continue;
        const Ogre::Vector3& p0 = part.mCornerPositions[3 * j];
        // Flat face normal: corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1).
        Ogre::Vector3 n = (part.mCornerPositions[3 * j + 1] - p0).crossProduct(part.mCornerPositions[3 * j + 2] - p0);
        const float length = n.length();
        // A degenerate triangle keeps the zero vector rather than dividing by zero.
        if(length > 0.0f)
            n /= length;
        for(size_t k = 0; k < 3; ++k)
            part.mCornerNormals[3 * j + k] = n;
    }
}
