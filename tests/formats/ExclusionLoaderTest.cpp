// Lighting exclusion boxes: groups by lamp, the corners' swapped axes, the
// transform and its inverse, debug names, and files that end inside a box or
// break a box's form, and tracks without the file (no groups, never the
// previous track's).
#include "formats/ExclusionLoader.h"
#include "state/FileView.h"
#include "support/DebugScene.h"
#include "support/LogCapture.h"
#include "support/TrackFixture.h"
#include "support/VectorExpect.h"
#include "writers/TrackFilesWriter.h"

#include <OgreManualObject.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace
{
    using TrackFilesWriter::ExclusionBox;

    ExclusionBox box(float x, float y, float z)
    {
        ExclusionBox b;
        b.min = {1.0f, 2.0f, 3.0f};
        b.max = {4.0f, 5.0f, 6.0f};
        b.trans = {1, 0, 0, 0, 1, 0, 0, 0, 1, x, y, z};
        b.falloff = 2.0f;
        b.minExclude = 0.25f;
        return b;
    }

    bool read(const std::string& text, std::vector<LightEclusion>& groups)
    {
        FileView view(text, "exclusion.txt");
        return ExclusionLoader::read(view, groups);
    }
}

TEST(ExclusionLoaderTest, GroupsAndBoxes)
{
    std::vector<LightEclusion> groups;
    // A group of 0 boxes, then a line that is not a number: one empty group.
    ASSERT_TRUE(read("0\r\nend\r\n1\r\n", groups));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_TRUE(groups[0].mExclusions.empty());

    // Negative counts give empty groups too; the groups run to the file's end.
    ASSERT_TRUE(read(TrackFilesWriter::exclusionText({{box(0, 0, 0), box(1, 1, 1)}, {}, {box(2, 2, 2)}}) + "-3\n",
                     groups));
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].mExclusions.size(), 2u);
    EXPECT_EQ(groups[1].mExclusions.size(), 0u);
    EXPECT_EQ(groups[2].mExclusions.size(), 1u);
    ASSERT_TRUE(read("2\n" "Min:1,2,3\n" "Max:4,5,6\n" "Trans:1,0,0,0,1,0,0,0,1,0,0,0\n" "Falloff:1\n"
                     "Min exclude:0.5\n" "Min  :  1, 2, 3\n" "Max\t: 4,5,6\n" "Trans : 1,0,0,0,1,0,0,0,1,0,0,0\n"
                     "Falloff : 1\n" "Min exclude : 0.5\n" "-1",
                     groups));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].mExclusions.size(), 2u);

    // A Min line of 1, 2, 3 gives min (1, 3, 2).
    const Exclusion& b = groups[0].mExclusions[1];
    EXPECT_EQ(b.mMin, Ogre::Vector3(1, 3, 2));
    EXPECT_EQ(b.mMax, Ogre::Vector3(4, 6, 5));
    EXPECT_FLOAT_EQ(b.mFalloff, 1.0f);
    EXPECT_FLOAT_EQ(b.mInverseFalloff, 1.0f);
    EXPECT_FLOAT_EQ(b.mMinExclude, 0.5f);
}

TEST(ExclusionLoaderTest, TransformExample)
{
    // Identity turn and translation 10, 20, 30: the box sits at (-10, -30, 20).
    const Exclusion b = ExclusionLoader::makeExclusion({0, 0, 0}, {1, 1, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30},
                                                       4.0f, 0.5f);
    expectNear(b.mTransform.getTrans(), Ogre::Vector3(-10, -30, 20), 1e-4f);
    expectNear(b.mInverseTransform * Ogre::Vector3(-10, -30, 20), Ogre::Vector3::ZERO, 1e-4f);
    expectNear(b.mInverseTransform * Ogre::Vector3(-9, -28, 23), Ogre::Vector3(1, 2, 3), 1e-4f);
    EXPECT_FLOAT_EQ(b.mInverseFalloff, 0.25f);

    // The file's turn by -90 degrees about its z (up) axis turns the scene by 90
    // degrees about y: the box placed by turning (5, 0, 0) lies at (0, 0, -5).
    const Exclusion turned =
        ExclusionLoader::makeExclusion({0, 0, 0}, {1, 1, 1}, {0, -1, 0, 1, 0, 0, 0, 0, 1, -5, 0, 0}, 1.0f, 0.5f);
    expectNear(turned.mInverseTransform * Ogre::Vector3(0, 0, -5), Ogre::Vector3::ZERO, 1e-4f);
    // The box's own x now runs along the scene's -z, its z along the scene's x.
    expectNear(turned.mInverseTransform * Ogre::Vector3(0, 0, -6), Ogre::Vector3(1, 0, 0), 1e-4f);
    expectNear(turned.mInverseTransform * Ogre::Vector3(1, 0, -5), Ogre::Vector3(0, 0, 1), 1e-4f);
}

TEST(ExclusionLoaderTest, MissingOrDamagedFilesLeaveNoGroups)
{
    const std::string whole = TrackFilesWriter::exclusionText({{box(0, 0, 0)}});
    struct Case
    {
        const char* name;
        std::optional<std::string> text;   // none: the track has no exclusion file
        const char* logged;
    } cases[] = {
        {"no file", std::nullopt, nullptr},
        {"ends inside a box", whole.substr(0, whole.find("Falloff")), "ends inside box 1 of group 1"},
        {"a count the file does not hold", "2147483647\n" + whole.substr(3), "ends inside box 2 of group 1"},
        {"a missing value", "1\nMin : 1,2\nMax : 1,2,3\nTrans : 1,0,0,0,1,0,0,0,1,0,0,0\nFalloff : 1\nMin exclude : 1\n",
         "unknown form in box 1 of group 1"},
        {"a wrong word", "1\nMin : 1,2,3\nMax : 1,2,3\nTrans : 1,0,0,0,1,0,0,0,1,0,0,0\nFallof : 1\nMin exclude : 1\n",
         "unknown form"},
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TrackFixture track;
        if(c.text)
            track.addFile("desert track", "", "exclusion.txt", *c.text);
        GameState& state = track.open();
        // What the previous track left.
        state.mLightExclusions.resize(3);
        state.mLightExclusions[1].mExclusions.push_back(Exclusion());
        track.log.clear();
        ExclusionLoader().load(state, nullptr, false);
        EXPECT_TRUE(state.mLightExclusions.empty());
        EXPECT_EQ(track.log.criticalCount(), c.logged ? 1u : 0u);
        if(c.logged)
        {
            EXPECT_TRUE(track.log.contains(c.logged));
        }
    }
}

TEST(ExclusionLoaderTest, FileNamedByTheCatalogue)
{
    // The sample catalogue names "exclusion.txt"; the next track, without one,
    // has no boxes (never the previous track's).
    TrackFixture track;
    track.addFile("desert track", "", "exclusion.txt", TrackFilesWriter::exclusionText({{}, {box(1, 2, 3)}}));
    GameState& state = track.open();
    ExclusionLoader().load(state, nullptr, false);
    ASSERT_EQ(state.mLightExclusions.size(), 2u);
    EXPECT_EQ(state.mLightExclusions[1].mExclusions.size(), 1u);

    state.setRaceParameters("dam", Novice);
    ExclusionLoader().load(state, nullptr, false);
    EXPECT_TRUE(state.mLightExclusions.empty());
}

TEST(ExclusionLoaderTest, DebugDrawing)
{
    TrackFixture track;
    track.addFile("desert track", "", "exclusion.txt",
                  TrackFilesWriter::exclusionText({{box(10, 20, 30), box(0, 0, 0)}, {box(1, 1, 1)}}));
    GameState& state = track.open();
    {
        DebugScene scene;
        ExclusionLoader().load(state, scene.get(), false);
        EXPECT_EQ(scene.countManualObjects(), 0u);
        EXPECT_EQ(state.mLightExclusions.size(), 2u);
    }
    DebugScene scene;
    ExclusionLoader().load(state, scene.get(), true);
    // Each box takes two names: its object (and the node under the turn), then the turn's node.
    EXPECT_EQ(scene.countManualObjects(), 3u);
    for(int i = 1; i <= 6; ++i)
        EXPECT_TRUE(scene.hasNode("Scene/Node/Exclusion/Name" + std::to_string(i))) << i;
    EXPECT_FALSE(scene.hasNode("Scene/Node/Exclusion/Name7"));
    Ogre::ManualObject* first = scene.get()->getManualObject("Scene/Node/Exclusion/Name1");
    EXPECT_EQ(first->getParentSceneNode()->getName(), "Scene/Node/Exclusion/Name1");
    EXPECT_EQ(first->getParentSceneNode()->getParentSceneNode()->getName(), "Scene/Node/Exclusion/Name2");
    expectNear(first->getParentSceneNode()->getPosition(), Ogre::Vector3(-10, -30, 20), 1e-4f);
    EXPECT_EQ(first->getSections()[0]->getRenderOperation()->vertexData->vertexCount, 24u);
    EXPECT_FALSE(track.log.contains("Can't assign material"));
}
