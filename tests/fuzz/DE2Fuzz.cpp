// A model file: every section read, then each part made drawable, touching the
// welded lists, the trees and the names the reader kept; then the track
// collision set up from it (or refused) and asked a sphere and a segment query
// across its box, with every answer looked up.
#include "FuzzTarget.h"

#include <algorithm>

#include "formats/DE2.h"
#include "formats/MSHData.h"
#include "scene/CollisionDetection.h"
#include "state/FileView.h"
#include "writers/DE2Writer.h"

namespace
{
    // Counts a node and, recursively, every descendant, so a root with two leaf children gives 3;
    // the recursion goes as deep as the tree does.
    size_t countNodes(const DE2::DE2_CollisionInfo& node)
    {
        size_t n = 1;
        for(const DE2::DE2_CollisionInfo& child : node.mChildren)
            n += countNodes(child);
        return n;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kwFuzzQuietEngine();
    // The string is built with an explicit size, so zero bytes in the input stay part of the file
    // contents.
    FileView view(std::string(reinterpret_cast<const char*>(data), size), "fuzz.de2");
    DE2::DE2_File file;
    // Inputs the reader refuses end the run here, before any part or collision work.
    if(!DE2::readDE2(view, file))
        return 0;
    size_t nodes = 0;
    for(const DE2::DE2_CollisionInfo& tree : file.mCollisionTrees)
        nodes += countNodes(tree);
    for(const DE2::DE2_CollisionInfo& root : file.mViewHierarchy)
        nodes += countNodes(root);
    // touched starts at the total node count of both forests and grows with each lookup below.
    size_t touched = nodes;
    for(unsigned int p = 0; p <= file.mPartCount && p <= file.mParts.size(); ++p)   // one past the end on purpose
    {
        MSHData mesh;
        DE2::processPart(file, p, mesh);
        // These lookups use at(), so a triangle index past its list throws std::out_of_range
        // instead of reading beyond it.
        for(const auto& tri : mesh.mPositionIndices)
            touched += mesh.mPositions.at(tri.a).x != 0.0f;
        for(const auto& tri : mesh.mTexCoordIndices)
            touched += mesh.mTexCoords.at(tri.c).x != 0.0f;
        // Each triangle's texture number must name an entry in mTextureNames; that name's length
        // is added.
        for(uint32_t texture : mesh.mTriangleTextures)
            touched += mesh.mTextureNames.at(texture).size();
    }
    for(const std::string& name : file.mTextureNames)
        touched += DE2::textureFileName(name).size();

    CollisionDetection collision;
    // All queries below run only when init accepts the file.
    if(collision.init(file))
    {
        const DE2::AABB& box = file.mViewHierarchy.front().mChildren.front().mBox;
        const Ogre::Vector3 centre = (box.mMin + box.mMax) * 0.5f;
        // For a box from (0,0,0) to (2,0,0) the centre is (1,0,0) and the radius is 2*0.5+1 = 2;
        // huge boxes are held to 1e6.
        const float radius = std::min(1e6f, (box.mMax - box.mMin).length() * 0.5f + 1.0f);
        collision.performCollisionDetection(centre, box.mMax, radius);
        unsigned int index = 0;
        float value = 0.0f;
        // On a hit, index names the found collision, whose triangle corners, texture coordinates
        // and terrain name are then read.
        if(collision.collideSphere(centre, radius, 1e20f, centre, radius, index, value))
        {
            const FoundCollision& c = collision.getCollision(index);
            Ogre::Vector3 v0, v1, v2;
            Ogre::Vector2 t0, t1, t2;
            collision.getGeoverts(c, v0, v1, v2);
            collision.getGeovertsTexture(c, t0, t1, t2);
            touched += collision.getTerrainName(c).size();
        }
        // Each listed index is looked up again and its triangle number added.
        for(unsigned int i : collision.getArrayOfCollisions())
            touched += collision.getCollision(i).triangle;
        Ogre::Vector3 hit;
        int32_t part = 0, triangle = 0;
        // The ray starts 1 below the box minimum on each axis and spans the box plus 2, so for
        // (0,0,0) to (2,2,2) it runs from (-1,-1,-1) along (4,4,4), crossing the whole box
        // diagonally.
        if(collision.performPointCollisionDetection(Ogre::Ray(box.mMin - 1.0f, box.mMax - box.mMin + 2.0f), hit, part,
                                                    triangle))
        {
            Ogre::Vector3 v0, v1, v2;
            collision.getGeoverts(part, triangle, v0, v1, v2);
            touched += part;
        }
    }
    // touched feeds the result, which is 1 only when the total is exactly 0xFFFFFFFF and 0
    // otherwise.
    return touched == 0xFFFFFFFF ? 1 : 0;
}

// Builds three seed files: the long coloured form with two parts, the short form, and one with
// split trees.
std::vector<std::string> kwFuzzSeeds()
{
    DE2Writer::Model model;
    // Vertex 4 repeats vertex 0's position.
    model.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 0}};
    model.uvs = {{0, 0}, {1, 0}, {0, 1}};
    model.longCoords = {{0, 0, 0, 255, 0, 0, 0}, {1, 1, 0.5f, 0, 255, 0, 0}, {0.5f, 1, 0, 0, 0, 255, 0}};
    model.lights.resize(1);
    DE2Writer::Part uvPart;
    uvPart.triangles = {{{0, 1, 2}, {0, 1, 2}, 0, 0}, {{1, 3, 4}, {2, 1, 0}, 0, 1}};
    uvPart.tree = DE2Writer::flatTree(model.vertices, uvPart.triangles);
    DE2Writer::Part colouredPart;
    colouredPart.triangles = {{{2, 3, 1}, {0, 1, 2}, 1, 1}};
    model.parts = {uvPart, colouredPart};
    model.view = DE2Writer::flatView(model.vertices, model.parts);
    model.textureNames = {"Data\\Textures\\Road.BMP", "grass.bmp"};
    model.terrainNames = {"Data/Terrain/Sand", "ice"};
    model.meshParts = DE2Writer::meshPartPerPart(model.parts.size());
    model.padding = {"pad", "", "xx"};

    // The short coloured form, a part without a tree and a nested tree.
    DE2Writer::Model shortForm = model;
    shortForm.longCoords.clear();
    shortForm.shortCoords = {{0, 0, 0, 10, 20, 30, 1}, {1, 0, 0, 40, 50, 60, 2}, {0, 1, 0, 70, 80, 90, 3}};
    shortForm.parts[1].tree.reset();
    // The root's box is quantised against itself; the new node takes over the old children and
    // becomes the only child, adding one level.
    DE2Writer::QuantisedNode inner = DE2Writer::quantise(shortForm.parts[0].tree->box, shortForm.parts[0].tree->box);
    inner.children = shortForm.parts[0].tree->children;
    shortForm.parts[0].tree->children = {inner};
    shortForm.terminateNames = false;
    // Trees split down to single triangles, as tracks have them.
    DE2Writer::Model split = model;
    split.parts[0].tree = DE2Writer::splitTree(split.vertices, split.parts[0].triangles);
    split.parts[1].tree = DE2Writer::splitTree(split.vertices, split.parts[1].triangles);
    return {DE2Writer::build(model), DE2Writer::build(shortForm), DE2Writer::build(split)};
}
