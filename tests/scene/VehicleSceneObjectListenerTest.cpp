// The light lists of car entities (the plain listener, and the list both car
// listeners share): global lights first in the order met, then directional
// lights and the point lights in reach nearest first (unsorted with texture
// shadows), never a spot light; built once or on every change of the lights.
#include "scene/VehicleSceneObjectListener.h"

#include "support/CarScene.h"

#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

namespace
{
    std::vector<std::string> names(const Ogre::LightList* lights)
    {
        std::vector<std::string> out;
        if(lights)
            for(const Ogre::Light* light : *lights)
                out.push_back(light->getName());
        return out;
    }

    // Bounding radius exactly 1.
    const std::vector<Ogre::Vector3> Flat = {{-1, 0, 0}, {1, 0, 0}, {0, 0, 0}};

    class VehicleSceneObjectListenerTest : public ::testing::Test
    {
    protected:
        // Lights met in name order (the scene's order of its lights), none
        // casting shadows; the car at the origin.
        void addLights()
        {
            Ogre::Light* sun = race.scene().createLight("a_sun");
            sun->setType(Ogre::Light::LT_DIRECTIONAL);
            sun->setCastShadows(false);
            // Further from the car comes first from the camera's side (+z).
            race.scene().addPointLight("b_global", Ogre::Vector3(0, 0, 200), 20000.0f)->setCastShadows(false);
            race.scene().addPointLight("c_far", Ogre::Vector3(0, 0, 150), 200.0f)->setCastShadows(false);
            race.scene().addPointLight("d_global", Ogre::Vector3(0, 0, 100), 20000.0f)->setCastShadows(false);
            race.scene().addPointLight("e_near", Ogre::Vector3(0, 0, 20), 50.0f)->setCastShadows(false);
            Ogre::Light* spot = race.scene().createLight("f_spot");
            spot->setType(Ogre::Light::LT_SPOTLIGHT);
            spot->setAttenuation(100000.0f, 1, 0, 0);
            spot->setCastShadows(false);
            race.scene().getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 1, 0))->attachObject(spot);
            race.scene().addPointLight("g_out_of_reach", Ogre::Vector3(0, 0, -100), 10.0f)->setCastShadows(false);
        }

        CarScene race;
    };
}

TEST_F(VehicleSceneObjectListenerTest, GlobalLightsFirstThenNearestFirst)
{
    Ogre::Entity* car = race.addPart("car", Flat, Ogre::Vector3::ZERO);
    addLights();
    race.scene().findLights();
    VehicleSceneObjectListener listener(car, &race.scene(), true);
    EXPECT_EQ((std::vector<std::string>{"b_global", "d_global", "a_sun", "e_near", "c_far"}),
              names(listener.objectQueryLights(car)));
    // Each light knows its place in the list.
    EXPECT_EQ(3u, race.scene().getLight("e_near")->_getIndexInFrame());
}

TEST_F(VehicleSceneObjectListenerTest, TextureShadowsKeepTheOrderBuilt)
{
    Ogre::Entity* car = race.addPart("car", Flat, Ogre::Vector3::ZERO);
    race.scene().setShadowTechnique(Ogre::SHADOWTYPE_TEXTURE_MODULATIVE);
    addLights();
    race.scene().findLights();
    // The engine meets the lights nearest to its camera first; the global
    // lights are swapped to the front as they are met.
    std::vector<std::string> met = names(&race.scene()._getLightsAffectingFrustum());
    ASSERT_EQ((std::vector<std::string>{"a_sun", "b_global", "c_far", "d_global", "e_near", "f_spot", "g_out_of_reach"}),
              met);
    VehicleSceneObjectListener listener(car, &race.scene(), true);
    EXPECT_EQ((std::vector<std::string>{"b_global", "d_global", "c_far", "a_sun", "e_near"}),
              names(listener.objectQueryLights(car)));
}

TEST_F(VehicleSceneObjectListenerTest, ReachMaskAndOtherObjects)
{
    Ogre::Entity* car = race.addPart("car", Flat, Ogre::Vector3::ZERO);
    Ogre::Entity* other = race.addPart("other", Flat, Ogre::Vector3(50, 0, 0));
    // Range 2 plus the car's radius 1 reaches exactly 3.
    race.scene().addPointLight("at_three", Ogre::Vector3(0, 3, 0), 2.0f);
    race.scene().addPointLight("beyond", Ogre::Vector3(0, -3.001f, 0), 2.0f);
    race.scene().addPointLight("masked", Ogre::Vector3(0, 1, 0), 20000.0f, 2);
    car->setLightMask(1);
    race.scene().findLights();
    VehicleSceneObjectListener listener(car, &race.scene(), true);
    EXPECT_EQ((std::vector<std::string>{"at_three"}), names(listener.objectQueryLights(car)));
    EXPECT_EQ(nullptr, listener.objectQueryLights(other));

    // An entity that hung on no node when its listener was made gets no lights.
    car->detachFromParent();
    VehicleSceneObjectListener unplaced(car, &race.scene(), true);
    const Ogre::LightList* none = unplaced.objectQueryLights(car);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST_F(VehicleSceneObjectListenerTest, BuiltOnceOrOnEveryChange)
{
    Ogre::Entity* car = race.addPart("car", Flat, Ogre::Vector3::ZERO);
    VehicleSceneObjectListener once(car, &race.scene(), false);
    VehicleSceneObjectListener updating(car, &race.scene(), true);
    // Nothing is built while the scene has never changed its lights.
    race.scene().findLights();
    ASSERT_EQ(0u, race.scene()._getLightsDirtyCounter());
    EXPECT_TRUE(once.objectQueryLights(car)->empty());
    EXPECT_FALSE(once.isBuilt());

    race.scene().addPointLight("first", Ogre::Vector3(0, 5, 0), 10.0f);
    race.scene().findLights();
    EXPECT_EQ((std::vector<std::string>{"first"}), names(once.objectQueryLights(car)));
    EXPECT_EQ((std::vector<std::string>{"first"}), names(updating.objectQueryLights(car)));

    // The car drives on to another lamp.
    car->getParentSceneNode()->setPosition(100, 0, 0);
    race.scene().addPointLight("second", Ogre::Vector3(100, 5, 0), 10.0f);
    race.scene().findLights();
    EXPECT_EQ((std::vector<std::string>{"first"}), names(once.objectQueryLights(car)));
    EXPECT_EQ((std::vector<std::string>{"second"}), names(updating.objectQueryLights(car)));
}
