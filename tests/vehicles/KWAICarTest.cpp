// The computer car: its start signal, and the sample track's drivers read by
// the game's AI path reader, each driving a lap of the sample road on a plain
// kinematic car (speed follows the throttle, the heading the steering) until
// the wheels give the simulated car its own grip.
#include "vehicles/KWAICar.h"

#include "SampleModels.h"
#include "SampleTrack.h"
#include "formats/AILoader.h"
#include "rules/MinStdRandom.h"
#include "support/PhysicsCars.h"
#include "support/TrackFixture.h"
#include "vehicles/Physics.h"
#include "vehicles/PhysicsVehicleAI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    struct Lap
    {
        bool completed = false;
        int steps = 0;
        float worstOffCentre = 0.0f;   // horizontal distance from the road's centre line
    };

    // Horizontal distance from p to the closed polyline through the points (same frame).
    float offCentre(const Ogre::Vector3& p, const std::vector<Ogre::Vector3>& line)
    {
        float best = std::numeric_limits<float>::max();
        for(size_t i = 0; i < line.size(); ++i)
        {
            const Ogre::Vector2 a(line[i].x, line[i].z), b(line[(i + 1) % line.size()].x, line[(i + 1) % line.size()].z);
            const Ogre::Vector2 q(p.x, p.z);
            const Ogre::Vector2 ab = b - a;
            const float t = Ogre::Math::Clamp((q - a).dotProduct(ab) / ab.squaredLength(), 0.0f, 1.0f);
            best = std::min(best, (a + ab * t).distance(q));
        }
        return best;
    }

    // One computer car of the given strength and AI slot, from the sample track's
    // files, starting at rest on the start line.
    Lap driveALap(AIStrength strength, unsigned int slot)
    {
        TrackFixture track;
        SampleTrack::add(track.archive());
        GameState& state = track.open("desert track", strength);
        MinStdRandom random(1);
        const std::vector<AIWhole> records = AILoader(random).readSlots(state, nullptr, false);
        state.setAICountInRace(1);
        KWAICar& car = state.getAICar(0);
        car.setAIData(records[slot], nullptr, false);
        Physics world(nullptr);
        auto* vehicle = static_cast<PhysicsVehicleAI*>(
            car.initPhysicalModel(&world, nullptr, nullptr, PhysicsCars::plainSetup(), InputType_Keyboard));
        InitialVehicleSetup& live = *vehicle->getVehicleSetup();
        state.mRaceStarted = true;

        // The road's centre line in the physics frame (the files' coordinates).
        std::vector<Ogre::Vector3> centre;
        for(const SampleModels::Point& p : SampleModels::desertCentreLine())
            centre.emplace_back(p.x, p.y, p.z);
        const Ogre::Vector3 startDirection = centre[1] - centre[0];
        Ogre::Vector3 position(centre[0].x, centre[0].y + SampleTrack::CarHeight, -centre[0].z);   // scene
        // Facing along the road: the scene's forward (-sin yaw, 0, -cos yaw).
        float yaw = std::atan2(-startDirection.x, startDirection.z);
        float speed = 0.0f;
        const float mass = live.mMass;
        const float wheelBase = 2.1f;

        Lap lap;
        const int points = static_cast<int>(car.getAIUtils().getSpline().size());
        int previous = -1, progress = 0;
        for(int step = 0; step < 8000 && !lap.completed; ++step)
        {
            const Ogre::Vector3 forward(-std::sin(yaw), 0.0f, -std::cos(yaw));
            live.mPosition = position;
            live.mOrientation = Ogre::Quaternion(Ogre::Radian(yaw), Ogre::Vector3::UNIT_Y);
            vehicle->setLinearImpulse(mass * speed * Ogre::Vector3(forward.x, 0.0f, -forward.z));
            vehicle->setLinearVelocity(speed);
            car.performAICorrection(state, vehicle, live, step);

            speed += 0.01f * vehicle->getAcceleration() - 0.02f * vehicle->getBreaks() - 0.01f * speed;
            yaw += speed * vehicle->getSteering() / wheelBase;
            position += speed * forward;
            // The road carries the car up and down: it rides the driving line's height.
            const int index = car.getAIUtils().mSplineIndex;
            position.y = car.getAIUtils().getSpline()[static_cast<size_t>(index)].position.y;

            lap.worstOffCentre =
                std::max(lap.worstOffCentre, offCentre(Ogre::Vector3(position.x, 0, -position.z), centre));
            if(previous >= 0)
                progress += (index - previous + points + points / 2) % points - points / 2;
            previous = index;
            lap.steps = step + 1;
            lap.completed = progress >= points;
        }
        return lap;
    }
}

TEST(KWAICarTest, TheStartSignalShiftsIntoFirstWithoutALaunch)
{
    KWAICar idle;
    idle.raceStarted();   // no simulated car yet: nothing to do

    Physics world(nullptr);
    KWAICar car;
    PhysicsVehicle* vehicle =
        car.initPhysicalModel(&world, nullptr, nullptr, PhysicsCars::plainSetup(), InputType_Keyboard);
    ASSERT_NE(dynamic_cast<PhysicsVehicleAI*>(vehicle), nullptr);
    EXPECT_EQ(vehicle->getControllerKind(), PhysicsVehicle::ControllerComputer);
    vehicle->gearUp();   // ignored before the start
    EXPECT_EQ(vehicle->getEngine().mGear, 0);
    car.raceStarted();
    EXPECT_TRUE(vehicle->isEnabled());
    EXPECT_EQ(vehicle->getEngine().mGear, 1);
    EXPECT_EQ(vehicle->getLaunchSteps(), 0);
}

TEST(KWAICarTest, SampleDriversLapTheSampleRoadFasterTheStrongerTheyAre)
{
    // One slot of each lane.
    for(unsigned int slot : {0u, 1u, 2u})
    {
        int slower = std::numeric_limits<int>::max();
        for(AIStrength strength : {Novice, Advanced, Expert, Insane})
        {
            SCOPED_TRACE("slot " + std::to_string(slot) + " strength " + std::to_string(strength));
            const Lap lap = driveALap(strength, slot);
            ASSERT_TRUE(lap.completed);
            EXPECT_LT(lap.worstOffCentre, SampleModels::RoadHalfWidth - 2.0f);
            EXPECT_LT(lap.steps, slower);
            slower = lap.steps;
        }
    }
}
