// The player's car under the track's lighting exclusion boxes: the box tests,
// lamp numbers from light names, the grey of a point under the lamps in reach
// (the darkest box of lamps that all hide it, never below 0.2; a lamp without
// boxes lights it fully), and the recoloured vertices of a car entity.
#include "scene/PlayerVehicleSceneObjectListener.h"

#include "support/CarScene.h"

#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreMesh.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    using Ogre::Vector3;
    using Box = ExclusionBoxesObjectListener;

    // A box standing on y = 0, centred on x and z, placed with its centre's foot at `at`.
    Exclusion boxAt(const Vector3& at, float minExclude, float falloff = 1.0f)
    {
        Exclusion box;
        box.mMin = Vector3(-5, 0, -5);
        box.mMax = Vector3(5, 4, 5);
        box.mFalloff = falloff;
        box.mInverseFalloff = 1.0f / falloff;
        box.mMinExclude = minExclude;
        box.mInverseTransform.makeTrans(-at);
        return box;
    }

    std::vector<float> diffuseGreys(const Ogre::Entity* entity)
    {
        const Ogre::VertexData* data = entity->getMesh()->sharedVertexData;
        const Ogre::VertexElement* diffuse = data->vertexDeclaration->findElementBySemantic(Ogre::VES_DIFFUSE);
        Ogre::HardwareVertexBufferSharedPtr buffer = data->vertexBufferBinding->getBuffer(diffuse->getSource());
        Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
        std::vector<float> greys;
        for(size_t v = 0; v < data->vertexCount; ++v)
        {
            Ogre::uint32 packed = 0;
            std::memcpy(&packed, static_cast<const char*>(lock.pData) + v * buffer->getVertexSize() + diffuse->getOffset(),
                        4);
            Ogre::ColourValue colour;
            colour.setAsABGR(packed);
            EXPECT_FLOAT_EQ(colour.r, colour.b);
            EXPECT_FLOAT_EQ(1.0f, colour.a);
            greys.push_back(colour.r);
        }
        return greys;
    }
}

TEST(ExclusionBoxesObjectListenerTest, BoxTests)
{
    const Vector3 lo(0, 0, 0), hi(10, 10, 10);
    struct Case
    {
        Vector3 point;
        float margin;
        bool contains;
    } cases[] = {
        {{5, 5, 5}, 0, true},
        {{0, 5, 5}, 0, false},        // on a face
        {{5, 10, 5}, 0, false},
        {{5, 5, 11}, 0, false},
        {{1.5f, 5, 5}, 1, true},      // past the margin
        {{1, 5, 5}, 1, false},        // on the margin
        {{5, 9.5f, 5}, 1, false},
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.point << " margin " << c.margin);
        EXPECT_EQ(c.contains, Box::isBoxContainsPoint(lo, hi, c.point, c.margin));
        EXPECT_EQ(!c.contains, Box::isBoxFalloff(lo, hi, c.point, c.margin));
    }
}

TEST(ExclusionBoxesObjectListenerTest, LampNumbersFromNames)
{
    std::vector<LightEclusion> groups;
    Box listener(groups);
    const std::pair<const char*, int> cases[] = {
        {"Lamp_1", 0}, {"Lamp_12", 11}, {"Lamp_0", -1}, {"shadow_light", -1},
        {"Lamp_", -1}, {"Lamp_x", -1}, {"Lamp_99999999999", -1}, {"Lamp_3b", 2},
    };
    for(const auto& [name, index] : cases)
    {
        EXPECT_EQ(index, listener.getDE2LightIndex(name)) << name;
        EXPECT_EQ(index, listener.getDE2LightIndex(name)) << name << ", cached";
    }
}

TEST(ExclusionBoxesObjectListenerTest, GreyOfAPointUnderTheLamps)
{
    CarScene race;
    // Lamp k + 1 owns group k. Lamp 1 has no boxes, lamp 2 one deep box, lamp 3
    // a pale box and a darker one; lamp 9 names no group.
    std::vector<LightEclusion> groups(3);
    groups[1].mExclusions = {boxAt(Vector3(0, 0, 0), 0.1f)};
    groups[2].mExclusions = {boxAt(Vector3(0, 0, 0), 0.6f), boxAt(Vector3(1, 0, 0), 0.5f, 2.0f)};
    Ogre::Light* lamp1 = race.scene().addPointLight("Lamp_1", Vector3(0, 10, 0), 50.0f);
    Ogre::Light* lamp2 = race.scene().addPointLight("Lamp_2", Vector3(0, 10, 0), 50.0f);
    Ogre::Light* lamp3 = race.scene().addPointLight("Lamp_3", Vector3(0, 10, 0), 50.0f);
    Ogre::Light* lamp9 = race.scene().addPointLight("Lamp_9", Vector3(0, 10, 0), 50.0f);
    // Read as lamp 1 (no boxes), but too short to reach the points.
    Ogre::Light* shortLamp = race.scene().addPointLight("Lamp_1_short", Vector3(0, 10, 0), 5.0f);
    Box listener(groups);

    struct Case
    {
        const char* name;
        std::vector<Ogre::Light*> lamps;
        Vector3 point;
        float grey;
    } cases[] = {
        {"no lamp", {}, {0, 2, 0}, 1.0f},
        {"deep in a box of min exclude 0.1: held at 0.2", {lamp2}, {0, 2, 0}, 0.2f},
        {"outside every box of its lamp", {lamp2}, {0, 1, 8}, 1.0f},
        {"on the box's face", {lamp2}, {5, 1, 0}, 1.0f},
        {"in the falloff band, halfway", {lamp2}, {4.5f, 2, 0}, 0.1f + 0.5f * 0.9f},
        {"a lamp without boxes lights fully", {lamp1, lamp2}, {0, 2, 0}, 1.0f},
        {"the darkest box of the lamp", {lamp3}, {1, 2, 0}, 0.5f},
        {"the darkest lamp", {lamp3, lamp2}, {0, 2, 0}, 0.2f},
        {"a lamp that names no group lights fully", {lamp9, lamp2}, {0, 2, 0}, 1.0f},
        {"a lamp whose range does not reach is passed", {shortLamp, lamp2}, {0, 2, 0}, 0.2f},
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        listener.setLightsInReach(c.lamps);
        EXPECT_NEAR(c.grey, listener.getGrey(c.point), 1e-5f);
    }
}

TEST(PlayerVehicleSceneObjectListenerTest, RecoloursTheCarWhereTheBoxesHideIt)
{
    CarScene race;
    std::vector<LightEclusion> groups(1);
    groups[0].mExclusions = {boxAt(Vector3(20, 0, 0), 0.5f)};
    race.scene().addPointLight("Lamp_1", Vector3(20, 10, 0), 60.0f);
    race.scene().addPointLight("sun", Vector3(0, 1000, 0), 20000.0f);
    // Two triangles: the first deep in the box once the car stands at x = 20,
    // turned a quarter about y; the second's corners 10 ahead, outside.
    Ogre::Entity* car = race.addPart("car", {{0, 2, 0}, {1, 2, 0}, {0, 2, 1}, {0, 2, -10}, {1, 2, -10}, {0, 2, -11}},
                                     Vector3(20, 0, 0));
    car->getParentSceneNode()->setOrientation(Ogre::Quaternion(Ogre::Degree(90), Vector3::UNIT_Y));
    race.scene().findLights();
    PlayerVehicleSceneObjectListener listener(car, &race.scene(), groups);
    EXPECT_EQ(nullptr, listener.objectQueryLights(race.addPart("other", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, Vector3::ZERO)));

    const Ogre::LightList* lights = listener.objectQueryLights(car);
    ASSERT_TRUE(lights);
    ASSERT_EQ(2u, lights->size());
    EXPECT_EQ("sun", (*lights)[0]->getName());
    ASSERT_EQ(2u, listener.getLightsInReach().size());
    // The sun names no group: every vertex it reaches stays lit. Without it:
    listener.setLightsInReach({race.scene().getLight("Lamp_1")});
    listener.doCPUVertexColor();
    const std::vector<float> greys = diffuseGreys(car);
    ASSERT_EQ(6u, greys.size());
    for(int v = 0; v < 3; ++v)
        EXPECT_NEAR(0.5f, greys[v], 1e-2f) << v;
    for(int v = 3; v < 6; ++v)
        EXPECT_NEAR(1.0f, greys[v], 1e-2f) << v;

    // With the sun among the lamps, all lit again.
    listener.objectQueryLights(car);
    for(float grey : diffuseGreys(car))
        EXPECT_NEAR(1.0f, grey, 1e-2f);
}
