// kwdata car: the set-up record the game fills for one car from its parameter
// files, as JSON: every field, curves as their samples and scales, and the
// car-to-car curves the car hands to the physics world. With --track the start
// pose comes from that track's start record of the slot. Reads only.
#include "KwData.h"

#include "formats/PHYLoader.h"
#include "state/GameState.h"
#include "vehicles/KWCarFactory.h"
#include "vehicles/InitialVehicleSetup.h"
#include "vehicles/KWPlayerCar.h"
#include "vehicles/Physics.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace
{
    using nlohmann::json;

    // A float as the shortest decimal that reads back as the same float, so that
    // 0.02 prints as 0.02 rather than as the double nearest to the float.
    json number(float value)
    {
        // JSON has no NaN or infinity, so a non-finite float is written as null rather than as a
        // number.
        if(!std::isfinite(value))
            return json(nullptr);
        char text[32];
        // Tries 1 to 9 significant digits and keeps the first text that reads back as exactly this
        // float; nine digits always suffice for a single-precision float. For 0.02f, "%.1g"
        // already gives "0.02", which reads back equal, so the loop stops at one digit.
        for(int digits = 1; digits <= 9; ++digits)
        {
            std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
            if(std::strtof(text, nullptr) == value)
                break;
        }
        // The chosen text goes into the JSON as a double, which the library prints in its shortest
        // form, so 0.02 stays 0.02 in the output.
        return json(std::strtod(text, nullptr));
    }

    json vector3(const Ogre::Vector3& v)
    {
        return json::array({number(v.x), number(v.y), number(v.z)});
    }

    // N is deduced from the fixed-size array member passed in, so each array field is written with
    // its full length.
    template <size_t N>
    json floats(const float (&values)[N])
    {
        json list = json::array();
        for(float v : values)
            list.push_back(number(v));
        return list;
    }

    // Overload for the sample lists of splines, whose length is only known at run time.
    json floats(const std::vector<float>& values)
    {
        json list = json::array();
        for(float v : values)
            list.push_back(number(v));
        return list;
    }

    template <size_t N>
    json vectors(const Ogre::Vector3 (&values)[N])
    {
        json list = json::array();
        for(const Ogre::Vector3& v : values)
            list.push_back(vector3(v));
        return list;
    }

    // A spline is written as its raw samples plus the two scales that go with them.
    json curve(const KWSpline& spline)
    {
        return json{{"samples", floats(spline.getSamples())},
                    {"xScale", number(spline.getXScale())},
                    {"yScale", number(spline.getYScale())}};
    }

    json setupJson(const InitialVehicleSetup& s)
    {
        json start = json::array();
        // The 4x4 start transform is written row by row, each row as four numbers.
        for(int row = 0; row < 4; ++row)
            start.push_back(json::array({number(s.mStartTransform[row][0]), number(s.mStartTransform[row][1]),
                                         number(s.mStartTransform[row][2]), number(s.mStartTransform[row][3])}));
        json wheelStart = json::array();
        // Each wheel's start state is itself an array of floats, so the list holds one inner list
        // per wheel.
        for(const auto& wheel : s.mWheelStartState)
            wheelStart.push_back(floats(wheel));
        json traction = json::array();
        for(const KWSpline& spline : s.mTractionForVelocity)
            traction.push_back(curve(spline));

        // Key names are the member names without their prefix. The orientation quaternion is
        // written w first, then x, y, z.
        return json{
            {"startTransform", start},
            {"startVectors", vectors(s.mStartVectors)},
            {"position", vector3(s.mPosition)},
            {"orientation", json::array({number(s.mOrientation.w), number(s.mOrientation.x), number(s.mOrientation.y),
                                         number(s.mOrientation.z)})},
            {"wheelRadius", floats(s.mWheelRadius)},
            {"wheelPosition", vectors(s.mWheelPosition)},
            {"wheelStartState", wheelStart},
            {"roofRadius", floats(s.mRoofRadius)},
            {"roofPosition", vectors(s.mRoofPosition)},
            {"aimTilt", number(s.mAimTilt)},
            {"collisionRadius", number(s.mCollisionRadius)},
            {"centreOfGravity", vector3(s.mCentreOfGravity)},
            {"groundOffset", vector3(s.mGroundOffset)},
            {"modelPosition", vector3(s.mModelPosition)},
            {"coreBase", vector3(s.mCoreBase)},
            {"cockpit", vector3(s.mCockpit)},
            {"bodyRadius", number(s.mBodyRadius)},
            {"bodyBase", vector3(s.mBodyBase)},
            {"airDensityTranslation", number(s.mAirDensityTranslation)},
            {"airDensityRotation", number(s.mAirDensityRotation)},
            {"mass", number(s.mMass)},
            {"inverseMass", number(s.mInverseMass)},
            {"momentOfInertia", vector3(s.mMomentOfInertia)},
            {"gravityForce", number(s.mGravityForce)},
            {"wheelUnderGroundDD", curve(s.mWheelUnderGroundDD)},
            {"wheelUnderGroundVV", curve(s.mWheelUnderGroundVV)},
            {"wheelUnderGroundDDV", curve(s.mWheelUnderGroundDDV)},
            {"wheelUnderGroundVDV", curve(s.mWheelUnderGroundVDV)},
            {"tractionForVelocity", traction},
            {"idleRevsStart", number(s.mIdleRevsStart)},
            {"idleRevsEnd", number(s.mIdleRevsEnd)},
            {"gearRevRatio", number(s.mGearRevRatio)},
            {"revRatio", floats(s.mRevRatio)},
            {"changeUp", floats(s.mChangeUp)},
            {"changeDown", floats(s.mChangeDown)},
            {"maxTravel", number(s.mMaxTravel)},
            {"frontSuspension", number(s.mFrontSuspension)},
            {"risingDamp", number(s.mRisingDamp)},
            {"frontBrake", number(s.mFrontBrake)},
            {"backBrake", number(s.mBackBrake)},
            {"transmissionDrag", number(s.mTransmissionDrag)},
            {"diffSlip", number(s.mDiffSlip)},
            {"frontWheelDrive", number(s.mFrontWheelDrive)},
            {"accelerationFactor", number(s.mAccelerationFactor)},
            {"velocityScale", number(s.mVelocityScale)},
            {"revPower", curve(s.mRevPower)},
            {"steer", curve(s.mSteer)},
            {"turnFinish", number(s.mTurnFinish)},
            {"highFrontTraction", number(s.mHighFrontTraction)},
            {"lowFrontTraction", number(s.mLowFrontTraction)},
            {"highRearTraction", number(s.mHighRearTraction)},
            {"lowRearTraction", number(s.mLowRearTraction)},
            {"wheelVelocitySub", number(s.mWheelVelocitySub)},
            {"oversteer", number(s.mOversteer)},
            {"suspensionTraction", curve(s.mSuspensionTraction)},
        };
    }
}

namespace KwData
{
    // args[0] is the data folder and args[1] the car. The track form needs exactly six arguments
    // in the fixed order DATA_DIR CAR --track TRACK --slot N. Any other count or order is wrong
    // usage.
    int runCar(const Args& args)
    {
        const bool withTrack = args.size() == 6 && args[2] == "--track" && args[4] == "--slot";
        if(!(args.size() == 2 || withTrack))
            return usage("car needs: DATA_DIR CAR [--track TRACK --slot N]");
        GameState state{KWCarFactory()};
        // openData reports its own failure on standard error, so only the exit status is set here.
        if(!openData(args[0], state))
            return 1;

        // Without --track this stays default-constructed, and loadCarFiles fills it from the car's
        // files alone.
        InitialVehicleSetup setup;
        if(withTrack)
        {
            // The track is set with the state's current AI strength left as it is. PHYLoader then
            // reads through the state, and the slot is checked against the mInitialVehicleSetups
            // it leaves.
            state.setRaceParameters(args[3], state.mAIStrength);
            PHYLoader().load(state);
            char* end = nullptr;
            // Base 10. An empty text, trailing characters or a slot past the end are refused. For
            // example, "--slot 2" on a track with two records fails since 2 >= 2. "-1" wraps to a
            // huge unsigned value and fails the same size check.
            const unsigned long slot = std::strtoul(args[5].c_str(), &end, 10);
            if(end == args[5].c_str() || *end || slot >= state.mInitialVehicleSetups.size())
            {
                std::fprintf(stderr, "kwdata: track \"%s\" has no start record %s (it has %zu)\n", args[3].c_str(),
                             args[5].c_str(), state.mInitialVehicleSetups.size());
                return 1;
            }
            // The chosen start record is copied in, so loadCarFiles starts from that pose.
            setup = state.mInitialVehicleSetups[slot];
        }

        // A world with a null argument, used only to receive the car-to-car curves that are read
        // back from it below.
        Physics world(nullptr);
        // The JSON is printed even when the car files are not accepted; only the exit status
        // reports it.
        const bool accepted = state.getPlayerCar().loadCarFiles(state, args[1], setup, &world);
        const json out{
            {"car", args[1]},
            {"track", state.mTrackName},
            {"accepted", accepted},
            {"setup", setupJson(setup)},
            {"collisionDD", curve(world.mCollisionDD)},
            {"collisionVV", curve(world.mCollisionVV)},
            {"collisionDDV", curve(world.mCollisionDDV)},
            {"collisionVDV", curve(world.mCollisionVDV)},
        };
        // Indent of two spaces, non-ASCII left as it is. Invalid UTF-8 in strings such as the car
        // or track name is replaced instead of making dump throw.
        std::cout << out.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
        return accepted ? 0 : 1;
    }
}
