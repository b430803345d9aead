// Reading a car's parameter files into its set-up. Each key is asked of the
// car's own file, then of the track's global folder, then of the global default;
// the geometry comes from the car's own file only. The files are the older
// game's and untrusted: a car whose values would divide by zero or carry a value
// that is not a number is refused with one critical line, never raced.
#include "vehicles/KWBaseCar.h"

#include "state/Conversions.h"
#include "state/GameLog.h"
#include "state/GameState.h"
#include "state/PFLoader.h"
#include "state/STRKartwell.h"
#include "vehicles/Physics.h"

#include <OgreMatrix3.h>

#include <algorithm>
#include <cmath>

namespace
{
    // The own level is CarsFolder + base dir + DefaultFolder; with a base dir "x" that is
    // "data/cars/x/data/default", since DefaultFolder starts with its own separator.
    const std::string CarsFolder = "data/cars/";
    const std::string GlobalFolder = "data/cars/global/data/";
    const std::string DefaultFolder = "/data/default";

    // False when any component is NaN or infinite.
    bool finite(const Ogre::Vector3& v)
    {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }

    // The first fault found while a car's files are read; later ones are not reported.
    class SetupFault
    {
    public:
        void note(const std::string& key, const std::string& problem)
        {
            // mKey stays empty until the first note, so the first key and problem are kept and
            // any() reports them.
            if(mKey.empty())
            {
                mKey = key;
                mProblem = problem;
            }
        }
        void notANumber(const std::string& key, bool ok)
        {
            if(!ok)
                note(key, "not a number in its files");
        }
        void zero(const std::string& key, float value)
        {
            // Only an exact 0 is noted; a negative or NaN value passes this check.
            if(value == 0.0f)
                note(key, "0 in its files");
        }
        void notPositive(const std::string& key, float value)
        {
            // Written as a negated test so that NaN also counts as not above 0.
            if(!(value > 0.0f))
                note(key, "not above 0 in its files");
        }
        void curve(const std::string& key, const KWSpline& spline)
        {
            // A curve with no samples passes; a curve with samples fails when either scale is 0,
            // as when its "hscale" key is given but "vscale" is absent from every level and so
            // reads as 0.
            if(!spline.getSamples().empty() && (spline.getXScale() == 0.0f || spline.getYScale() == 0.0f))
                note(key, "a curve without its scales in its files");
        }
        bool any() const { return !mKey.empty(); }
        std::string text(const std::string& carId) const
        {
            // Example: car "x": "mass" is not above 0 in its files; the car cannot race.
            return "car \"" + carId + "\": \"" + mKey + "\" is " + mProblem + "; the car cannot race";
        }

    private:
        std::string mKey;
        std::string mProblem;
    };

    const char* const WheelUnderGroundKeys[4] = {"wheel under ground d_d", "wheel under ground v_v",
                                                 "wheel under ground d_dv", "wheel under ground v_dv"};
    const char* const CollisionKeys[4] = {"collision d_d", "collision v_v", "collision d_dv", "collision v_dv"};

    bool finite(const float (&values)[4])
    {
        return std::isfinite(values[0]) && std::isfinite(values[1]) && std::isfinite(values[2]) &&
               std::isfinite(values[3]);
    }

    // Float keys refuse text that is not a number; vectors ("{nan,1,1}") do not.
    void checkSetup(const InitialVehicleSetup& s, SetupFault& fault)
    {
        fault.notANumber("centre of gravity", finite(s.mCentreOfGravity));
        fault.notANumber("cockpit", finite(s.mCockpit));
        fault.notANumber("core base", finite(s.mCoreBase));
        // Wheels 1 and 3 and roofs 1 and 3 are built from the same file values as 0 and 2, so only
        // 0 and 2 are checked.
        fault.notANumber("wheelbase back", finite(s.mWheelPosition[0]));
        fault.notANumber("wheelbase front", finite(s.mWheelPosition[2]));
        fault.notANumber("roof back", finite(s.mRoofPosition[0]));
        fault.notANumber("roof front", finite(s.mRoofPosition[2]));
        fault.notANumber("body base 0", finite(s.mBodyBase));
        fault.notANumber("wheel radii", finite(s.mWheelRadius));
        fault.notANumber("moment of inertia", finite(s.mMomentOfInertia));
        fault.notANumber("rev ratio", finite(s.mRevRatio));
        fault.notANumber("change down", finite(s.mChangeDown));
        fault.notANumber("change up", finite(s.mChangeUp));

        // Divisors and factors the car cannot move without.
        fault.notPositive("mass", s.mMass);
        // The smallest axis must be above 0, so one zero or negative axis refuses the car.
        fault.notPositive("moment of inertia",
                          std::min({s.mMomentOfInertia.x, s.mMomentOfInertia.y, s.mMomentOfInertia.z}));
        fault.zero("velocity scale", s.mVelocityScale);
        fault.zero("gear rev ratio", s.mGearRevRatio);
        // All four gears are checked under one key; the first zero found is the one reported.
        for(float ratio : s.mRevRatio)
            fault.zero("rev ratio", ratio);
        fault.zero("acceleration factor", s.mAccelerationFactor);

        fault.curve(WheelUnderGroundKeys[0], s.mWheelUnderGroundDD);
        fault.curve(WheelUnderGroundKeys[1], s.mWheelUnderGroundVV);
        fault.curve(WheelUnderGroundKeys[2], s.mWheelUnderGroundDDV);
        fault.curve(WheelUnderGroundKeys[3], s.mWheelUnderGroundVDV);
        // Keys run from "traction for velocity 0" to "traction for velocity 15", matching
        // fillSetup.
        for(unsigned int n = 0; n < InitialVehicleSetup::TractionCurveCount; ++n)
            fault.curve("traction for velocity " + std::to_string(n), s.mTractionForVelocity[n]);
        fault.curve("rev power", s.mRevPower);
        fault.curve("suspension traction", s.mSuspensionTraction);
        fault.curve("Steer", s.mSteer);
    }
}

float KWBaseCar::getCarParameter(const std::string& section, const std::string& key, bool graphs) const
{
    // graphs picks the graphs chain instead of params; index 0 is the car's own folder, 1 the
    // track's global folder, 2 the global default.
    const STRSettings* chain = graphs ? mGraphs : mParams;
    for(unsigned int level = 0; level < Levels; ++level)
    {
        bool ok = false;
        const float value = chain[level].getFloatValue(section, key, ok);
        if(ok)
            return value;
    }
    // A key that no level yields reads as 0, which the checks in checkSetup then catch for mass,
    // velocity scale and the other divisors.
    return 0.0f;
}

Ogre::Vector3 KWBaseCar::getCarArray3Parameter(const std::string& section, const std::string& key) const
{
    // Vectors come from the params chain only, and the search stops at the first level where the
    // key is present.
    for(const STRSettings& level : mParams)
    {
        bool present = false;
        const Ogre::Vector3 value = level.getArray3Value(section, key, present);
        if(present)
            return value;
    }
    return Ogre::Vector3::ZERO;
}

Ogre::Vector4 KWBaseCar::getCarArray4Parameter(const std::string& section, const std::string& key) const
{
    for(const STRSettings& level : mParams)
    {
        bool present = false;
        const Ogre::Vector4 value = level.getArray4Value(section, key, present);
        if(present)
            return value;
    }
    return Ogre::Vector4::ZERO;
}

std::vector<std::string> KWBaseCar::getCarArrayValueParameter(const std::string& section,
                                                              const std::string& key) const
{
    // Curve samples come from the graphs chain only; when no level yields the key, the list is
    // empty and the curve has no samples.
    for(const STRSettings& level : mGraphs)
    {
        bool ok = false;
        std::vector<std::string> items = level.getArrayValue(section, key, ok);
        if(ok)
            return items;
    }
    return {};
}

std::vector<float> KWBaseCar::convertSplinePoints(const std::vector<std::string>& items)
{
    std::vector<float> points;
    points.reserve(items.size());
    // Example: {"1","x","2.5"} gives {1,0,2.5}; an infinite item also becomes 0.
    for(const std::string& item : items)
    {
        // An item that is not a number counts as 0, as the older game read it.
        float value = 0.0f;
        if(!Conversions::JxFromString(item, value) || !std::isfinite(value))
            value = 0.0f;
        points.push_back(value);
    }
    return points;
}

KWSpline KWBaseCar::readCurve(const std::string& key) const
{
    KWSpline curve;
    // Scales that no level holds read as 0, which SetupFault::curve refuses once the curve has
    // samples.
    curve.init(convertSplinePoints(getCarArrayValueParameter("", key)), getCarParameter("", key + " hscale", true),
               getCarParameter("", key + " vscale", true));
    return curve;
}

bool KWBaseCar::loadCarFiles(const GameState& state, const std::string& carId, InitialVehicleSetup& setup,
                             Physics* world)
{
    return loadCarFiles(state.getPFLoaderStore(), state.getSTRKartwell(), carId, state.mTrackName,
                        state.mAIStrength, setup, world);
}

bool KWBaseCar::loadCarFiles(const PFLoader& store, const STRKartwell& kartwell, const std::string& carId,
                             const std::string& trackId, AIStrength strength, InitialVehicleSetup& setup,
                             Physics* world)
{
    const std::string own = CarsFolder + kartwell.getBaseDir(carId) + DefaultFolder;
    // Without a subdirectory the level is the global folder itself (the archive
    // would take a trailing separator for an empty folder name).
    const std::string subDirectory = kartwell.getDataSubDir(trackId);
    // Example: subdirectory "s" gives "data/cars/global/data/s", and no subdirectory gives
    // "data/cars/global/data" with no trailing separator.
    const std::string global =
        subDirectory.empty() ? GlobalFolder.substr(0, GlobalFolder.size() - 1) : GlobalFolder + subDirectory;
    const std::string fallback = GlobalFolder + "default";
    const std::string folders[Levels] = {own, global, fallback};
    // All six files are parsed before any lookup, since fillSetup and readCurve search every
    // level.
    for(unsigned int level = 0; level < Levels; ++level)
    {
        mParams[level].parse(store, folders[level], "params.str");
        mGraphs[level].parse(store, folders[level], "graphs.str");
    }

    float gravity = 0.0f;
    {
        STRSettings misc;
        misc.parse(store, "data/misc", "car_misc.str");
        // Gravity is read from the shared misc file, not from the car's three levels.
        gravity = misc.getFloatValue("", "gravity force");
    }
    const float oversteerFactor = kartwell.getFloatValue("drive options", "oversteer");

    // The set-up is filled into a copy, so a refused car leaves the caller's setup as it was; the
    // start transform and any other caller fields carry into the copy, where fillSetup reads them.
    InitialVehicleSetup filled = setup;
    fillSetup(carId, gravity, oversteerFactor, strength, filled);

    SetupFault fault;
    // The wheels, roof and body come from the car's own file alone: without it the car has none.
    if(store.getFileSize(own, "params.str") == 0)
        fault.note("params.str", "missing from " + own);
    checkSetup(filled, fault);
    // Collision curves go to the world, not to the set-up, and are checked before anything is
    // written.
    KWSpline collision[4];
    for(unsigned int i = 0; i < 4; ++i)
    {
        collision[i] = readCurve(CollisionKeys[i]);
        fault.curve(CollisionKeys[i], collision[i]);
    }

    if(fault.any())
    {
        logCritical("KWBaseCar::loadCarFiles", fault.text(carId));
        return false;
    }
    // Only a car that passed every check changes setup or world.
    setup = filled;
    // With no world, the set-up is still filled and the collision curves are dropped.
    if(world)
    {
        // A later load into the same world replaces these curves.
        world->mCollisionDD = collision[0];
        world->mCollisionVV = collision[1];
        world->mCollisionDDV = collision[2];
        world->mCollisionVDV = collision[3];
    }
    return true;
}

void KWBaseCar::setWheelBase(InitialVehicleSetup& s, const Ogre::Vector3& gravityCentre, const Ogre::Vector3& back,
                             const Ogre::Vector3& front)
{
    // The files keep the older game's frame: these points change sign into the scene's.
    s.mCentreOfGravity = Ogre::Vector3(-gravityCentre.x, -gravityCentre.y, gravityCentre.z);
    const Ogre::Vector3& g = s.mCentreOfGravity;
    // Example: with g (-1,-2,3) and back (0.5,0.1,2), wheel 0 is (-0.5,-1.9,1) and wheel 1 is
    // (-1.5,-1.9,1); wheels 0 and 2 take +x of their offset, 1 and 3 take -x.
    s.mWheelPosition[0] = Ogre::Vector3(g.x + back.x, g.y + back.y, g.z - back.z);
    s.mWheelPosition[1] = Ogre::Vector3(g.x - back.x, g.y + back.y, g.z - back.z);
    s.mWheelPosition[2] = Ogre::Vector3(g.x + front.x, g.y + front.y, g.z - front.z);
    s.mWheelPosition[3] = Ogre::Vector3(g.x - front.x, g.y + front.y, g.z - front.z);
}

void KWBaseCar::fillSetup(const std::string& carId, float gravity, float oversteerFactor, AIStrength strength,
                          InitialVehicleSetup& s) const
{
    const STRSettings& own = mParams[0];
    // The aim tilt depends only on whether the car id is "supercar".
    s.mAimTilt = carId == "supercar" ? 0.02f : -0.01f;
    s.mCollisionRadius = getCarParameter("", "collision radius", false);
    // The centre of gravity goes through all three levels; the wheelbase values come from the
    // car's own file only.
    setWheelBase(s, getCarArray3Parameter("", "centre of gravity"), own.getArray3Value("", "wheelbase back"),
                 own.getArray3Value("", "wheelbase front"));
    // The files keep the older game's frame: these points change sign into the scene's.
    const Ogre::Vector3 cockpit = getCarArray3Parameter("", "cockpit");
    // Only z flips here, whereas the centre of gravity flips x and y.
    s.mCockpit = Ogre::Vector3(cockpit.x, cockpit.y, -cockpit.z);
    const Ogre::Vector3 core = getCarArray3Parameter("", "core base");
    s.mCoreBase = Ogre::Vector3(core.x, core.y, -core.z);

    // The start pose: the record's rotation turned about its axis with x and y mirrored.
    startPose(s.mStartTransform, s.mPosition, s.mOrientation);

    const float roofBack = own.getFloatValue("", "roof back radius");
    const Ogre::Vector3 roofBackAt = own.getArray3Value("", "roof back");
    // Each roof pair shares one radius, and the second sphere is the first mirrored in x.
    s.mRoofRadius[0] = s.mRoofRadius[1] = roofBack;
    s.mRoofPosition[0] = roofBackAt;
    s.mRoofPosition[1] = Ogre::Vector3(-roofBackAt.x, roofBackAt.y, roofBackAt.z);
    const float roofFront = own.getFloatValue("", "roof front radius");
    const Ogre::Vector3 roofFrontAt = own.getArray3Value("", "roof front");
    s.mRoofRadius[2] = s.mRoofRadius[3] = roofFront;
    s.mRoofPosition[2] = roofFrontAt;
    s.mRoofPosition[3] = Ogre::Vector3(-roofFrontAt.x, roofFrontAt.y, roofFrontAt.z);
    s.mBodyRadius = own.getFloatValue("", "body radius");
    s.mBodyBase = own.getArray3Value("", "body base 0");
    // Written {front,back}.
    const Ogre::Vector2 radii = own.getArray2Value("", "wheel radii");
    // radii.y is the back value, used for wheels 0 and 1; radii.x goes to the front wheels 2 and
    // 3.
    s.mWheelRadius[0] = s.mWheelRadius[1] = radii.y;
    s.mWheelRadius[2] = s.mWheelRadius[3] = radii.x;

    s.mAirDensityTranslation = getCarParameter("", "air density translation", false);
    s.mAirDensityRotation = getCarParameter("", "air density rotation", false);
    s.mMass = getCarParameter("", "mass", false);
    s.mInverseMass = s.mMass != 0.0f ? 1.0f / s.mMass : 0.0f;   // a massless car is refused
    s.mMomentOfInertia = getCarArray3Parameter("", "moment of inertia");
    s.mGravityForce = gravity;
    s.mIdleRevsStart = getCarParameter("", "idle revs start", false);
    s.mIdleRevsEnd = getCarParameter("", "idle revs end", false);
    s.mGearRevRatio = getCarParameter("", "gear rev ratio", false);

    const Ogre::Vector4 revRatio = getCarArray4Parameter("", "rev ratio");
    const Ogre::Vector4 changeDown = getCarArray4Parameter("", "change down");
    const Ogre::Vector4 changeUp = getCarArray4Parameter("", "change up");
    // Components 0 to 3 of each vector become gears 1 to 4.
    for(unsigned int gear = 0; gear < 4; ++gear)
    {
        s.mRevRatio[gear] = revRatio[gear];
        s.mChangeDown[gear] = changeDown[gear];
        s.mChangeUp[gear] = changeUp[gear];
    }

    // Each key in this table is read through the params chain into the member it points to, and a
    // missing key gives 0.
    const struct
    {
        const char* key;
        float InitialVehicleSetup::*field;
    } floats[] = {
        {"max travel", &InitialVehicleSetup::mMaxTravel},
        {"front suspension", &InitialVehicleSetup::mFrontSuspension},
        {"rising damp", &InitialVehicleSetup::mRisingDamp},
        {"front brake", &InitialVehicleSetup::mFrontBrake},
        {"back brake", &InitialVehicleSetup::mBackBrake},
        {"velocity scale", &InitialVehicleSetup::mVelocityScale},
        {"transmission drag", &InitialVehicleSetup::mTransmissionDrag},
        {"diff slip", &InitialVehicleSetup::mDiffSlip},
        {"front wheel drive", &InitialVehicleSetup::mFrontWheelDrive},
        {"acceleration factor", &InitialVehicleSetup::mAccelerationFactor},
        {"turn finish", &InitialVehicleSetup::mTurnFinish},
        {"high front traction", &InitialVehicleSetup::mHighFrontTraction},
        {"low front traction", &InitialVehicleSetup::mLowFrontTraction},
        {"high rear traction", &InitialVehicleSetup::mHighRearTraction},
        {"low rear traction", &InitialVehicleSetup::mLowRearTraction},
        {"wheel velocity sub", &InitialVehicleSetup::mWheelVelocitySub},
    };
    for(const auto& f : floats)
        s.*(f.field) = getCarParameter("", f.key, false);

    // A novice gets easy_oversteer times the kartwell factor, other strengths the factor alone:
    // with easy_oversteer 0.5 and a factor of 2 a novice gets 1 and others 2, and a novice whose
    // files lack easy_oversteer gets 0.
    s.mOversteer = (strength == Novice ? getCarParameter("", "easy_oversteer", false) : 1.0f) * oversteerFactor;

    s.mWheelUnderGroundDD = readCurve(WheelUnderGroundKeys[0]);
    s.mWheelUnderGroundVV = readCurve(WheelUnderGroundKeys[1]);
    s.mWheelUnderGroundDDV = readCurve(WheelUnderGroundKeys[2]);
    s.mWheelUnderGroundVDV = readCurve(WheelUnderGroundKeys[3]);
    // Each of the 16 traction curves is read under its own numbered key.
    for(unsigned int n = 0; n < InitialVehicleSetup::TractionCurveCount; ++n)
        s.mTractionForVelocity[n] = readCurve("traction for velocity " + std::to_string(n));
    s.mRevPower = readCurve("rev power");
    s.mSuspensionTraction = readCurve("suspension traction");
    s.mSteer = readCurve("Steer");
}
