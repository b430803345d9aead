/*
 * Serialises a DE2Writer::Model into one little-endian byte string and builds the collision and
 * view trees it holds. build writes the sections in a fixed order and separates them with the
 * marker value, inserting padding bytes from model.padding before chosen markers. A collision tree
 * keeps its root box as floats and stores each child as a scale plus six bytes, measured from the
 * parent's decoded minimum. quantise produces those bytes, and flatTree and splitTree arrange
 * triangles under them. The remaining helpers derive boxes, view trees and mesh parts from the
 * vertices and parts.
 */
#include "writers/DE2Writer.h"

#include "writers/BinaryWriter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    constexpr uint32_t Marker = 0x12345678;

    void marker(BinaryWriter& out) { out.u32(Marker); }

    // padding[0] to padding[3] follow the vertices, UVs, short coords and long coords, padding[4]
    // follows the lights, and padding[4 + p] comes before the marker that leads part p. An index
    // with no padding adds nothing.
    void pad(BinaryWriter& out, const DE2Writer::Model& model, size_t index)
    {
        if(index < model.padding.size())
            out.bytes(model.padding[index]);
    }

    void box(BinaryWriter& out, const DE2Writer::Box& b)
    {
        for(float f : b)
            out.f32(f);
    }

    // Written depth first: the scale, the six box bytes (minimums, then maximums), the child
    // count, the leaf number only when there are no children, then each child in the same form.
    void quantised(BinaryWriter& out, const DE2Writer::QuantisedNode& node)
    {
        out.f32(node.scale);
        for(uint8_t b : node.bytes)
            out.u8(b);
        out.u16(static_cast<uint16_t>(node.children.size()));
        if(node.children.empty())
            out.u16(static_cast<uint16_t>(node.leaf));
        for(const auto& child : node.children)
            quantised(out, child);
    }

    // Same pre-order layout as the quantised nodes, but each node carries a full float box.
    void view(BinaryWriter& out, const DE2Writer::ViewNode& node)
    {
        box(out, node.box);
        out.u16(static_cast<uint16_t>(node.children.size()));
        if(node.children.empty())
            out.u16(static_cast<uint16_t>(node.leaf));
        for(const auto& child : node.children)
            view(out, child);
    }

    void names(BinaryWriter& out, const std::vector<std::string>& list, bool terminate)
    {
        out.u32(static_cast<uint32_t>(list.size()));
        for(const std::string& name : list)
        {
            // With terminate set, the length counts the trailing zero, so ab is written as length
            // 3, a, b, 0.
            out.u32(static_cast<uint32_t>(name.size() + (terminate ? 1 : 0)));
            out.bytes(name);
            if(terminate)
                out.u8(0);
        }
    }
}

std::string DE2Writer::build(const Model& model)
{
    BinaryWriter out;
    out.bytes(model.header).u8(0);
    out.u32(model.headerValue);
    out.u32(static_cast<uint32_t>(model.vertices.size()));
    for(const Vertex& v : model.vertices)
        out.f32(v.x).f32(v.y).f32(v.z);
    pad(out, model, 0);

    marker(out);
    out.u32(static_cast<uint32_t>(model.uvs.size()));
    for(const UV& t : model.uvs)
        out.f32(t.u).f32(t.v);
    pad(out, model, 1);

    marker(out);
    out.u32(static_cast<uint32_t>(model.shortCoords.size()));
    for(const Coord& c : model.shortCoords)
        out.f32(c.u).f32(c.v).u8(c.red).u8(c.green).u8(c.blue).u8(c.fourth);
    pad(out, model, 2);

    marker(out);
    out.u32(static_cast<uint32_t>(model.longCoords.size()));
    for(const Coord& c : model.longCoords)
        out.f32(c.u).f32(c.v).f32(c.w).u8(c.red).u8(c.green).u8(c.blue);
    pad(out, model, 3);

    marker(out);
    out.u32(static_cast<uint32_t>(model.lights.size()));
    for(const Light& l : model.lights)
    {
        for(float f : l.values)
            out.f32(f);
        out.f32(l.ninth);
    }
    pad(out, model, 4);

    marker(out);
    out.u32(static_cast<uint32_t>(model.parts.size()));
    for(size_t p = 0; p < model.parts.size(); ++p)
    {
        const Part& part = model.parts[p];
        // The first part follows its count directly; every later part is preceded by its padding
        // and a marker.
        if(p > 0)
        {
            pad(out, model, 4 + p);
            marker(out);
        }
        // Each triangle is written as its vertex and texture-coordinate indices, then its flags
        // and name, all 16-bit.
        out.u32(part.value).u32(static_cast<uint32_t>(part.triangles.size()));
        for(const Triangle& t : part.triangles)
        {
            for(uint16_t i : t.vertex)
                out.u16(i);
            for(uint16_t i : t.texCoord)
                out.u16(i);
            out.u16(t.flags).u16(t.name);
        }
        // A non-empty rawTree stands in for the tree: it writes a present flag of 1 and then the
        // bytes exactly as given.
        if(!part.rawTree.empty())
        {
            out.u32(1).bytes(part.rawTree);
            continue;
        }
        out.u32(part.tree ? 1 : 0);
        if(!part.tree)
            continue;
        // Only the root box is stored as floats; its children are quantised.
        box(out, part.tree->box);
        out.u16(static_cast<uint16_t>(part.tree->children.size()));
        if(part.tree->children.empty())
            out.u16(static_cast<uint16_t>(part.tree->leaf));
        for(const QuantisedNode& child : part.tree->children)
            quantised(out, child);
    }

    // The section the reader passes over whole: everything up to and including
    // the second marker after the parts.
    marker(out);
    out.bytes(model.skippedSection);
    marker(out);
    view(out, model.view);

    marker(out);
    // Both name lists follow the same terminateNames setting.
    names(out, model.textureNames, model.terminateNames);
    marker(out);
    names(out, model.terrainNames, model.terminateNames);
    marker(out);
    out.u32(static_cast<uint32_t>(model.meshParts.size()));
    // Each mesh part is written as its entry count, then the 32-bit values of every entry in
    // order.
    for(const MeshPart& mesh : model.meshParts)
    {
        out.u32(static_cast<uint32_t>(mesh.entries.size()));
        for(const auto& entry : mesh.entries)
            for(uint32_t v : entry)
                out.u32(v);
    }
    return out.str();
}

// The box is min x, y, z, then max x, y, z over the listed vertices; at() throws std::out_of_range
// for an index past the vertices. With no indices the box is all zero rather than the infinite
// starting values.
DE2Writer::Box DE2Writer::boxOf(const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices)
{
    const float inf = std::numeric_limits<float>::infinity();
    Box b{inf, inf, inf, -inf, -inf, -inf};
    for(uint16_t i : indices)
    {
        const Vertex& v = vertices.at(i);
        const float c[3] = {v.x, v.y, v.z};
        for(int k = 0; k < 3; ++k)
        {
            b[k] = std::min(b[k], c[k]);
            b[3 + k] = std::max(b[3 + k], c[k]);
        }
    }
    if(indices.empty())
        b = Box{};
    return b;
}

DE2Writer::Box DE2Writer::boxOfTriangles(const std::vector<Vertex>& vertices, const std::vector<Triangle>& triangles)
{
    std::vector<uint16_t> indices;
    for(const Triangle& t : triangles)
        indices.insert(indices.end(), t.vertex, t.vertex + 3);
    return boxOf(vertices, indices);
}

DE2Writer::QuantisedNode DE2Writer::quantise(const Box& parentBox, const Box& child)
{
    // One scale for all axes, chosen so that the parent's largest extent fits
    // 255 steps; the child's box is rounded outwards.
    float extent = 0.0f;
    for(int k = 0; k < 3; ++k)
        extent = std::max(extent, parentBox[3 + k] - parentBox[k]);
    QuantisedNode node;
    // A zero extent uses scale 1 so the divisions stay finite. For example, a parent whose largest
    // extent is x 0..254 gives scale 1, and a child spanning x 10.4..20.6 gets bytes 10 and 21.
    node.scale = extent > 0.0f ? extent / 254.0f : 1.0f;
    for(int k = 0; k < 3; ++k)
    {
        // Both bytes are offsets from the parent's minimum only and are clamped to 0..255.
        int low = static_cast<int>(std::clamp(std::floor((child[k] - parentBox[k]) / node.scale), 0.0f, 255.0f));
        int high = static_cast<int>(std::clamp(std::ceil((child[3 + k] - parentBox[k]) / node.scale), 0.0f, 255.0f));
        // Decoded as the reader does, the box must still hold the child after rounding.
        while(low > 0 && parentBox[k] + static_cast<float>(low) * node.scale > child[k])
            --low;
        while(high < 255 && parentBox[k] + static_cast<float>(high) * node.scale < child[3 + k])
            ++high;
        node.bytes[k] = static_cast<uint8_t>(low);
        node.bytes[3 + k] = static_cast<uint8_t>(high);
    }
    return node;
}

DE2Writer::Tree DE2Writer::flatTree(const std::vector<Vertex>& vertices, const std::vector<Triangle>& triangles)
{
    Tree tree;
    tree.box = boxOfTriangles(vertices, triangles);
    for(size_t i = 0; i < triangles.size(); ++i)
    {
        // Each triangle becomes a leaf directly under the root, quantised against the root's float
        // box and numbered by its index.
        QuantisedNode leaf = quantise(tree.box, boxOfTriangles(vertices, {triangles[i]}));
        leaf.leaf = static_cast<int32_t>(i);
        tree.children.push_back(leaf);
    }
    return tree;
}

namespace
{
    // The box a reader decodes for `node` under a parent box.
    DE2Writer::Box decodedBox(const DE2Writer::Box& parent, const DE2Writer::QuantisedNode& node)
    {
        DE2Writer::Box box{};
        for(int k = 0; k < 3; ++k)
        {
            // Both the minimum and the maximum are offsets from the parent's minimum.
            box[k] = parent[k] + static_cast<float>(node.bytes[k]) * node.scale;
            box[3 + k] = parent[k] + static_cast<float>(node.bytes[3 + k]) * node.scale;
        }
        return box;
    }

    struct SplitBuilder
    {
        const std::vector<DE2Writer::Vertex>& vertices;
        const std::vector<DE2Writer::Triangle>& triangles;

        DE2Writer::Box boxOfRange(const std::vector<uint32_t>& order, size_t from, size_t to) const
        {
            std::vector<uint16_t> indices;
            for(size_t i = from; i < to; ++i)
                indices.insert(indices.end(), triangles[order[i]].vertex, triangles[order[i]].vertex + 3);
            return DE2Writer::boxOf(vertices, indices);
        }

        // Returns the sum of the three coordinates on the axis, which is three times the centroid
        // and so orders triangles the same way without the division.
        float centre(uint32_t t, int axis) const
        {
            float sum = 0.0f;
            for(uint16_t v : triangles[t].vertex)
                sum += axis == 0 ? vertices[v].x : axis == 1 ? vertices[v].y : vertices[v].z;
            return sum;
        }

        // Children of a node whose decoded box is parentBox, for the triangles
        // order[from, to): one leaf, or two halves split at the median.
        void children(std::vector<uint32_t>& order, size_t from, size_t to, const DE2Writer::Box& parentBox,
                      std::vector<DE2Writer::QuantisedNode>& out) const
        {
            // The first half gets floor(n/2) triangles and the second the rest, so 5 triangles
            // split into 2 and 3. For a single triangle the first range is empty and the second
            // yields one leaf.
            const size_t half = (to - from) / 2;
            const size_t ranges[2][2] = {{from, from + half}, {from + half, to}};
            if(to - from >= 2)
            {
                const DE2Writer::Box box = boxOfRange(order, from, to);
                int axis = 0;
                for(int k = 1; k < 3; ++k)
                    if(box[3 + k] - box[k] > box[3 + axis] - box[axis])
                        axis = k;
                // The split runs along the range's longest axis, taking the lowest index on ties.
                // nth_element puts the median triangle at from + half and those with smaller
                // centres before it, without a full sort.
                std::nth_element(order.begin() + static_cast<long>(from), order.begin() + static_cast<long>(from + half),
                                 order.begin() + static_cast<long>(to),
                                 [&](uint32_t a, uint32_t b) { return centre(a, axis) < centre(b, axis); });
            }
            for(const auto& range : ranges)
            {
                if(range[0] == range[1])
                    continue;
                // Each half's exact box is quantised against the parent's decoded box, and deeper
                // levels use this node's decoded box. Every level therefore matches what the
                // reader reconstructs, not the unrounded boxes.
                DE2Writer::QuantisedNode node = DE2Writer::quantise(parentBox, boxOfRange(order, range[0], range[1]));
                // A single triangle becomes a leaf holding its index in the triangles list.
                if(range[1] - range[0] == 1)
                    node.leaf = static_cast<int32_t>(order[range[0]]);
                else
                    children(order, range[0], range[1], decodedBox(parentBox, node), node.children);
                out.push_back(std::move(node));
            }
        }
    };
}

DE2Writer::Tree DE2Writer::splitTree(const std::vector<Vertex>& vertices, const std::vector<Triangle>& triangles)
{
    Tree tree;
    // The root box stays in floats. With no triangles it is all zero, and the tree gets no
    // children.
    tree.box = boxOfTriangles(vertices, triangles);
    // The splits permute order in place; it starts as 0..n-1 so that leaves name the original
    // triangle indices.
    std::vector<uint32_t> order(triangles.size());
    for(size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<uint32_t>(i);
    SplitBuilder builder{vertices, triangles};
    if(order.size() == 1)
    {
        // A single leaf below the root: the sphere query never tests a root leaf.
        QuantisedNode leaf = quantise(tree.box, tree.box);
        leaf.leaf = 0;
        tree.children.push_back(leaf);
    }
    else if(!order.empty())
        builder.children(order, 0, order.size(), tree.box, tree.children);
    return tree;
}

// Builds one leaf per part, numbered by part index and boxed in floats; a part without triangles
// gets an all-zero box. The root box covers every triangle of every part.
DE2Writer::ViewNode DE2Writer::flatView(const std::vector<Vertex>& vertices, const std::vector<Part>& parts)
{
    ViewNode root;
    std::vector<Triangle> all;
    for(size_t p = 0; p < parts.size(); ++p)
    {
        ViewNode leaf;
        leaf.box = boxOfTriangles(vertices, parts[p].triangles);
        leaf.leaf = static_cast<int32_t>(p);
        root.children.push_back(leaf);
        all.insert(all.end(), parts[p].triangles.begin(), parts[p].triangles.end());
    }
    root.box = boxOfTriangles(vertices, all);
    return root;
}

// Builds one mesh part per part, each with a single entry whose first value is the part number and
// whose other three values are zero.
std::vector<DE2Writer::MeshPart> DE2Writer::meshPartPerPart(size_t partCount)
{
    std::vector<MeshPart> list(partCount);
    for(size_t p = 0; p < partCount; ++p)
        list[p].entries.push_back({static_cast<uint32_t>(p), 0, 0, 0});
    return list;
}
