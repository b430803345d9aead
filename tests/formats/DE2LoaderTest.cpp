// Turning DE2 parts into drawable records: welding exactly as a first-match
// search from the start would, texture names sorted with their UV flags, the
// corner lists and normals, and refusing parts the mesh builders cannot index.
#include "formats/DE2.h"
#include "formats/DE2Loader.h"
#include "formats/MSHData.h"
#include "state/FileView.h"
#include "state/PFLoader.h"
#include "support/ArchiveDir.h"
#include "support/LogCapture.h"
#include "support/ModelFixtures.h"
#include "writers/DE2Writer.h"
#include "writers/PFWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace
{
    // Wraps in-memory bytes in a FileView named model.de2, so each test can hand DE2Loader::load a
    // stream without touching the disk.
    Ogre::DataStreamPtr streamOf(const std::string& bytes)
    {
        return FileView(bytes, "model.de2").createStream();
    }

    // Builds one texture-coordinate entry. The default red of 255 reads back as
    // ColourValue::White, and a red of 10 reads back as (10/255, 1, 1), so only the red channel
    // carries the stored value.
    DE2::DE2_TextureCoord coord(float u, float v, float w, uint8_t red = 255)
    {
        DE2::DE2_TextureCoord c;
        c.u = u;
        c.v = v;
        c.w = w;
        c.red = red;
        return c;
    }

    // The corners a, b, c index mVertices. ta, tb, tc index mUVs or mCoords, depending on flags,
    // and name indexes mTextureNames.
    DE2::DE2_Triangle triangle(uint16_t a, uint16_t b, uint16_t c, uint16_t ta, uint16_t tb, uint16_t tc,
                               uint16_t flags = 0, uint16_t name = 0)
    {
        DE2::DE2_Triangle t;
        t.vertex[0] = a;
        t.vertex[1] = b;
        t.vertex[2] = c;
        t.texCoord[0] = ta;
        t.texCoord[1] = tb;
        t.texCoord[2] = tc;
        t.flags = flags;
        t.name = name;
        return t;
    }

    // A file of one part made by hand, as processPart sees it.
    DE2::DE2_File onePart(std::vector<DE2::DE2_Triangle> triangles)
    {
        DE2::DE2_File file;
        // Vertices 4 and 5 are both (1, 2, 3), so tests can put equal positions into one triangle.
        file.mVertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 2, 3}, {1, 2, 3}};
        // UV entries 0 and 3 are equal, and all UV entries have w 0 and red 255.
        file.mUVs = {coord(0, 0, 0), coord(1, 0, 0), coord(0, 1, 0), coord(0, 0, 0)};
        // Coloured entries have red 10 to 40, and entry 2 equals UV entry 0 in u, v and w, so a
        // match found across the two lists can be seen by its colour.
        file.mCoords = {coord(0, 0, 0.5f, 10), coord(1, 0, 0.5f, 20), coord(0, 0, 0, 30), coord(0, 1, 0.5f, 40)};
        // Names 0 and 2 differ only in folder and case, and both become road.tex.
        file.mTextureNames = {"Textures\\Road.BMP", "grass.bmp", "Other\\ROAD.bmp"};
        file.mParts.emplace_back();
        file.mParts[0].mTriangles = std::move(triangles);
        // The count is kept equal to the vector's size, so processPart sees a consistent part.
        file.mParts[0].mTriangleCount = static_cast<uint32_t>(file.mParts[0].mTriangles.size());
        // One part only, so part index 1 lies beyond the file.
        file.mPartCount = 1;
        return file;
    }

    // Flattens index triples in a, b, c order, so whole index lists compare with one EXPECT_EQ.
    std::vector<uint32_t> flat(const std::vector<MSHIndixes>& list)
    {
        std::vector<uint32_t> out;
        for(const MSHIndixes& i : list)
            out.insert(out.end(), {i.a, i.b, i.c});
        return out;
    }

    // The welding steps as written, with the first-match searches: the result
    // processPart must give exactly, only faster.
    void referenceWeld(const DE2::DE2_File& file, const DE2::DE2_Part& part, std::vector<DE2::DE2_Vertex>& positions,
                       std::vector<uint32_t>& positionIndices, std::vector<DE2::DE2_TextureCoord>& coords,
                       std::vector<uint32_t>& coordIndices)
    {
        for(const DE2::DE2_Triangle& tri : part.mTriangles)
        {
            // In FlagsChooseTheListAndTheFirstEqualEntryKeepsItsColour, flags 0 and 4 read the UV
            // list and flags 1 to 3 read the coloured list.
            const auto& source = tri.usesUVList() ? file.mUVs : file.mCoords;
            int found[3];
            // All three corners are searched before any is appended. Two equal new values in one
            // triangle therefore each get an entry: UVs 0 and 3, both (0, 0, 0), give indices 0
            // and 1.
            for(int c = 0; c < 3; ++c)
                found[c] = DE2::FindTexCoor(coords, source[tri.texCoord[c]], 0);
            for(int c = 0; c < 3; ++c)
            {
                if(found[c] >= 0)
                {
                    coordIndices.push_back(static_cast<uint32_t>(found[c]));
                    continue;
                }
                coordIndices.push_back(static_cast<uint32_t>(coords.size()));
                coords.push_back(source[tri.texCoord[c]]);
            }
            const size_t before = positions.size();
            // A snapshot of the positions from before this triangle, so corners of the same
            // triangle never find each other, and an equal pair in one triangle is appended twice.
            std::vector<DE2::DE2_Vertex> known(positions.begin(), positions.begin() + before);
            for(int c = 0; c < 3; ++c)
                if(DE2::FindVertex(known, file.mVertices[tri.vertex[c]], 0) < 0)
                    positions.push_back(file.mVertices[tri.vertex[c]]);
        }
        // Position indices are found only after every triangle, against the whole list, so every
        // corner points at the first equal copy. With vertices 4 and 5 in one triangle this gives
        // 0, 0 and not 0, 1.
        for(const DE2::DE2_Triangle& tri : part.mTriangles)
            for(int c = 0; c < 3; ++c)
                positionIndices.push_back(
                    static_cast<uint32_t>(DE2::FindVertex(positions, file.mVertices[tri.vertex[c]], 0)));
    }

    // out is shared by every processPart call in a test, so each call must replace everything the
    // call before it left.
    class DE2LoaderTest : public ::testing::Test
    {
    protected:
        LogCapture log;
        MSHData out;
    };
}

TEST_F(DE2LoaderTest, LoadEmptiesItsOutputFirstAndKeepsTheModel)
{
    DE2Loader loader;
    std::vector<MSHData> parts(3);
    // A null stream fails, and the three records passed in are emptied first.
    EXPECT_FALSE(loader.load(parts, Ogre::DataStreamPtr(), false));
    EXPECT_TRUE(parts.empty());

    DE2Writer::Model model = ModelFixtures::smallModel();
    ASSERT_TRUE(loader.load(parts, streamOf(DE2Writer::build(model)), false));
    // Records follow the mesh parts, not the parts: three mesh-part records over a file of two
    // parts.
    ASSERT_EQ(3u, parts.size()) << "one record per mesh part, the one without entries too";
    EXPECT_EQ(2u, parts[0].mTriangleCount);
    EXPECT_EQ(1u, parts[1].mTriangleCount);
    EXPECT_EQ(2u, parts[2].mTriangleCount) << "a mesh part without entries names part 0";
    EXPECT_EQ(2u, loader.getDE2File().mPartCount);

    // No mesh parts: read, nothing to draw.
    model.meshParts.clear();
    ASSERT_TRUE(loader.load(parts, streamOf(DE2Writer::build(model)), false));
    EXPECT_TRUE(parts.empty());

    // A mesh part whose part has no triangles still gives a record, all empty.
    model.meshParts = DE2Writer::meshPartPerPart(2);
    model.parts[1].triangles.clear();
    ASSERT_TRUE(loader.load(parts, streamOf(DE2Writer::build(model)), false));
    ASSERT_EQ(2u, parts.size());
    EXPECT_EQ(0u, parts[1].mTriangleCount);
    EXPECT_EQ(0u, parts[1].mPositionCount);
    EXPECT_EQ(0u, parts[1].mTextureCount);
    EXPECT_TRUE(parts[1].mVertexData.empty());

    // A refused model: false, nothing kept.
    std::string bytes = DE2Writer::build(model);
    // Cutting three bytes off the end makes the model fail to read, which also clears the loader's
    // kept DE2 file.
    bytes.resize(bytes.size() - 3);
    EXPECT_FALSE(loader.load(parts, streamOf(bytes), false));
    EXPECT_TRUE(parts.empty());
    EXPECT_EQ(0u, loader.getDE2File().mPartCount);

    // Mesh parts naming one part over and over: a small file must not draw
    // without bound. Part 0 holds 2 of the model's 3 triangles.
    const DE2Writer::Model small = ModelFixtures::smallModel();
    const struct
    {
        size_t copies;
        bool loads;
    } repeats[] = {{2000, true}, {2100, false}};
    for(const auto& r : repeats)
    {
        SCOPED_TRACE(r.copies);
        LogCapture log;
        DE2Writer::Model repeated = small;
        repeated.meshParts.assign(r.copies, small.meshParts[0]);
        EXPECT_EQ(r.loads, loader.load(parts, streamOf(DE2Writer::build(repeated)), true));
        EXPECT_EQ(r.loads ? r.copies : 0u, parts.size());
        EXPECT_EQ(r.loads ? 0u : 1u, log.count("triangles of 3 the model holds; model refused"));
    }
}

TEST_F(DE2LoaderTest, SharedCornersAreStoredOnceInSceneCoordinates)
{
    // Two triangles sharing vertices 1 and 2; vertex 4 is (1, 2, 3).
    const DE2::DE2_File file = onePart({triangle(0, 1, 2, 0, 1, 2), triangle(2, 1, 4, 2, 1, 0)});
    // The second triangle (2, 1, 4) finds 2 and 1 and appends vertex 4 as index 3, which is stored
    // as (1, 2, -3) because z is negated.
    DE2::processPart(file, 0, out);
    EXPECT_EQ(4u, out.mPositionCount);
    ASSERT_EQ(4u, out.mPositions.size());
    EXPECT_EQ(Ogre::Vector3(1, 2, -3), out.mPositions[3]);
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 2, 1, 3}), flat(out.mPositionIndices));
    EXPECT_EQ(2u, out.mTriangleCount);
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 2, 1, 0}), flat(out.mTexCoordIndices));
}

TEST_F(DE2LoaderTest, EqualValuesWithinOneTriangleAreAppendedTwice)
{
    // Vertices 4 and 5 are both (1, 2, 3); UV entries 0 and 3 are both (0, 0, 0).
    const DE2::DE2_File file = onePart({triangle(4, 5, 0, 0, 3, 1), triangle(5, 4, 1, 3, 0, 1)});
    DE2::processPart(file, 0, out);
    // Positions: both copies appended, both corners use the first.
    EXPECT_EQ(4u, out.mPositionCount);
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 2, 0, 0, 3}), flat(out.mPositionIndices));
    // Texture coordinates: each new corner keeps its own entry; a later triangle finds the first.
    EXPECT_EQ(3u, out.mTexCoordCount);
    // UVs 0 and 3 become entries 0 and 1, and UV 1 becomes entry 2. The second triangle (3, 0, 1)
    // then finds the first equal entries: 0, 0, 2.
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 0, 0, 2}), flat(out.mTexCoordIndices));
}

TEST_F(DE2LoaderTest, FlagsChooseTheListAndTheFirstEqualEntryKeepsItsColour)
{
    // Coloured entry 2 equals UV entry 0 in u, v and w but is coloured 30.
    const struct
    {
        uint16_t flags;
        Ogre::ColourValue colour;
        float w;
    } cases[] = {{0, Ogre::ColourValue::White, 0.0f},
                 {1, Ogre::ColourValue(10 / 255.0f, 1, 1), 0.5f},
                 {2, Ogre::ColourValue(10 / 255.0f, 1, 1), 0.5f},
                 {3, Ogre::ColourValue(10 / 255.0f, 1, 1), 0.5f},
                 {4, Ogre::ColourValue::White, 0.0f}};
    // Corner 0 reads UV entry 0 (white, w 0) or coloured entry 0 (red 10, w 0.5), as the flags
    // choose.
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.flags);
        DE2::processPart(onePart({triangle(0, 1, 2, 0, 1, 3, c.flags)}), 0, out);
        ASSERT_EQ(3u, out.mColours.size());
        EXPECT_EQ(c.colour, out.mColours[0]);
        EXPECT_EQ(c.w, out.mTexCoords[0].z);
    }

    // The flags-1 triangle reads coloured entry 2 three times. It equals UV entry 0 in u, v and w,
    // so it finds index 0, and colour takes no part in the match.
    DE2::processPart(onePart({triangle(0, 1, 2, 0, 1, 2, 0), triangle(0, 1, 2, 2, 2, 2, 1)}), 0, out);
    EXPECT_EQ(3u, out.mTexCoordCount);
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 0, 0, 0}), flat(out.mTexCoordIndices));
    EXPECT_EQ(Ogre::ColourValue::White, out.mColours[0]) << "the entry keeps the colour it was made with";
}

TEST_F(DE2LoaderTest, TextureNamesAreSortedWithTheirUVFlags)
{
    // Names 0 (Road.BMP) and 2 (ROAD.bmp) both give road.tex.
    const DE2::DE2_File file = onePart({triangle(0, 1, 2, 0, 1, 2, 0, 0), triangle(0, 1, 2, 0, 1, 2, 1, 1),
                                        triangle(0, 1, 2, 0, 1, 2, 2, 2), triangle(0, 1, 2, 0, 1, 2, 1, 1)});
    DE2::processPart(file, 0, out);
    EXPECT_EQ(2u, out.mTextureCount);
    EXPECT_EQ((std::vector<std::string>{"grass.tex", "road.tex"}), out.mTextureNames);
    EXPECT_EQ((std::vector<bool>{false, true}), out.mUVTextures);
    EXPECT_EQ((std::vector<uint32_t>{1, 0, 1, 0}), out.mTriangleTextures);
}

TEST_F(DE2LoaderTest, EachPartCostsOnlyTheNamesItUses)
{
    // A hostile model of many one-triangle parts over a long name list: making
    // every part once must not cost parts x names (minutes before this held).
    DE2::DE2_File file = onePart({});
    // Name indices are taken modulo 65536 because a triangle's name is 16 bits. Each part uses a
    // single name out of the 200000.
    const uint32_t parts = 20000;
    file.mTextureNames.resize(200000);
    for(size_t i = 0; i < file.mTextureNames.size(); ++i)
        file.mTextureNames[i] = "t" + std::to_string(i) + ".bmp";
    file.mParts.resize(parts);
    file.mPartCount = parts;
    for(uint32_t p = 0; p < parts; ++p)
        file.mParts[p].mTriangles = {triangle(0, 1, 2, 0, 1, 2, 0, static_cast<uint16_t>(p * 3 % 65536))};
    for(uint32_t p = 0; p < parts; ++p)
    {
        DE2::processPart(file, p, out);
        ASSERT_EQ(1u, out.mTextureCount);
        ASSERT_EQ("t" + std::to_string(p * 3 % 65536) + ".tex", out.mTextureNames[0]);
        ASSERT_EQ(std::vector<uint32_t>{0}, out.mTriangleTextures);
    }
}

TEST(DE2TextureNameTest, DerivedFileNames)
{
    // The cases show folders stripped at either slash, the name lowercased, and its last three
    // characters replaced by "tex". A name shorter than three characters is kept whole, and an
    // empty base name gives "tex".
    const std::pair<const char*, const char*> cases[] = {
        {"Textures\\Road1.BMP", "road1.tex"}, {"Road.BMP", "road.tex"}, {"a/b\\C.tga", "c.tex"},
        {"ab", "abtex"},                      {"abc", "tex"},            {"", "tex"},
        {"dir/", "tex"},                      {"x.TEX", "x.tex"},
    };
    for(const auto& c : cases)
        EXPECT_EQ(c.second, DE2::textureFileName(c.first)) << c.first;
}

TEST_F(DE2LoaderTest, CornersAndNormals)
{
    DE2Writer::Model model;
    // In the scene (z negated) the first triangle faces up, the second is degenerate.
    model.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {5, 5, 5}};
    model.uvs = {{0, 0}, {1, 0}, {0, 1}};
    model.parts.resize(1);
    // The second triangle uses vertex 3 three times, so it has no area.
    model.parts[0].triangles = {{{0, 1, 2}, {0, 1, 2}, 0, 0}, {{3, 3, 3}, {2, 2, 2}, 0, 0}};
    model.view = DE2Writer::flatView(model.vertices, model.parts);
    model.textureNames = {"t.bmp"};
    model.meshParts = DE2Writer::meshPartPerPart(1);
    const std::string bytes = DE2Writer::build(model);

    DE2Loader loader;
    std::vector<MSHData> parts;
    ASSERT_TRUE(loader.load(parts, streamOf(bytes), false));
    const MSHData& part = parts.at(0);
    // Six corners, three for each of the two triangles, in triangle order.
    ASSERT_EQ(6u, part.mCornerPositions.size());
    // Corner 2 is vertex (0, 0, 1) with z negated, and its UV (0, 1) gains a third component of 0.
    EXPECT_EQ(Ogre::Vector3(0, 0, -1), part.mCornerPositions[2]);
    EXPECT_EQ(Ogre::Vector3(0, 1, 0), part.mCornerTexCoords[2]);
    EXPECT_EQ(Ogre::ColourValue::White, part.mCornerColours[0]);
    ASSERT_EQ(6u, part.mCornerNormals.size());
    for(int k = 0; k < 3; ++k)
        EXPECT_TRUE(part.mCornerNormals[k].positionEquals(Ogre::Vector3(0, 1, 0), 1e-6f)) << part.mCornerNormals[k];
    EXPECT_EQ(Ogre::Vector3::ZERO, part.mCornerNormals[3]) << "a degenerate triangle keeps a zero normal";
    // 60 floats are 10 for each of the 6 corners. When the last argument of load is true, there
    // are 42 floats, 7 for each corner, 3 fewer per corner, and the corner normals are left empty.
    EXPECT_EQ(60u, part.mVertexData.size());
    EXPECT_TRUE(std::all_of(part.mVertexData.begin(), part.mVertexData.end(), [](float f) { return f == 0.0f; }));
    EXPECT_TRUE(part.mIndexLists.empty());

    ASSERT_TRUE(loader.load(parts, streamOf(bytes), true));
    EXPECT_TRUE(parts[0].mCornerNormals.empty());
    EXPECT_EQ(42u, parts[0].mVertexData.size());
    EXPECT_EQ(6u, parts[0].mCornerPositions.size());
}

TEST_F(DE2LoaderTest, WeldingMatchesTheFirstMatchSearch)
{
    // Values from small sets, so that many corners meet again; +0 and -0 mixed.
    std::mt19937 random(12345);
    DE2::DE2_File file;
    // +0 and -0 compare equal as floats. Mixing them checks that processPart welds them as the
    // reference search does.
    const float values[] = {0.0f, -0.0f, 1.0f, 0.5f, 2.0f};
    std::uniform_int_distribution<int> pick(0, 4);
    for(int i = 0; i < 60; ++i)
    {
        file.mVertices.push_back({values[pick(random)], values[pick(random)], values[pick(random)]});
        file.mUVs.push_back(coord(values[pick(random)], values[pick(random)], 0));
        file.mCoords.push_back(coord(values[pick(random)], values[pick(random)], values[pick(random)],
                                     static_cast<uint8_t>(i)));
    }
    file.mTextureNames = {"a.bmp", "b.bmp"};
    file.mParts.emplace_back();
    std::uniform_int_distribution<int> index(0, 59);
    for(int j = 0; j < 400; ++j)
        file.mParts[0].mTriangles.push_back(
            triangle(index(random), index(random), index(random), index(random), index(random), index(random),
                     static_cast<uint16_t>(pick(random) % 4), static_cast<uint16_t>(j % 2)));
    file.mPartCount = 1;

    DE2::processPart(file, 0, out);
    std::vector<DE2::DE2_Vertex> positions;
    std::vector<DE2::DE2_TextureCoord> coords;
    std::vector<uint32_t> positionIndices, coordIndices;
    referenceWeld(file, file.mParts[0], positions, positionIndices, coords, coordIndices);

    ASSERT_EQ(positions.size(), out.mPositions.size());
    for(size_t i = 0; i < positions.size(); ++i)
        EXPECT_EQ(Ogre::Vector3(positions[i].x, positions[i].y, -positions[i].z), out.mPositions[i]) << i;
    EXPECT_EQ(positionIndices, flat(out.mPositionIndices));
    ASSERT_EQ(coords.size(), out.mTexCoords.size());
    for(size_t i = 0; i < coords.size(); ++i)
    {
        EXPECT_EQ(Ogre::Vector3(coords[i].u, coords[i].v, coords[i].w), out.mTexCoords[i]) << i;
        // The stored red becomes the colour's r, scaled to 0..1.
        EXPECT_EQ(coords[i].red / 255.0f, out.mColours[i].r) << i;
    }
    EXPECT_EQ(coordIndices, flat(out.mTexCoordIndices));
}

TEST_F(DE2LoaderTest, PartsBeyondSixteenBitTextureCoordinatesAreRefused)
{
    // Every corner a new UV entry: 21,845 triangles make 65,535 entries, the
    // most a 16-bit index reaches; one more triangle passes the limit.
    DE2::DE2_File file = onePart({});
    // 65535 distinct UV entries with u = i and w 0.
    file.mUVs.clear();
    for(uint32_t i = 0; i < 65535; ++i)
        file.mUVs.push_back(coord(static_cast<float>(i), 0, 0));
    for(uint32_t j = 0; j < 21845; ++j)
        file.mParts[0].mTriangles.push_back(triangle(0, 1, 2, static_cast<uint16_t>(3 * j),
                                                     static_cast<uint16_t>(3 * j + 1), static_cast<uint16_t>(3 * j + 2)));
    file.mParts[0].mTriangleCount = 21845;
    DE2::processPart(file, 0, out);
    EXPECT_EQ(65535u, out.mTexCoordCount);
    EXPECT_EQ(0u, log.criticalCount());

    // This triangle reads coloured entries with w 0.5 that match no UV entry. At least one more
    // entry is needed, so the whole part is refused and left empty.
    file.mParts[0].mTriangles.push_back(triangle(0, 1, 2, 0, 1, 3, 1));
    DE2::processPart(file, 0, out);
    EXPECT_EQ(0u, out.mTriangleCount);
    EXPECT_TRUE(out.mTexCoords.empty());
    EXPECT_TRUE(out.mPositionIndices.empty());
    EXPECT_EQ(1u, log.count("[CRITICAL]: [DE2::processPart]: part 0 needs more than 65535 texture coordinates"));
}

TEST_F(DE2LoaderTest, PartsThatNameNothingGiveEmptyRecords)
{
    const DE2::DE2_File good = onePart({triangle(0, 1, 2, 0, 1, 2)});
    DE2::processPart(good, 0, out);
    ASSERT_EQ(1u, out.mTriangleCount);
    // Part index 1 is beyond mPartCount 1. It gives an empty record without a critical log line.
    DE2::processPart(good, 1, out);
    EXPECT_EQ(0u, out.mTriangleCount) << "a part index beyond the parts";
    EXPECT_TRUE(out.mPositions.empty());
    EXPECT_EQ(0u, log.criticalCount());

    // Files made in memory are checked too.
    const DE2::DE2_Triangle bad[] = {triangle(0, 1, 6, 0, 1, 2), triangle(0, 1, 2, 0, 1, 4),
                                     triangle(0, 1, 2, 0, 1, 4, 2), triangle(0, 1, 2, 0, 1, 2, 0, 3)};
    for(const DE2::DE2_Triangle& t : bad)
    {
        log.clear();
        DE2::processPart(onePart({t}), 0, out);
        EXPECT_EQ(0u, out.mTriangleCount);
        EXPECT_EQ(1u, log.criticalCount());
    }

    // A position that equals nothing still gets an index of its own.
    DE2::DE2_File nan = onePart({triangle(0, 1, 2, 0, 1, 2), triangle(0, 0, 0, 0, 0, 0)});
    // NaN equals nothing, itself included, so no search finds it. Its corners must still get
    // indices below the position count.
    nan.mVertices[0].x = std::nanf("");
    DE2::processPart(nan, 0, out);
    for(uint32_t i : flat(out.mPositionIndices))
        EXPECT_LT(i, out.mPositionCount);
}

TEST_F(DE2LoaderTest, ArchiveFormReadsOnlyTheFile)
{
    // A model cut short in the archive is followed by a whole one: the reader
    // must stop at its own file's end, not finish it with the next file's bytes.
    const std::string whole = DE2Writer::build(ModelFixtures::largeModel(5000));
    PFWriter archive;
    // The cut copy lacks its last 8 bytes and lies in the archive just before the whole copy.
    archive.addFile("data/models", "cut.de2", whole.substr(0, whole.size() - 8));
    archive.addFile("data/models", "whole.de2", whole);
    ArchiveDir dir;
    PFLoader pf;
    ASSERT_TRUE(dir.open(pf, "models.pf", archive));

    DE2Loader loader;
    std::vector<MSHData> parts;
    // All 5000 triangles are read, with three corner positions each.
    ASSERT_TRUE(loader.load(parts, pf, "data/models", "whole.de2", true));
    size_t triangles = 0;
    for(const MSHData& part : parts)
    {
        triangles += part.mTriangleCount;
        EXPECT_EQ(3u * part.mTriangleCount, part.mCornerPositions.size());
        EXPECT_EQ(8u, part.mTextureCount);
    }
    EXPECT_EQ(5000u, triangles);

    log.clear();
    EXPECT_FALSE(loader.load(parts, pf, "data/models", "cut.de2", true));
    EXPECT_TRUE(parts.empty());
    EXPECT_TRUE(log.contains("[CRITICAL]: [DE2::readDE2]: cut.de2: a count of 1 in the mesh-part section is larger than the file"))
        << log.lines().at(0);
    // A file the archive does not hold also fails.
    EXPECT_FALSE(loader.load(parts, pf, "data/models", "missing.de2", true));
}
