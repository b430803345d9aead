// The steps of the track scene builder that need no render system: merging the
// model's parts, lamps and the shadow light, the refusals of initParts and the
// terrain maps. The built scene itself is checked under Xvfb (e2e scene_check).
#include "scene/StaticMeshProcesser.h"

#include "SampleModels.h"
#include "app/LoaderListener.h"
#include "formats/MSHData.h"
#include "support/CollisionModels.h"
#include "support/DebugScene.h"
#include "support/TrackFixture.h"
#include "writers/TRAWriter.h"

#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

// The Lua headers are plain C, so they are included with C linkage for the lua_State calls below.
extern "C"
{
#include <lauxlib.h>
#include <lualib.h>
}

using Ogre::Vector3;

namespace
{
    // Keeps every progress report in the order received, so a test can compare the texts initParts
    // sent against an expected list.
    struct Reports : public LoaderListener
    {
        void loadState(float fraction, const std::string& text) override { seen.emplace_back(fraction, text); }
        std::vector<std::pair<float, std::string>> seen;
    };

    // Owns a fresh Lua state with the standard libraries opened for the life of a test and closes
    // it on destruction.
    struct Lua
    {
        Lua() : L(luaL_newstate()) { luaL_openlibs(L); }
        ~Lua() { lua_close(L); }
        // A nonzero result from luaL_dostring fails the test and prints the Lua error message left
        // on top of the stack; the ASSERT returns from run only, not from the calling test.
        void run(const char* code) { ASSERT_EQ(0, luaL_dostring(L, code)) << lua_tostring(L, -1); }
        lua_State* L;
    };

    // A part whose triangle j uses texture textures[j], every corner at (j, 0, 0).
    MSHData partOf(const std::vector<std::string>& names, const std::vector<bool>& flags,
                   const std::vector<uint32_t>& textures)
    {
        // Texture names and their flags are parallel vectors, and mTextureCount follows the names;
        // triangle j's corners are (j, 0, 0), (j, 1, 0) and (j, 2, 0), and each corner's texture
        // coordinate is (j, 0, 0).
        MSHData part;
        part.mTextureNames = names;
        part.mUVTextures = flags;
        part.mTextureCount = static_cast<uint32_t>(names.size());
        part.mTriangleTextures = textures;
        part.mTriangleCount = static_cast<uint32_t>(textures.size());
        for(size_t j = 0; j < textures.size(); ++j)
            for(int c = 0; c < 3; ++c)
            {
                part.mCornerPositions.emplace_back(float(j), float(c), 0.0f);
                part.mCornerTexCoords.emplace_back(float(j), 0.0f, 0.0f);
                part.mCornerColours.emplace_back(1.0f, 1.0f, 1.0f);
            }
        return part;
    }

    // Each array is read as position x, y, z, then red, green, blue, then range and constant
    // attenuation.
    DE2::DE2_File withLights(const std::vector<std::array<float, 8>>& lights)
    {
        DE2::DE2_File file;
        for(const auto& l : lights)
        {
            DE2::DE2_Light light;
            light.mPosition = Vector3(l[0], l[1], l[2]);
            light.mRed = l[3];
            light.mGreen = l[4];
            light.mBlue = l[5];
            light.mRange = l[6];
            light.mConstantAttenuation = l[7];
            file.mLights.push_back(light);
        }
        return file;
    }
}

TEST(StaticMeshProcesserSceneTest, MergingGroupsTrianglesByTextureAndFlagInOrderOfFirstUse)
{
    StaticMeshProcesser track;
    std::map<std::string, StaticMeshProcesser::mergedInfo> records;
    std::vector<MSHData> merged;
    // Part 1: road (flag) on triangles 0 and 2, wall (no flag) on 1.
    track.mergeMSH(partOf({"road.tex", "wall.tex"}, {true, false}, {0, 1, 0}), records, merged);
    // Part 2: road again with the flag, then road without it, and sand.
    MSHData second = partOf({"road.tex", "sand.tex"}, {true, true}, {1, 0});
    // The first merge of part 2 has both flags set; the second clears road's flag, which opens a
    // fourth group and adds sand's triangle a second time.
    track.mergeMSH(second, records, merged);
    second.mUVTextures = {false, true};
    track.mergeMSH(second, records, merged);

    // Groups are keyed by texture name and flag together, so road with and without the flag are
    // two merged parts, in order of first appearance.
    ASSERT_EQ(4u, merged.size());
    const std::vector<std::pair<std::string, bool>> expected = {
        {"road.tex", true}, {"wall.tex", false}, {"sand.tex", true}, {"road.tex", false}};
    for(size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(std::vector<std::string>{expected[i].first}, merged[i].mTextureNames) << i;
        EXPECT_EQ(expected[i].second, bool(merged[i].mUVTextures[0])) << i;
        EXPECT_EQ(merged[i].mTriangleCount * 3, merged[i].mCornerPositions.size());
        // Each merged part holds one texture, so every triangle points at index 0.
        EXPECT_EQ(std::vector<uint32_t>(merged[i].mTriangleCount, 0), merged[i].mTriangleTextures);
    }
    // The flagged road: part 1's triangles 0 and 2, then part 2's triangle 1, in order.
    ASSERT_EQ(3u, merged[0].mTriangleCount);
    EXPECT_EQ(Vector3(0, 0, 0), merged[0].mCornerPositions[0]);
    // Corner 4 is triangle 1, corner 1: part 1's triangle 2, at (2, 1, 0); corner 8 is triangle 2,
    // corner 2: part 2's triangle 1, at (1, 2, 0).
    EXPECT_EQ(Vector3(2, 1, 0), merged[0].mCornerPositions[4]);
    EXPECT_EQ(Vector3(1, 2, 0), merged[0].mCornerPositions[8]);
    EXPECT_EQ(2u, merged[2].mTriangleCount);   // sand: part 2's triangle 0, from both merges with the flag
    EXPECT_EQ(1u, merged[3].mTriangleCount);   // the road without the flag
}

TEST(StaticMeshProcesserSceneTest, LampsGetMasksByRangeAndTheShadowLightFollowsTheOption)
{
    Lua lua;
    // Globals createLights reads for the shadow light: a 90 degree outer angle should come out as
    // pi/2 radians below.
    lua.run("Scene = { ShadowMapSize = 512 } Model = { ShadowLightOuterAngle = 90, ShadowLightInnerAngle = 80 }");
    for(bool shadows : {false, true})
    {
        SCOPED_TRACE(shadows);
        DebugScene scene;
        GameState state{KWCarFactory()};
        state.mShadows = shadows;
        StaticMeshProcesser track;
        // The middle lamp's range of 20000 is the one expected to take mask 1 and become the
        // global light; the others take mask 2.
        track.createLights(lua.L, scene.get(),
                           withLights({{{1, 2, 5, 1, 0.5f, 0.25f, 100, 1}},
                                       {{0, 1000, 0, 1, 1, 1, 20000, 1}},
                                       {{-3, 4, -5, 0, 0, 1, 300, 0.5f}}}),
                           state);
        const struct
        {
            const char* name;
            uint32_t mask;
            Vector3 position;
        } lamps[] = {{"Lamp_1", 2, {1, 2, -5}}, {"Lamp_2", 1, {0, 1000, 0}}, {"Lamp_3", 2, {-3, 4, 5}}};
        for(const auto& lamp : lamps)
        {
            Ogre::Light* light = scene.get()->getLight(lamp.name);
            EXPECT_EQ(lamp.mask, light->getLightMask()) << lamp.name;
            EXPECT_EQ(Ogre::Light::LT_POINT, light->getType());
            EXPECT_FALSE(light->getCastShadows());
            EXPECT_EQ(lamp.position, light->getParentSceneNode()->_getDerivedPosition()) << lamp.name;
        }
        Ogre::Light* first = scene.get()->getLight("Lamp_1");
        EXPECT_EQ(100.0f, first->getAttenuationRange());
        EXPECT_EQ(1.0f, first->getAttenuationConstant());
        // Only the constant term from the file is set; the quadratic term stays zero.
        EXPECT_EQ(0.0f, first->getAttenuationQuadric());
        EXPECT_EQ(Ogre::ColourValue(1, 0.5f, 0.25f), first->getDiffuseColour());
        EXPECT_EQ(scene.get()->getLight("Lamp_2"), state.getGlobalLight());

        // The shadow light and modulative texture shadows exist only when the game state asks for
        // shadows.
        EXPECT_EQ(shadows, scene.get()->hasLight("shadow_light"));
        EXPECT_EQ(shadows ? scene.get()->getLight("shadow_light") : nullptr, state.getShadowLight());
        EXPECT_EQ(shadows ? Ogre::SHADOWTYPE_TEXTURE_MODULATIVE : Ogre::SHADOWTYPE_NONE,
                  scene.get()->getShadowTechnique());
        if(shadows)
        {
            Ogre::Light* shadow = state.getShadowLight();
            EXPECT_EQ(Ogre::Light::LT_SPOTLIGHT, shadow->getType());
            EXPECT_TRUE(shadow->getCastShadows());
            EXPECT_NEAR(Ogre::Math::PI / 2, shadow->getSpotlightOuterAngle().valueRadians(), 1e-5f);
        }
    }
}

TEST(StaticMeshProcesserSceneTest, ARaceDoesNotStartOnAMissingOrBrokenModel)
{
    Lua lua;
    const struct
    {
        const char* name;
        // An empty string means no model file is added to the track at all.
        std::string bytes;   // empty: no file
        std::vector<std::string> reports;
    } cases[] = {
        {"no model file", "", {}},
        {"a model cut short", SampleModels::desertTrackModel().substr(0, 5000), {"DE2 reading", "DE2 not loaded"}},
    };
    for(const auto& k : cases)
    {
        SCOPED_TRACE(k.name);
        TrackFixture fixture;
        if(!k.bytes.empty())
            fixture.addFile("desert track", "", "desert.de2", k.bytes);
        GameState& state = fixture.open();
        // The log is cleared after opening the fixture so the critical-message check counts only
        // what initParts writes.
        fixture.log.clear();
        DebugScene scene;
        Reports reports;
        StaticMeshProcesser track;
        EXPECT_FALSE(track.initParts(lua.L, scene.get(), scene.get()->getRootSceneNode(), true, state, nullptr,
                                     &reports));
        std::vector<std::string> texts;
        for(const auto& r : reports.seen)
            texts.push_back(r.second);
        EXPECT_EQ(k.reports, texts);
        EXPECT_GE(fixture.log.criticalCount(), 1u);
        EXPECT_TRUE(fixture.log.contains("[StaticMeshProcesser::initParts]"));
        // A refused model must leave nothing behind: no entities, no collision data and no lamps
        // in the scene.
        EXPECT_TRUE(track.getEntities().empty());
        EXPECT_FALSE(track.getCollisionDetection().isReady());
        EXPECT_FALSE(scene.get()->hasLight("Lamp_1"));
    }
}

TEST(StaticMeshProcesserSceneTest, TerrainMapsLoadPerNameAndAMissingOneLeavesTheOthers)
{
    TrackFixture fixture;
    // The road map is 4 by 4 with each cell's value set from its column; wall.tra exists but is
    // not a valid map, and sand.tra has no file.
    fixture.addFile("desert track", "terrains", "road.tra",
                    TRAWriter::build(4, 4, [](uint32_t, uint32_t c) { return uint8_t(c); }));
    fixture.addFile("desert track", "terrains", "wall.tra", "not a map");
    GameState& state = fixture.open();

    CollisionModels::Builder builder;
    builder.addPart({CollisionModels::Triangle{Vector3(0, 0, 0), Vector3(1, 0, 1), Vector3(1, 0, 0)}});
    DE2::DE2_File file = builder.finish();
    file.mTerrainNames = {"road.tra", "sand.tra", "wall.tra"};
    StaticMeshProcesser track;
    ASSERT_TRUE(track.initCollision(file));
    // Terrain names come from the model file and are kept as a set, including those with no map on
    // disk.
    EXPECT_EQ((std::set<std::string>{"road.tra", "sand.tra", "wall.tra"}), track.getTerrainNames());
    track.loadTerrainMaps(state);

    const Ogre::Image* road = track.getTerrainMap("road.tra");
    ASSERT_NE(nullptr, road);
    EXPECT_EQ(nullptr, track.getTerrainMap("sand.tra"));   // no file
    EXPECT_EQ(nullptr, track.getTerrainMap("wall.tra"));   // not a map
    // Sixteen zero records, so any type read from this map has a record in the table.
    track.setTerrainData(std::vector<TerrainData>(16));
    // Columns 2 and 3 share a byte of the map, whose low half both read.
    EXPECT_EQ(2, track.getTerrainType(road, Ogre::Vector2(1, 0)));
    // At v = 1, u = 0 the value written for column 0 comes back as type 0.
    EXPECT_EQ(0, track.getTerrainType(road, Ogre::Vector2(0, 1)));
}
