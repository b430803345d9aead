// Writes DE2 model files in the older game's layout, for tests, tools, the
// benchmark and the sample data. A Model mirrors the file's sections; tests that
// need damaged files change the bytes of a built model or fill the raw fields.
// Also builds the boxes of collision trees and view hierarchies from geometry.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class DE2Writer
{
public:
    struct Vertex
    {
        float x = 0.0f, y = 0.0f, z = 0.0f;
    };
    struct UV
    {
        float u = 0.0f, v = 0.0f;
    };
    // One record of the coloured coordinate list. The short form stores u, v,
    // the colour and one more byte; the long form u, v, w and the colour.
    struct Coord
    {
        float u = 0.0f, v = 0.0f, w = 0.0f;
        uint8_t red = 255, green = 255, blue = 255;
        uint8_t fourth = 0;   // short form only
    };
    struct Light
    {
        float values[8] = {};    // position x, y, z, red, green, blue, range, constant attenuation
        float ninth = 0.0f;      // stored, never read
    };
    struct Triangle
    {
        uint16_t vertex[3] = {0, 0, 0};
        uint16_t texCoord[3] = {0, 0, 0};
        uint16_t flags = 0;
        uint16_t name = 0;
    };
    using Box = std::array<float, 6>;   // minimum x, y, z, maximum x, y, z

    // A quantised node of a part's collision tree: its box is the parent's
    // minimum plus the bytes times scale.
    struct QuantisedNode
    {
        float scale = 1.0f;
        uint8_t bytes[6] = {0, 0, 0, 0, 0, 0};
        std::vector<QuantisedNode> children;
        int32_t leaf = -1;       // written when there are no children, in 16 bits (-1 as 0xFFFF)
    };
    struct Tree
    {
        Box box{};
        std::vector<QuantisedNode> children;
        int32_t leaf = -1;
    };
    struct ViewNode
    {
        Box box{};
        std::vector<ViewNode> children;
        int32_t leaf = -1;
    };
    struct Part
    {
        uint32_t value = 0;
        std::vector<Triangle> triangles;
        std::optional<Tree> tree;            // none: tree flag 0
        std::string rawTree;                 // when not empty: written after a tree flag of 1 instead of `tree`
    };
    struct MeshPart
    {
        std::vector<std::array<uint32_t, 4>> entries;   // the first value of the first entry is the part index
    };

    struct Model
    {
        std::string header = "made-up model";
        uint32_t headerValue = 0;
        std::vector<Vertex> vertices;
        std::vector<UV> uvs;
        std::vector<Coord> shortCoords;
        std::vector<Coord> longCoords;
        std::vector<Light> lights;
        std::vector<Part> parts;
        std::string skippedSection = "not read";   // between the two markers after the parts
        ViewNode view;
        std::vector<std::string> textureNames;
        std::vector<std::string> terrainNames;
        bool terminateNames = true;              // store each name with a NUL, as the older game does
        std::vector<MeshPart> meshParts;
        // Bytes put between a section's data and the next marker, which the
        // reader must pass over: index 0 after the vertices, then after the UV,
        // short, long, light sections, and after each part but the last.
        std::vector<std::string> padding;
    };

    static std::string build(const Model& model);

    static Box boxOf(const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices);
    static Box boxOfTriangles(const std::vector<Vertex>& vertices, const std::vector<Triangle>& triangles);
    // The quantised form of `child` under a parent whose minimum is parentMin:
    // a box that holds the child, rounded outwards to whole steps of scale.
    static QuantisedNode quantise(const Box& parentBox, const Box& child);
    // A tree of one level: the part's box, and one quantised leaf per triangle.
    static Tree flatTree(const std::vector<Vertex>& vertices, const std::vector<Triangle>& triangles);
    // A binary tree split at the median of the triangles' centres along the
    // longest axis, down to one triangle per leaf: the kind of tree a real track
    // has, whose queries visit a few dozen nodes.
    static Tree splitTree(const std::vector<Vertex>& vertices, const std::vector<Triangle>& triangles);
    // A view hierarchy of one level: the whole box, one leaf per part.
    static ViewNode flatView(const std::vector<Vertex>& vertices, const std::vector<Part>& parts);
    // One mesh part per part, in order.
    static std::vector<MeshPart> meshPartPerPart(size_t partCount);
};
