// The player's controls: what each bound key and mouse button does to the
// simulated car and the car's throttle and brake flags, gears before and after
// the start, and mouse steering with its dead zone.
#include "vehicles/KWPlayerCar.h"

#include "state/GameState.h"
#include "support/LogCapture.h"
#include "support/PhysicsCars.h"
#include "vehicles/KWCarFactory.h"
#include "vehicles/Physics.h"
#include "vehicles/PhysicsVehicle.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{
    // What the controls can change, in one comparable record.
    struct Controls
    {
        bool left, right;
        float throttle, brake, handBrake;
        bool isAcc, isBrake;

        bool operator==(const Controls& o) const
        {
            return left == o.left && right == o.right && throttle == o.throttle && brake == o.brake &&
                   handBrake == o.handBrake && isAcc == o.isAcc && isBrake == o.isBrake;
        }
    };

    std::ostream& operator<<(std::ostream& out, const Controls& c)
    {
        return out << "left " << c.left << " right " << c.right << " throttle " << c.throttle << " brake " << c.brake
                   << " hand brake " << c.handBrake << " isAcc " << c.isAcc << " isBrake " << c.isBrake;
    }

    class KWPlayerCarTest : public ::testing::Test
    {
    protected:
        KWPlayerCarTest()
        {
            state.setDefaultKeyCodeMappers();
            vehicle = car.initPhysicalModel(&world, nullptr, nullptr, PhysicsCars::plainSetup(), InputType_Keyboard);
        }

        Controls controls() const
        {
            return {vehicle->isSteerLeftHeld(), vehicle->isSteerRightHeld(), vehicle->getAcceleration(),
                    vehicle->getBreaks(), vehicle->getHandBrake(), car.mIsAcc, car.mIsBrake};
        }

        LogCapture log;
        GameState state{KWCarFactory()};
        Physics world{nullptr};
        KWPlayerCar car;
        PhysicsVehicle* vehicle = nullptr;
    };
}

TEST_F(KWPlayerCarTest, KeysAndButtonsPressAndReleaseTheirControls)
{
    const Controls none{false, false, 0.0f, 0.0f, 0.0f, false, false};
    const struct
    {
        const char* name;
        OIS::KeyCode key;
        int button;   // -1: no mouse button for it
        Controls pressed;
    } rows[] = {
        {"left", OIS::KC_LEFT, -1, {true, false, 0.0f, 0.0f, 0.0f, false, false}},
        {"right", OIS::KC_RIGHT, -1, {false, true, 0.0f, 0.0f, 0.0f, false, false}},
        {"accelerate", OIS::KC_UP, OIS::MB_Left, {false, false, 1.0f, 0.0f, 0.0f, true, false}},
        {"brake", OIS::KC_DOWN, OIS::MB_Right, {false, false, 0.0f, 1.0f, 0.0f, false, true}},
        {"hand brake", OIS::KC_LCONTROL, -1, {false, false, 0.0f, 0.0f, 1.0f, false, true}},
        {"change view", OIS::KC_V, -1, none},
        {"nitro", OIS::KC_F3, -1, none},
    };
    for(const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        car.keyDown(row.key, state);
        EXPECT_EQ(row.pressed, controls());
        car.keyUp(row.key, state);
        EXPECT_EQ(none, controls());
        if(row.button < 0)
            continue;
        state.mInputType = InputType_Mouse;
        car.mousePressed(static_cast<OIS::MouseButtonID>(row.button), state);
        EXPECT_EQ(row.pressed, controls());
        car.mouseReleased(static_cast<OIS::MouseButtonID>(row.button), state);
        EXPECT_EQ(none, controls());
        state.mInputType = InputType_Keyboard;
    }

    // Both steering keys held at once: each release clears only its own.
    car.keyDown(OIS::KC_LEFT, state);
    car.keyDown(OIS::KC_RIGHT, state);
    car.keyUp(OIS::KC_LEFT, state);
    EXPECT_EQ((Controls{false, true, 0.0f, 0.0f, 0.0f, false, false}), controls());

    // A car outside a race takes no input.
    KWPlayerCar idle;
    idle.keyDown(OIS::KC_UP, state);
    idle.mouseMoved(Ogre::Vector2(0.0f, 0.0f), 800.0f);
    EXPECT_FALSE(idle.mIsAcc);
}

TEST_F(KWPlayerCarTest, BrakeAndHandBrakeShareTheBrakeFlag)
{
    // One key for both: both pedals together.
    state.setKeyCode(OIS::KC_B, Brake);
    state.setKeyCode(OIS::KC_B, HandBrake);
    car.keyDown(OIS::KC_B, state);
    EXPECT_EQ((Controls{false, false, 0.0f, 1.0f, 1.0f, false, true}), controls());
    car.keyUp(OIS::KC_B, state);
    EXPECT_EQ((Controls{false, false, 0.0f, 0.0f, 0.0f, false, false}), controls());

    // Apart: releasing the brake clears the flag though the hand brake is held.
    state.setKeyCode(OIS::KC_DOWN, Brake);
    state.setKeyCode(OIS::KC_LCONTROL, HandBrake);
    car.keyDown(OIS::KC_LCONTROL, state);
    car.keyDown(OIS::KC_DOWN, state);
    car.keyUp(OIS::KC_DOWN, state);
    EXPECT_EQ((Controls{false, false, 0.0f, 0.0f, 1.0f, false, false}), controls());
}

TEST_F(KWPlayerCarTest, GearsCountOnlyAfterTheStartWhichShiftsIntoFirst)
{
    car.keyDown(OIS::KC_A, state);
    car.keyUp(OIS::KC_A, state);
    EXPECT_EQ(0, vehicle->getEngine().mGear) << "before the start";

    car.raceStarted();
    EXPECT_TRUE(vehicle->isEnabled());
    EXPECT_EQ(1, vehicle->getEngine().mGear);
    EXPECT_EQ(180, vehicle->getLaunchSteps()) << "the player's car launches";

    vehicle->getEngine().mMode = KWCarEngine::Manual;
    car.keyDown(OIS::KC_A, state);
    EXPECT_EQ(2, vehicle->getEngine().mGear);
    car.keyUp(OIS::KC_A, state);
    EXPECT_EQ(2, vehicle->getEngine().mGear) << "a release changes nothing";
    car.keyDown(OIS::KC_Z, state);
    EXPECT_EQ(1, vehicle->getEngine().mGear);
}

TEST_F(KWPlayerCarTest, MouseSteersFromTheMiddleWithADeadZone)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float x, width, steering;
    } moves[] = {
        {400.0f, 800.0f, 0.0f},     // the middle
        {384.0f, 800.0f, 0.0f},     // target 0.04: inside the dead zone
        {376.0f, 800.0f, 0.06f},    // target 0.06: out of it
        {384.0f, 800.0f, 0.04f},    // back to 0.04 from a turned wheel
        {0.0f, 800.0f, 1.0f},       // left edge
        {800.0f, 800.0f, -1.0f},    // right edge
        {100.0f, 0.0f, -1.0f},      // a minimised window keeps the steering
        {100.0f, nan, -1.0f},
    };
    for(const auto& move : moves)
    {
        SCOPED_TRACE(std::to_string(move.x) + " of " + std::to_string(move.width));
        car.mouseMoved(Ogre::Vector2(move.x, 300.0f), move.width);
        EXPECT_NEAR(move.steering, vehicle->getSteering(), 1e-6f);
    }
}
