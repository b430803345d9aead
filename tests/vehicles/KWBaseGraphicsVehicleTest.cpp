// A car's scene model without a window, on the sample data: its material and
// light listener by lighting option and track, the names it draws, the car's
// folder from the catalogue, the pose it is built at, and the live and ghost
// placements with the body bending down toward displaced wheels.
#include "vehicles/KWBaseGraphicsVehicle.h"

#include "scene/PlayerVehicleSceneObjectListener.h"
#include "scene/VehicleSceneObjectListener.h"
#include "support/CarScene.h"
#include "support/MeshFixture.h"
#include "support/PhysicsCars.h"
#include "vehicles/InitialVehicleSetup.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

#include <gtest/gtest.h>

// The Lua header is included with C linkage so its declarations match a Lua library built as C.
extern "C"
{
#include <lua.h>
}

namespace
{
    using Ogre::Quaternion;
    using Ogre::Vector3;

    // What the sample catalogue lacks: tracks without fog and with a fog start
    // that is no number, and a character whose car has no files.
    const char* const ExtraCatalogue = "[clear track parameters]\r\nfog start = 1000000\r\nfog stop = 2000000\r\n"
                                       "[misty track parameters]\r\nfog start = thick\r\n"
                                       "[lost parameters]\r\ncar = lost car\r\n";

    // Returns pass 0 of technique 0 of the material on sub-entity 0. It needs an entity with at
    // least one sub-entity and a material that has a technique and a pass.
    const Ogre::Pass* firstPass(const Ogre::Entity* entity)
    {
        return entity->getSubEntity(0)->getMaterial()->getTechnique(0)->getPass(0);
    }

    // Copies the sample "feral max" setup and replaces only its pose. Wheel positions and centre
    // of gravity keep the sample's values, so the pose tests can rotate them.
    InitialVehicleSetup setupAt(const Vector3& position, const Quaternion& orientation)
    {
        InitialVehicleSetup setup = PhysicsCars::sampleSetup("feral max");
        setup.mPosition = position;
        setup.mOrientation = orientation;
        return setup;
    }

    // The check passes when the Euclidean distance is under 1e-4. On failure it prints the actual
    // vector before the expected one.
    void expectNear(const Vector3& expected, const Vector3& actual, const std::string& what)
    {
        EXPECT_LT(expected.distance(actual), 1e-4f) << what << ": " << actual << " instead of " << expected;
    }

    // Each test gets a fresh scene built from the extra catalogue plus an optional Lua snippet,
    // and the model pool is loaded first. A failed pool load is recorded with EXPECT, so the test
    // still runs on.
    class KWBaseGraphicsVehicleTest : public ::testing::Test
    {
    protected:
        // Subclasses use the Lua text to override Model.Material settings before any car is built.
        explicit KWBaseGraphicsVehicleTest(const std::string& lua = "") : race(ExtraCatalogue, lua)
        {
            EXPECT_TRUE(race.pool.initModels(&race.scene(), race.state));
        }

        // Reads the fixture's setup at call time, so a test can change it beforehand, as the pose
        // tests do with the centre of gravity. It returns whatever initGraphicsModel reports.
        bool build(KWBaseGraphicsVehicle& car, bool advanced = true, const std::string& character = "frantic")
        {
            return car.initGraphicsModel(race.lua(), race.state, &race.scene(), parent, &race.pool, character, setup,
                                         advanced);
        }

        // race must stay declared before parent and setup: members are initialised in declaration
        // order, and parent's initialiser already calls race.root().
        CarScene race;
        // This is a child node rather than the root, so the tests can tell nodes attached to it
        // from nodes attached elsewhere.
        Ogre::SceneNode* parent = race.root()->createChildSceneNode();
        // At (10, 1, -5) turned 90 degrees about Y, local offsets must be rotated to land right.
        // An identity pose would hide a missing rotation.
        InitialVehicleSetup setup = setupAt(Vector3(10, 1, -5), Quaternion(Ogre::Degree(90), Vector3::UNIT_Y));
    };

    class WithoutOverride : public KWBaseGraphicsVehicleTest
    {
    protected:
        WithoutOverride() : KWBaseGraphicsVehicleTest("Model.Material.IsOverrideSubMaterials = false") {}
    };

    // Colours of their own in every channel.
    class WithColours : public KWBaseGraphicsVehicleTest
    {
    protected:
        // Specular gives no b, so the test checks what a missing channel becomes.
        WithColours()
            : KWBaseGraphicsVehicleTest("Model.Material.SingleAmbient = { r = 0.1, g = 0.2, b = 0.3 }\n"
                                        "Model.Material.SingleDiffuse = { r = 0.4, g = 0.5, b = 0.6 }\n"
                                        "Model.Material.SingleSpecular = { r = 0.7, g = 0.8 }")
        {
        }
    };
}

TEST_F(KWBaseGraphicsVehicleTest, MaterialAndLightsByOptionAndTrack)
{
    // The names follow the checks below. Plain is an updating VehicleSceneObjectListener,
    // PlainOnce is one that does not update, and Darkened is a PlayerVehicleSceneObjectListener.
    enum Lights
    {
        Plain,
        PlainOnce,
        Darkened
    };
    // One row per car built; material is the expected name of every entity's first pass. On the
    // clear track, a fog start of 1000000 gives Test/CarAI. On the misty track, a start that is no
    // number gives Test/CarAIFog, like a foggy track.
    struct Case
    {
        const char* name;
        const char* track;
        bool advanced;
        bool attenuation;
        const char* material;
        Lights lights;
    } cases[] = {
        {"the desert track", "desert track", true, true, "Test/CarNoAtt", Plain},
        {"attenuation on", "speedway track", true, true, "Test/CarExclude", Darkened},
        {"attenuation off", "speedway track", true, false, "Test/Car", Plain},
        {"simple lighting in fog", "speedway track", false, true, "Test/CarAIFog", PlainOnce},
        {"simple lighting on the desert", "desert track", false, false, "Test/CarAIFog", PlainOnce},
        {"simple lighting, fog from 1,000,000", "clear track", false, false, "Test/CarAI", PlainOnce},
        {"simple lighting, a fog start that is no number", "misty track", false, false, "Test/CarAIFog", PlainOnce},
    };
    // The cars are kept to the end of the test, so all seven exist together when the critical-log
    // count is checked.
    std::vector<std::unique_ptr<KWBaseGraphicsVehicle>> cars;
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Track and attenuation are set before each build because the material and listener are
        // chosen when the car is built.
        race.state.setRaceParameters(c.track, Novice);
        race.state.mAttenuationPlayer = c.attenuation;
        cars.push_back(std::make_unique<KWBaseGraphicsVehicle>());
        KWBaseGraphicsVehicle& car = *cars.back();
        // ASSERT stops the whole test at the first refused build, since the loop below would read
        // entities that do not exist.
        ASSERT_TRUE(build(car, c.advanced));
        // The body and every wheel must get the same material and the same kind of listener.
        for(unsigned int i = 0; i < KWBaseGraphicsVehicle::EntityCount; ++i)
        {
            SCOPED_TRACE(i);
            Ogre::Entity* entity = car.getEntity(i);
            EXPECT_EQ(c.material, firstPass(entity)->getName());
            // The listener the car reports must be the one actually installed on the entity.
            EXPECT_EQ(car.getLightListener(i), entity->getListener());
            const auto* plain = dynamic_cast<VehicleSceneObjectListener*>(car.getLightListener(i));
            const auto* darkened = dynamic_cast<PlayerVehicleSceneObjectListener*>(car.getLightListener(i));
            // Exactly one of the two casts may succeed: the darkened listener for Darkened, the
            // plain one otherwise.
            EXPECT_EQ(c.lights == Darkened, darkened != nullptr);
            EXPECT_EQ(c.lights != Darkened, plain != nullptr);
            if(plain)
            {
                // Only Plain rows keep updating; PlainOnce rows have a plain listener that is not
                // updating.
                EXPECT_EQ(c.lights == Plain, plain->isUpdating());
            }
        }
    }
    // No build may log a critical message, including the one reading a fog start that is no
    // number.
    EXPECT_EQ(0u, race.log.criticalCount());
}

TEST_F(WithColours, SkinAndMaterialsOfTheirOwn)
{
    // The skin and material names below are expected to carry these numbers. The test therefore
    // relies on getNext reporting the next number without using it up.
    const unsigned long texture = KWBaseGraphicsVehicle::nameGenTextures.getNext();
    const unsigned long material = KWBaseGraphicsVehicle::nameGenMaterials.getNext();
    KWBaseGraphicsVehicle car;
    ASSERT_TRUE(build(car));
    // The skin texture lives in the "tempRes" group, like the materials checked below.
    const std::string skin = "Scene/Texture/Vehicle/Name" + std::to_string(texture);
    EXPECT_TRUE(Ogre::TextureManager::getSingleton().resourceExists(skin, "tempRes")) << "frantic's skin";
    for(unsigned int i = 0; i < KWBaseGraphicsVehicle::EntityCount; ++i)
    {
        SCOPED_TRACE(i);
        const Ogre::MaterialPtr& m = car.getEntity(i)->getSubEntity(0)->getMaterial();
        // Each entity gets its own material name, numbered consecutively: the body takes material,
        // the wheels material+1 onwards.
        EXPECT_EQ("Scene/Material/Vehicle/Name" + std::to_string(material + i), m->getName());
        EXPECT_EQ("tempRes", m->getGroup());
        const Ogre::Pass* pass = m->getTechnique(0)->getPass(0);
        EXPECT_EQ(skin, pass->getTextureUnitState(0)->getTextureName());
        // Only the u addressing mode is checked to be clamped.
        EXPECT_EQ(Ogre::TextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP),
                  pass->getTextureUnitState(0)->getTextureAddressingMode().u);
        EXPECT_EQ(Ogre::ColourValue(0.1f, 0.2f, 0.3f), pass->getAmbient());
        EXPECT_EQ(Ogre::ColourValue(0.4f, 0.5f, 0.6f), pass->getDiffuse());
        EXPECT_EQ(Ogre::ColourValue(0.7f, 0.8f, 0.0f), pass->getSpecular()) << "a missing blue reads 0";
        // The body's pass has shininess 100; the wheels' passes have 10.
        EXPECT_EQ(i == 0 ? 100.0f : 10.0f, pass->getShininess());
        EXPECT_FALSE(car.getEntity(i)->getCastShadows());
    }

    // The next car goes on counting.
    KWBaseGraphicsVehicle next;
    // A second character builds a second car on the same counters.
    ASSERT_TRUE(build(next, true, "cyber"));
    // Each car takes one skin number, so two cars move the texture counter by 2.
    EXPECT_EQ(texture + 2, KWBaseGraphicsVehicle::nameGenTextures.getNext());
    // Each car takes one material number per entity. The first car used material to material+4 and
    // the second material+5 to material+9, so the next is material+10.
    EXPECT_EQ(material + 10, KWBaseGraphicsVehicle::nameGenMaterials.getNext());
}

// Without overriding, the skin number is still taken but no material number is. Every entity keeps
// the pool's own material.
TEST_F(WithoutOverride, TheSkinIsLoadedYetNoMaterialUsesIt)
{
    const unsigned long texture = KWBaseGraphicsVehicle::nameGenTextures.getNext();
    const unsigned long material = KWBaseGraphicsVehicle::nameGenMaterials.getNext();
    KWBaseGraphicsVehicle car;
    ASSERT_TRUE(build(car));
    EXPECT_EQ(texture + 1, KWBaseGraphicsVehicle::nameGenTextures.getNext());
    EXPECT_EQ(material, KWBaseGraphicsVehicle::nameGenMaterials.getNext());
    for(unsigned int i = 0; i < KWBaseGraphicsVehicle::EntityCount; ++i)
        EXPECT_EQ("Test/Diffuse", car.getEntity(i)->getSubEntity(0)->getMaterialName());
}

// With the base material key set to nil, the build still succeeds: the body keeps the pool's
// material, and exactly one critical message names the missing key.
TEST(KWBaseGraphicsVehicleMaterialTest, AMissingBaseMaterialKeyKeepsThePoolsMaterial)
{
    CarScene race("", "Model.Material.SingleSubMaterialNoAtt = nil");
    ASSERT_TRUE(race.pool.initModels(&race.scene(), race.state));
    KWBaseGraphicsVehicle car;
    ASSERT_TRUE(car.initGraphicsModel(race.lua(), race.state, &race.scene(), race.root(), &race.pool, "frantic",
                                      setupAt(Vector3::ZERO, Quaternion::IDENTITY), true));
    EXPECT_EQ("Test/Diffuse", car.getEntity(0)->getSubEntity(0)->getMaterialName());
    EXPECT_EQ(1u, race.log.criticalCount());
    EXPECT_TRUE(race.log.contains("Model.Material.SingleSubMaterialNoAtt"));
}

TEST(KWBaseGraphicsVehicleFolderTest, TheCarsFolderFromTheCatalogue)
{
    // Each character here exercises one way a base directory can be written.
    CarScene race("[nocar parameters]\r\nenglish = Nobody\r\n"
                  "[trailing parameters]\r\ncar = trailing car\r\n"
                  "[trailing car parameters]\r\nbase directory = data\\cars\\trail\\\r\n"
                  "[doubled parameters]\r\ncar = doubled car\r\n"
                  "[doubled car parameters]\r\nbase directory = data\\\\cars\\\\double\r\n"
                  "[slashes parameters]\r\ncar = slashes car\r\n"
                  "[slashes car parameters]\r\nbase directory = data/cars/slash\r\n"
                  "[nothing parameters]\r\ncar = nothing car\r\n"
                  "[nothing car parameters]\r\nbase directory = \\\\\\\r\n");
    // The folder is the last non-empty part between backslashes. "data\cars\trail\" gives "trail"
    // and doubled backslashes give "double". Forward slashes are not split, so the whole path is
    // kept, and a path of only backslashes gives "". Frantic and the car-less nocar both give
    // "feral".
    const std::pair<const char*, const char*> cases[] = {
        {"frantic", "feral"},           {"nocar", "feral"},          {"trailing", "trail"},
        {"doubled", "double"},          {"slashes", "data/cars/slash"},  {"nothing", ""},
    };
    for(const auto& [character, folder] : cases)
    {
        KWBaseGraphicsVehicle car;
        // getCarPath needs only the character name and the race state, so no model is built here.
        car.setCharacterName(character);
        EXPECT_EQ(folder, car.getCarPath(race.state)) << character;
    }
}

TEST_F(KWBaseGraphicsVehicleTest, BuiltAtTheSetupsPose)
{
    // The centre of gravity is set before the build so the body's start position includes it.
    setup.mCentreOfGravity = Vector3(0.0f, 0.1f, 0.2f);
    KWBaseGraphicsVehicle car;
    ASSERT_TRUE(build(car));
    const Quaternion& turn = setup.mOrientation;
    // (0, 0.1, 0.2) turned 90 degrees about Y becomes (0.2, 0.1, 0). Added to (10, 1, -5), that
    // puts the body at (10.2, 1.1, -5).
    expectNear(setup.mPosition + turn * setup.mCentreOfGravity, car.getCarNode()->getPosition(), "body");
    EXPECT_TRUE(turn.equals(car.getCarNode()->getOrientation(), Ogre::Degree(0.01f)));
    // Entity 0 is the body and hangs on the car node, which is a child of the given parent.
    EXPECT_EQ(parent, car.getCarNode()->getParentSceneNode());
    EXPECT_EQ(car.getEntity(0)->getParentSceneNode(), car.getCarNode());
    for(unsigned int k = 0; k < KWBaseGraphicsVehicle::WheelCount; ++k)
    {
        SCOPED_TRACE(k);
        Ogre::SceneNode* wheel = car.getWheelNode(k);
        expectNear(setup.mPosition + turn * setup.mWheelPosition[k], wheel->getPosition(), "wheel");
        EXPECT_TRUE(turn.equals(wheel->getOrientation(), Ogre::Degree(0.01f)));
        // Wheel nodes are siblings of the body under the parent, so they can be placed apart from
        // it; entities 1 to 4 are the wheels.
        EXPECT_EQ(parent, wheel->getParentSceneNode()) << "not a child of the body";
        EXPECT_EQ(car.getEntity(k + 1)->getParentSceneNode(), wheel);
    }

    // Per wheel, the body's vertices at the suspension file's points, at rest.
    const std::vector<Vector3> positions = MeshFixture::read(car.getEntity(0), Ogre::VES_POSITION);
    ASSERT_EQ(4u, car.getSuspensionVertices().size());
    for(size_t list = 0; list < 4; ++list)
    {
        SCOPED_TRACE(list);
        const std::vector<unsigned int>& vertices = car.getSuspensionVertices()[list];
        EXPECT_FALSE(vertices.empty());
        for(size_t v = 0; v < vertices.size(); ++v)
            EXPECT_EQ(positions.at(vertices[v]), car.getSuspensionBasePositions()[list][v]);
    }

    // Hiding the car must hide the body and all four wheels.
    car.setVisibility(false);
    for(unsigned int i = 0; i < KWBaseGraphicsVehicle::EntityCount; ++i)
        EXPECT_FALSE(car.getEntity(i)->getVisible()) << i;
}

TEST_F(KWBaseGraphicsVehicleTest, LiveAndGhostPlacement)
{
    setup.mCentreOfGravity = Vector3(0.0f, 0.1f, 0.2f);
    KWBaseGraphicsVehicle car;
    ASSERT_TRUE(build(car));
    const Vector3 at(50, 2, 40);
    const Quaternion turn(Ogre::Degree(30), Vector3::UNIT_Y);

    // A live car: the body node exactly where asked, the wheels at their rest points.
    car.repositionVehicle(at, turn);
    // A live placement puts the body node exactly at the given point, without adding the
    // centre-of-gravity offset used at build time.
    expectNear(at, car.getCarNode()->getPosition(), "body");
    for(unsigned int k = 0; k < 4; ++k)
        expectNear(at + turn * setup.mWheelPosition[k], car.getWheelNode(k)->getPosition(), "wheel");

    // A ghost as recorded: the body node carries the centre of gravity.
    const Vector3 body = at + turn * setup.mCentreOfGravity;
    // The ghost's wheels are given their rest points under the same pose, so the body should not
    // bend.
    Vector3 wheels[4];
    Quaternion wheelTurns[4];
    for(unsigned int k = 0; k < 4; ++k)
    {
        wheels[k] = at + turn * setup.mWheelPosition[k];
        wheelTurns[k] = turn;
    }
    // The mesh is read before the first ghost placement so later reads can be compared with the
    // untouched vertices.
    const std::vector<Vector3> rest = MeshFixture::read(car.getEntity(0), Ogre::VES_POSITION);
    car.repositionVehicle(body, turn, wheels, wheelTurns);
    expectNear(body, car.getCarNode()->getPosition(), "ghost body");
    expectNear(wheels[2], car.getWheelNode(2)->getPosition(), "ghost wheel");
    const std::vector<Vector3> atRest = MeshFixture::read(car.getEntity(0), Ogre::VES_POSITION);
    // Only heights are compared here; the checks below also require x and z to stay exactly the
    // same.
    for(size_t v = 0; v < rest.size(); ++v)
        EXPECT_NEAR(rest[v].y, atRest[v].y, 1e-4f) << "wheels at rest bend nothing: vertex " << v;

    // Wheel 0 up by 0.1, wheel 2 down by 0.2: the lists of wheels 0 and 2 (the
    // suspension file's last and second) lower by that much.
    wheels[0].y += 0.1f;
    wheels[2].y -= 0.2f;
    car.repositionVehicle(body, turn, wheels, wheelTurns);
    const std::vector<Vector3> bent = MeshFixture::read(car.getEntity(0), Ogre::VES_POSITION);
    // Indexed by list: list 3 (wheel 0) lowers by 0.1, list 1 (wheel 2) by 0.2, and lists 0 and 2
    // stay put.
    const float drop[4] = {0.0f, 0.2f, 0.0f, 0.1f};
    for(size_t list = 0; list < 4; ++list)
        for(unsigned int v : car.getSuspensionVertices()[list])
        {
            // For example, a list 1 vertex resting at y = 0.5 must come out at 0.3.
            EXPECT_NEAR(rest[v].y - drop[list], bent[v].y, 1e-5f) << "list " << list << " vertex " << v;
            EXPECT_EQ(rest[v].x, bent[v].x);
            EXPECT_EQ(rest[v].z, bent[v].z);
        }
}

TEST_F(KWBaseGraphicsVehicleTest, ACarWhoseModelIsRefused)
{
    KWBaseGraphicsVehicle car;
    // A known track is set so that only the unknown car can make the build fail.
    race.state.setRaceParameters("desert track", Novice);
    // "lost" drives a car the catalogue does not know: the default folder holds no model.
    EXPECT_FALSE(build(car, true, "lost"));
    // A refused build leaves no car node behind and logs exactly one critical message.
    EXPECT_EQ(nullptr, car.getCarNode());
    EXPECT_EQ(1u, race.log.criticalCount());
}
