// Reading DE2 model files: every section as stored, the sync over junk, the
// quantised boxes, and refusing damaged or hostile files without reading past
// them, recursing without bound, taking memory the file cannot fill or keeping
// half a model.
#include "formats/DE2.h"
#include "state/FileView.h"
#include "support/LogCapture.h"
#include "support/ModelFixtures.h"
#include "writers/BinaryWriter.h"
#include "writers/DE2Writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    // Every read in this fixture goes through a view named "test.de2", the name the hostile cases
    // expect to find in the logged line.
    bool read(const std::string& bytes, DE2::DE2_File& file)
    {
        FileView view(bytes, "test.de2");
        return DE2::readDE2(view, file);
    }

    // Copies the four bytes into a float in machine byte order, so the expected w below is built
    // from the same bytes the reader stores.
    float floatOf(const uint8_t (&b)[4])
    {
        float f;
        std::memcpy(&f, b, 4);
        return f;
    }

    // A part tree of a root and a chain of `depth` quantised levels, the last a leaf.
    std::string chainTree(unsigned int depth)
    {
        // The root is six floats (min 0, max 100) and a child count of 1. Each level adds a 4-byte
        // scale, six box bytes (1 for min, 200 for max) and a child count: 1, or 0 on the last
        // level. Only that last, childless node is followed by a leaf index. A chain of depth n
        // therefore takes 26 + 12n + 2 bytes.
        BinaryWriter out;
        for(int k = 0; k < 6; ++k)
            out.f32(k < 3 ? 0.0f : 100.0f);
        out.u16(1);
        for(unsigned int level = 1; level <= depth; ++level)
        {
            out.f32(0.1f);
            for(int k = 0; k < 6; ++k)
                out.u8(k < 3 ? 1 : 200);
            out.u16(level == depth ? 0 : 1);
        }
        out.u16(0);   // the leaf: triangle 0
        return out.str();
    }

    // Each test starts from a fresh small model and an empty file. The log capture counts critical
    // lines, so a test can check that a refusal logged exactly once.
    class DE2ReadTest : public ::testing::Test
    {
    protected:
        LogCapture log;
        DE2Writer::Model model = ModelFixtures::smallModel();
        DE2::DE2_File file;
    };
}

TEST_F(DE2ReadTest, ReadsEverySectionAsStored)
{
    // The fixture built as it stands must read with no critical line. The values below are those
    // the small model writes.
    ASSERT_TRUE(read(DE2Writer::build(model), file));
    EXPECT_EQ(0u, log.criticalCount());

    EXPECT_EQ(5u, file.mVertexCount);
    ASSERT_EQ(5u, file.mVertices.size());
    EXPECT_EQ(3.0f, file.mVertices[4].z) << "the file keeps its own z";

    // A UV record takes w 0 and white.
    ASSERT_EQ(4u, file.mUVs.size());
    EXPECT_EQ(0.25f, file.mUVs[0].u);
    EXPECT_EQ(0.5f, file.mUVs[0].v);
    EXPECT_EQ(0.0f, file.mUVs[0].w);
    EXPECT_EQ(255, file.mUVs[0].red);
    EXPECT_EQ(255, file.mUVs[0].blue);

    ASSERT_EQ(2u, file.mLights.size());
    EXPECT_EQ(-7.0f, file.mLights[1].mPosition.x);
    EXPECT_EQ(0.125f, file.mLights[0].mBlue);
    EXPECT_EQ(20000.0f, file.mLights[0].mRange);
    EXPECT_EQ(1.0f, file.mLights[0].mConstantAttenuation);

    ASSERT_EQ(2u, file.mPartCount);
    ASSERT_EQ(2u, file.mParts.size());
    EXPECT_EQ(0xCAFEu, file.mParts[0].mPartValue);
    ASSERT_EQ(2u, file.mParts[0].mTriangles.size());
    const DE2::DE2_Triangle& t = file.mParts[0].mTriangles[1];
    EXPECT_EQ(1, t.vertex[0]);
    EXPECT_EQ(2, t.texCoord[2]);
    EXPECT_EQ(2, t.flags);
    EXPECT_EQ(1, t.name);
    EXPECT_TRUE(file.mParts[0].mFaceNormals.empty());

    // Part 0 has a tree of one leaf per triangle; part 1 none (tree flag 0).
    ASSERT_EQ(2u, file.mCollisionTrees.size());
    const DE2::DE2_CollisionInfo& root = file.mCollisionTrees[0];
    // Part 0's own tree root and the view's root differ in y (0 against 2), so each box is taken
    // from its own section.
    EXPECT_EQ(Ogre::Vector3(10, 0, 10), root.mBox.mMax);
    ASSERT_EQ(2u, root.mChildren.size());
    EXPECT_EQ(-1, root.mLeaf);
    EXPECT_EQ(1, root.mChildren[1].mLeaf);
    const DE2::DE2_CollisionInfo& none = file.mCollisionTrees[1];
    EXPECT_TRUE(none.mChildren.empty());
    EXPECT_EQ(-1, none.mLeaf);
    EXPECT_EQ(Ogre::Vector3::ZERO, none.mBox.mMax);

    // One wrapper whose only child is the file's root.
    ASSERT_EQ(1u, file.mViewHierarchy.size());
    EXPECT_EQ(-1, file.mViewHierarchy[0].mLeaf);
    EXPECT_EQ(Ogre::Vector3::ZERO, file.mViewHierarchy[0].mBox.mMax);
    ASSERT_EQ(1u, file.mViewHierarchy[0].mChildren.size());
    const DE2::DE2_CollisionInfo& top = file.mViewHierarchy[0].mChildren[0];
    EXPECT_EQ(Ogre::Vector3(10, 2, 10), top.mBox.mMax);
    ASSERT_EQ(2u, top.mChildren.size());
    EXPECT_EQ(1, top.mChildren[1].mLeaf);

    // Texture names keep their case and backslashes. Terrain names come back lower case and
    // without their path, as the names test further down shows in detail.
    EXPECT_EQ((std::vector<std::string>{"Textures\\Road.BMP", "grass.bmp"}), file.mTextureNames);
    EXPECT_EQ((std::vector<std::string>{"grass.bmp", "road.tra"}), file.mTerrainNames);
    EXPECT_EQ(2u, file.mTextureNameCount);
    EXPECT_EQ(2u, file.mTerrainNameCount);
    // The mesh part without entries has part index 0.
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 0}), file.mMeshParts);
    EXPECT_EQ(3u, file.mMeshPartCount);
}

TEST_F(DE2ReadTest, ColouredListComesFromTheShortOrTheLongSection)
{
    DE2Writer::Coord shortRecord;
    shortRecord.u = 0.5f;
    shortRecord.v = 0.25f;
    shortRecord.red = 10;
    shortRecord.green = 20;
    shortRecord.blue = 30;
    shortRecord.fourth = 0x3F;
    const struct
    {
        size_t shortCount;
        size_t longCount;
        bool expectShort;
        size_t expectCount;
    } cases[] = {{2, 3, true, 2}, {0, 3, false, 3}, {0, 0, false, 0}, {1, 0, true, 1}};
    for(const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.shortCount) + " short, " + std::to_string(c.longCount) + " long");
        DE2Writer::Model m = ModelFixtures::smallModel();
        m.shortCoords.assign(c.shortCount, shortRecord);
        // Resizing keeps the fixture's own long records and pads with copies of the first. This is
        // why the long case below still sees u 1.0 in record 1.
        m.longCoords.resize(c.longCount, m.longCoords[0]);
        if(c.expectCount == 0)
        {
            // Only the triangle that uses the UV list stays.
            m.parts[0].triangles.resize(1);
            // Dropping a triangle leaves a leaf index beyond part 0, so the tree is rebuilt flat
            // over the one remaining triangle.
            m.parts[0].tree = DE2Writer::flatTree(m.vertices, m.parts[0].triangles);
            m.parts[1].triangles.clear();
        }
        // Triangles with either low flag bit set index the coloured list (triangle 1, flags 2, is
        // the one the coloured-index hostile case moves). Pointing them at 0 keeps them inside
        // even a one-record list.
        for(auto& part : m.parts)
            for(auto& tri : part.triangles)
                if(tri.flags & 3)
                    tri.texCoord[0] = tri.texCoord[1] = tri.texCoord[2] = 0;
        // Clearing between cases keeps one case's lists from showing up in the next.
        file.Clear();
        ASSERT_TRUE(read(DE2Writer::build(m), file));
        // mShortCoords records which of the two sections filled mCoords.
        EXPECT_EQ(c.expectShort, file.mShortCoords);
        EXPECT_EQ(c.expectCount, file.mCoordCount);
        ASSERT_EQ(c.expectCount, file.mCoords.size());
        if(c.expectShort)
        {
            const DE2::DE2_TextureCoord& t = file.mCoords[0];
            EXPECT_EQ(0.5f, t.u);
            EXPECT_EQ(0.25f, t.v);
            EXPECT_EQ(10, t.red);
            EXPECT_EQ(30, t.blue);
            // The colour bytes and the fourth byte double as w's bit pattern.
            EXPECT_EQ(floatOf({10, 20, 30, 0x3F}), t.w);
        }
        else if(c.expectCount)
        {
            EXPECT_EQ(0.75f, file.mCoords[0].w);
            EXPECT_EQ(51, file.mCoords[0].blue);
            EXPECT_EQ(1.0f, file.mCoords[1].u);
        }
    }
}

TEST_F(DE2ReadTest, QuantisedBoxesDecodeFromTheirParentsDecodedBox)
{
    DE2Writer::Tree tree;
    tree.box = {100, 0, -50, 200, 100, 50};
    DE2Writer::QuantisedNode child;
    child.scale = 0.5f;
    const uint8_t bytes[6] = {0, 2, 4, 10, 12, 14};
    std::memcpy(child.bytes, bytes, 6);
    DE2Writer::QuantisedNode grandchild;
    grandchild.scale = 0.25f;
    const uint8_t inner[6] = {4, 4, 4, 8, 8, 8};
    std::memcpy(grandchild.bytes, inner, 6);
    grandchild.leaf = 1;
    child.children.push_back(grandchild);
    tree.children.push_back(child);
    model.parts[0].tree = tree;

    ASSERT_TRUE(read(DE2Writer::build(model), file));
    const DE2::DE2_CollisionInfo& node = file.mCollisionTrees[0].mChildren.at(0);
    // Each byte is scaled and added to the parent's decoded min. For the child with scale 0.5: min
    // = (100+0, 0+1, -50+2) and max = (100+5, 0+6, -50+7). The grandchild with scale 0.25 works
    // from the child's min (100, 1, -48): bytes 4 add 1 and bytes 8 add 2.
    EXPECT_EQ(Ogre::Vector3(100, 1, -48), node.mBox.mMin);
    EXPECT_EQ(Ogre::Vector3(105, 6, -43), node.mBox.mMax);
    EXPECT_EQ(-1, node.mLeaf);
    const DE2::DE2_CollisionInfo& leaf = node.mChildren.at(0);
    EXPECT_EQ(Ogre::Vector3(101, 2, -47), leaf.mBox.mMin);
    EXPECT_EQ(Ogre::Vector3(102, 3, -46), leaf.mBox.mMax);
    EXPECT_EQ(1, leaf.mLeaf);

    // One node on its own: scale 0, six zero bytes, no children, leaf 0.
    FileView leafNode(std::string(14, '\0'), "leaf");
    DE2::DE2_CollisionInfo parent;
    EXPECT_EQ(1, DE2::loadCollisionInfo(file, parent, node.mBox, leafNode, 0));
    // With scale 0 both corners collapse onto the parent box's min, here (100, 1, -48).
    EXPECT_EQ(node.mBox.mMin, parent.mChildren.at(0).mBox.mMax);
}

TEST_F(DE2ReadTest, NamesAreCutAtTheirFirstNulAndTerrainNamesAtTheirPath)
{
    model.textureNames = {"abc", std::string("ab\0cd", 5), "Data\\Mixed/Case.BMP"};
    model.terrainNames = {"Data/Tracks/Grass.BMP", "Data\\Tracks\\Grass.BMP", "SAND.TRA", "dir/", std::string("a\0B", 3)};
    ASSERT_TRUE(read(DE2Writer::build(model), file));
    EXPECT_EQ((std::vector<std::string>{"abc", "ab", "Data\\Mixed/Case.BMP"}), file.mTextureNames);
    // Terrain names are cut at the first NUL, lower-cased and stripped after the last slash of
    // either kind. So "dir/" leaves an empty name and "a\0B" gives "a".
    EXPECT_EQ((std::vector<std::string>{"grass.bmp", "grass.bmp", "sand.tra", "", "a"}), file.mTerrainNames);

    // Without a terminating NUL the name is all of its bytes.
    model.terminateNames = false;
    file.Clear();
    ASSERT_TRUE(read(DE2Writer::build(model), file));
    EXPECT_EQ("abc", file.mTextureNames[0]);
}

TEST_F(DE2ReadTest, EmptyListsAndEmptyPartsRead)
{
    model.parts[1].triangles.clear();
    model.lights.clear();
    model.meshParts.clear();
    // Part 1 is now empty, so the view is rebuilt to match the parts that remain.
    model.view = DE2Writer::flatView(model.vertices, model.parts);
    ASSERT_TRUE(read(DE2Writer::build(model), file));
    EXPECT_TRUE(file.mParts[1].mTriangles.empty());
    EXPECT_TRUE(file.mLights.empty());
    EXPECT_TRUE(file.mMeshParts.empty());

    // No parts at all: the skipped section follows the part count directly.
    model.parts.clear();
    model.view = DE2Writer::ViewNode();
    file.Clear();
    ASSERT_TRUE(read(DE2Writer::build(model), file));
    EXPECT_EQ(0u, file.mPartCount);
    // The view still has its wrapper and a root below it, but no leaf.
    EXPECT_EQ(-1, file.mViewHierarchy[0].mChildren[0].mLeaf);
}

TEST_F(DE2ReadTest, EveryTruncationIsRefusedWithOneLogLine)
{
    const std::string bytes = DE2Writer::build(model);
    // Every prefix length from 0 up to one byte short is tried, so every field's read meets the
    // end of the file at least once.
    for(size_t length = 0; length < bytes.size(); ++length)
    {
        SCOPED_TRACE(length);
        log.clear();
        file.Clear();
        file.mVertexCount = 99;   // a refused read must not leave a half model either
        ASSERT_FALSE(read(bytes.substr(0, length), file));
        EXPECT_EQ(1u, log.criticalCount());
        EXPECT_EQ(0u, file.mVertexCount);
        EXPECT_TRUE(file.mParts.empty());
        EXPECT_TRUE(file.mViewHierarchy.empty());
    }
}

TEST_F(DE2ReadTest, HostileFilesAreRefused)
{
    using Mutation = std::function<void(DE2Writer::Model&)>;
    using Patch = std::function<void(std::string&)>;
    // Writes v over four bytes, least significant first.
    const auto patchU32 = [](std::string& bytes, size_t at, uint32_t v) {
        for(int k = 0; k < 4; ++k)
            bytes[at + k] = static_cast<char>(v >> (8 * k));
    };
    // The four marker bytes the reader syncs on, the same ones the Find_xV4 test below searches
    // for.
    const std::string marker("\x78\x56\x34\x12");
    const struct
    {
        const char* name;
        Mutation mutate;
        Patch patch;
        const char* logged;
    } cases[] = {
        {"vertex index beyond the vertices", [](auto& m) { m.parts[0].triangles[0].vertex[2] = 5; }, nullptr,
         "beyond the lists"},
        {"UV index beyond the UV list", [](auto& m) { m.parts[0].triangles[0].texCoord[0] = 4; }, nullptr,
         "beyond the lists"},
        {"coloured index beyond the coloured list", [](auto& m) { m.parts[0].triangles[1].texCoord[1] = 3; }, nullptr,
         "beyond the lists"},
        {"UV flags on an index only the coloured list has",
         [](auto& m) {
             // The coloured list now has an index 8 but the UV list has 4 records. Triangle 0 uses
             // the UV list, so index 8 must be refused, not looked up in the longer list.
             m.longCoords.resize(9);
             m.parts[0].triangles[0].texCoord[0] = 8;
         },
         nullptr, "beyond the lists"},
        {"name beyond the texture names", [](auto& m) { m.parts[1].triangles[0].name = 2; }, nullptr,
         "names texture 2 of 2"},
        {"tree leaf beyond the part's triangles", [](auto& m) { m.parts[0].tree->children[1].leaf = 2; }, nullptr,
         "triangle 2 of 2"},
        {"tree leaf 0xFFFE", [](auto& m) { m.parts[0].tree->children[0].leaf = -2; }, nullptr, "triangle 65534"},
        {"view leaf beyond the parts", [](auto& m) { m.view.children[1].leaf = 2; }, nullptr, "part 2 of 2"},
        // Found by fuzzing: the engine stops the game on a scene node put at such a place.
        {"vertex that is not a number", [](auto& m) { m.vertices[1].y = std::nanf(""); }, nullptr,
         "a vertex is not a finite number"},
        {"lamp placed nowhere", [](auto& m) { m.lights[1].values[2] = std::nanf(""); }, nullptr,
         "a light's value is not a finite number"},
        {"lamp of endless range", [](auto& m) { m.lights[0].values[6] = HUGE_VALF; }, nullptr,
         "a light's value is not a finite number"},
        {"tree deeper than the limit",
         [](auto& m) {
             m.parts[0].tree.reset();
             // One level past the limit, so the depth check itself is reached and refused.
             m.parts[0].rawTree = chainTree(DE2::MaxTreeDepth + 1);
         },
         nullptr, "deeper than 256"},
        {"a very deep tree",
         [](auto& m) {
             m.parts[0].tree.reset();
             // About 2.4 MB of levels. The reader must refuse at the limit rather than recurse
             // 200,000 levels deep.
             m.parts[0].rawTree = chainTree(200000);
         },
         nullptr, "deeper than 256"},
        {"vertex count beyond the file", nullptr,
         [&](auto& b) { patchU32(b, std::string("small test model").size() + 1 + 4, 0xFFFFFFFF); },
         "larger than the file"},
        {"name length beyond the file", nullptr,
         [&](auto& b) { patchU32(b, b.find("Data/Tracks/Grass.BMP") - 4, 0x7FFFFFFF); }, "longer than the file"},
        {"header without its end", nullptr, [](auto& b) { b = "no end of header"; }, "no end"},
        {"no markers at all", nullptr,
         [&](auto& b) {
             // Zeroing the first byte of each occurrence means the next search from the start
             // finds the following one, until no marker is left.
             for(size_t at = b.find(marker); at != std::string::npos; at = b.find(marker))
                 b[at] = 0;
         },
         "marker is missing"},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case mutates a fresh model, then patches the built bytes if it has a patch.
        DE2Writer::Model hostile = ModelFixtures::smallModel();
        if(c.mutate)
            c.mutate(hostile);
        std::string bytes = DE2Writer::build(hostile);
        if(c.patch)
            c.patch(bytes);
        log.clear();
        file.Clear();
        EXPECT_FALSE(read(bytes, file));
        ASSERT_EQ(1u, log.criticalCount());
        // The line names its level, the reading function and the view's name, then the reason.
        EXPECT_NE(std::string::npos, log.lines()[0].find("[CRITICAL]: [DE2::readDE2]: test.de2: ")) << log.lines()[0];
        EXPECT_NE(std::string::npos, log.lines()[0].find(c.logged)) << log.lines()[0];
        // A refused file keeps no parts or vertices read before the fault.
        EXPECT_TRUE(file.mParts.empty());
        EXPECT_TRUE(file.mVertices.empty());
    }
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Address and thread sanitizer builds reserve a very large address space, which the limit set
// below could not hold.
TEST_F(DE2ReadTest, ChildCountsTakeNoMoreMemoryThanTheFileFills)
{
    // A chain as deep as allowed in which every node claims 65,535 children:
    // each claim fits the bytes left (about 900 KiB of zeros), but reserving
    // every one of them would take near 1 GiB for a file of 1 MiB.
    BinaryWriter tree;
    for(int k = 0; k < 6; ++k)
        tree.f32(0.0f);
    // Each node here claims 65,535 children. Only the first child of each level is the next level;
    // the zeros after the chain are read as leaf nodes.
    tree.u16(0xFFFF);
    for(unsigned int level = 1; level <= DE2::MaxTreeDepth; ++level)
    {
        tree.f32(1.0f);
        tree.zeros(6);
        tree.u16(0xFFFF);
    }
    // 65,535 leaves of 14 bytes each, 917,490 bytes in all. The deepest node's claim is filled,
    // but its parents' remaining claims run past the end of the file.
    tree.zeros(0xFFFF * 14);
    model.parts[0].tree.reset();
    model.parts[0].rawTree = tree.str();
    const std::string bytes = DE2Writer::build(model);

    // Read in a child process whose address space may grow by 256 MiB only.
    const pid_t child = fork();
    ASSERT_NE(-1, child);
    // The child uses _exit on every path, so it never returns into the test runner it was forked
    // from.
    if(child == 0)
    {
        long pages = 0;
        std::FILE* statm = std::fopen("/proc/self/statm", "r");
        if(!statm || std::fscanf(statm, "%ld", &pages) != 1)
            _exit(4);
        std::fclose(statm);
        // The first field of statm is the process's current size in pages. For example, 50,000
        // pages of 4096 bytes (about 195 MiB) plus 256 MiB gives a limit near 451 MiB.
        const rlim_t limit = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (rlim_t(256) << 20);
        const rlimit bound = {limit, limit};
        if(setrlimit(RLIMIT_AS, &bound) != 0)
            _exit(4);
        try
        {
            DE2::DE2_File hostile;
            _exit(read(bytes, hostile) ? 1 : 0);
        }
        catch(const std::bad_alloc&)
        {
            _exit(3);
        }
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status)) << "the reader died of signal " << WTERMSIG(status);
    EXPECT_EQ(0, WEXITSTATUS(status)) << "1: the file was read; 3: out of memory; 4: no limit could be set";
}
#endif

// A chain exactly as deep as the limit is accepted. Following first children counts its levels
// down to the leaf chainTree writes as 0.
TEST_F(DE2ReadTest, TreesUpToTheDepthLimitAreRead)
{
    model.parts[0].tree.reset();
    model.parts[0].rawTree = chainTree(DE2::MaxTreeDepth);
    ASSERT_TRUE(read(DE2Writer::build(model), file));
    const DE2::DE2_CollisionInfo* node = &file.mCollisionTrees[0];
    unsigned int depth = 0;
    while(!node->mChildren.empty())
    {
        node = &node->mChildren[0];
        ++depth;
    }
    EXPECT_EQ(DE2::MaxTreeDepth, depth);
    EXPECT_EQ(0, node->mLeaf);
}

TEST_F(DE2ReadTest, NullOrEmptyStreamsLeaveTheFileAlone)
{
    file.mVertexCount = 42;
    // A null stream and a view with no bytes are both refused without a log line, and the file
    // keeps its 42.
    EXPECT_FALSE(DE2::readDE2(Ogre::DataStreamPtr(), file));
    FileView closed;
    EXPECT_FALSE(DE2::readDE2(closed, file));
    EXPECT_EQ(42u, file.mVertexCount);
    EXPECT_EQ(0u, log.criticalCount());

    // A stream is read from where it stands, as an archive's stream stands at its file.
    DE2::DE2_File fromStream;
    Ogre::DataStreamPtr stream = FileView("other file's bytes" + DE2Writer::build(model), "m").createStream();
    // The prefix "other file's bytes" is 18 characters, so the model starts at position 18, where
    // the reader begins.
    stream->seek(18);
    EXPECT_TRUE(DE2::readDE2(stream, fromStream));
    EXPECT_EQ(5u, fromStream.mVertexCount);
}

TEST(DE2SearchTest, FindersReturnTheFirstEqualEntryFromStart)
{
    const std::vector<DE2::DE2_Vertex> vertices = {{1, 2, 3}, {0, 0, 0}, {1, 2, 3}, {-0.0f, 0, 0}};
    // FindVertex searches from the given start index and returns the first equal entry, or -1 when
    // there is none or the start lies past the end.
    EXPECT_EQ(0, DE2::FindVertex(vertices, {1, 2, 3}, 0));
    EXPECT_EQ(2, DE2::FindVertex(vertices, {1, 2, 3}, 1));
    // Floats compare with ==, so -0 matches the 0 at index 1 before the -0 at index 3 is reached.
    EXPECT_EQ(1, DE2::FindVertex(vertices, {-0.0f, 0, 0}, 0)) << "-0 equals 0";
    EXPECT_EQ(-1, DE2::FindVertex(vertices, {1, 2, 3}, 3));
    EXPECT_EQ(-1, DE2::FindVertex(vertices, {1, 2, 3}, 9));

    DE2::DE2_TextureCoord a;
    a.u = 0.5f;
    DE2::DE2_TextureCoord b = a;
    b.red = 0;   // colours are not compared
    // FindTexCoor returns 0 although red differs. Starting at 1, past the single entry, gives -1.
    EXPECT_EQ(0, DE2::FindTexCoor({a}, b, 0));
    EXPECT_EQ(-1, DE2::FindTexCoor({a}, b, 1));

    LogCapture log;
    std::string bytes = std::string("ab") + "\x78\x56\x34\x12" + "c" + "\x78\x56\x34\x12" + "d";
    FileView view(bytes, "markers");
    // Asking for 2 leaves the view just past the second marker, before "d".
    EXPECT_TRUE(DE2::Find_xV4(view, 2));
    EXPECT_EQ(bytes.size() - 1, view.tell());
    view.seek(0);
    // There are only two markers, so asking for 3 fails and the view stays at 0, where it started.
    EXPECT_FALSE(DE2::Find_xV4(view, 3));
    EXPECT_EQ(0u, view.tell());
}
