/*
 * Prepares and runs the per-race parts of a drivable car. initModel resets the flags and particle
 * pointers, builds the base car, then reads the engine-sound curves and makes the wheel particles,
 * but only when the base build succeeds. Each frame before physics, processSounds maps the
 * simulated engine's revs through the pitch and gain curves onto the engine loops that initSounds
 * made. processCamera sets the car's visibility and the camera tracking for the car that drives
 * the camera.
 */
#include "vehicles/KWControllableCar.h"

#include "media/SoundSource.h"
#include "state/GameState.h"
#include "vehicles/CameraMan.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreLogManager.h>
#include <OgreSceneNode.h>

namespace
{
    // Engine-sound curves: a point every 1000 revs from 0 to 10000.
    constexpr unsigned int SoundCurvePoints = 11;
    // Curve keys fall at 0, 1000, ..., 10000 revs.
    constexpr float SoundCurveStep = 1000.0f;
}

KWControllableCar::KWControllableCar() = default;

KWControllableCar::~KWControllableCar() = default;

bool KWControllableCar::initModel(lua_State* lua, const GameState& state, Ogre::SceneManager* sceneManager,
                                  Ogre::SceneNode* parent, ModelsPool* pool, Physics* world,
                                  const std::string& characterName, InitialVehicleSetup& setup, bool drivesCamera,
                                  bool isComputer)
{
    // Reset before the base build, so even a refused car starts its next race with the camera
    // attached and no pedal flags set.
    mCameraAttached = true;
    mIsBrake = false;
    mIsAcc = false;
    // The last race's systems went with its scene.
    mWheelParticles[0] = mWheelParticles[1] = nullptr;
    mWheelParticleNodes[0] = mWheelParticleNodes[1] = nullptr;
    mParticles = state.mParticles;
    // On refusal the sound curves, camera role and wheel particles are left as they were.
    if(!KWBaseCar::initModel(lua, state, sceneManager, parent, pool, world, characterName, setup, isComputer))
        return false;
    readSoundCurves();
    mDrivesCamera = drivesCamera;
    createWheelParticles(state, sceneManager);
    return true;
}

uint32_t KWControllableCar::getCurrentLap() const
{
    return mLapUtils.getCurrentLap();
}

float KWControllableCar::getLapPosition() const
{
    return mLapUtils.getLapPosition();
}

void KWControllableCar::raceStarted()
{
    // Does nothing without a simulated car.
    if(!mVehicle)
        return;
    mVehicle->setEnabled(true);
    mVehicle->gearUp();
}

void KWControllableCar::processCamera(GameState& state)
{
    // A car without a camera man, or one that does not drive the camera, leaves both visibility
    // and the camera alone.
    if(!mCameraMan || !mDrivesCamera)
        return;
    // From the cockpit the car's own body would fill the view.
    setVisibility(mCameraMan->getCameraPositionType() != CameraCockpit);
    if(!mCameraMan->getCamera())
        return;
    // Attached: tracking is switched off and the camera is placed from the live set-up and the
    // lights; detached: the camera tracks the body node.
    if(mCameraAttached)
    {
        mCameraMan->setAutoTracking(nullptr);
        mCameraMan->setYawPitchDist(mSetup, state.getGlobalLight(), state.getShadowLight());
    }
    else
        mCameraMan->setAutoTracking(mCarNode);
}

void KWControllableCar::processFrameBeforePhysics(const StaticMeshProcesser&, bool raceStarted)
{
    // Sounds are updated before the wheel particles in each frame.
    processSounds();
    updateWheelParticles(raceStarted);
}

void KWControllableCar::readSoundCurves()
{
    const char* const frequencies[3] = {"frequency 0", "frequency 1", "frequency 2"};
    const char* const volumes[3] = {"volume 0", "volume 1", "volume 2"};
    LinearController<float>* pitches[3] = {&mPitchLow, &mPitchMid, &mPitchHigh};
    LinearController<float>* gains[3] = {&mGainLow, &mGainMid, &mGainHigh};

    // A short list holds its last value to the end (none at all: 0).
    auto points = [](const std::string& key, const std::vector<std::string>& items) {
        // Four values a, b, c, d become eleven, with d repeated seven times; an empty list becomes
        // eleven zeros, and any values past the eleventh are never read.
        std::vector<float> values = convertSplinePoints(items);
        if(values.size() < SoundCurvePoints)
        {
            Ogre::LogManager::getSingleton().logMessage("[KWControllableCar::readSoundCurves]: \"" + key + "\" has " +
                                                        std::to_string(values.size()) + " of " +
                                                        std::to_string(SoundCurvePoints) +
                                                        " points; the rest hold the last");
            values.resize(SoundCurvePoints, values.empty() ? 0.0f : values.back());
        }
        return values;
    };
    std::vector<float> frequency[3], volume[3];
    for(unsigned int loop = 0; loop < 3; ++loop)
        frequency[loop] = points(frequencies[loop], getCarArrayValueParameter("", frequencies[loop]));
    for(unsigned int loop = 0; loop < 3; ++loop)
        volume[loop] = points(volumes[loop], getCarArrayValueParameter("", volumes[loop]));
    float scale[3];
    for(unsigned int loop = 0; loop < 3; ++loop)
        scale[loop] = getCarParameter("", std::string(frequencies[loop]) + " hscale", true);

    for(unsigned int loop = 0; loop < 3; ++loop)
    {
        // Cleared so that a re-read for a later race does not add keys to the old ones.
        pitches[loop]->clear();
        gains[loop]->clear();
    }
    for(unsigned int i = 0; i < SoundCurvePoints; ++i)
    {
        const float revs = static_cast<float>(i) * SoundCurveStep;
        for(unsigned int loop = 0; loop < 3; ++loop)
        {
            // Unlike the x scales of the set-up's curves, these scale the pitch itself.
            pitches[loop]->appendKey(revs, frequency[loop][i] * scale[loop]);
            gains[loop]->appendKey(revs, volume[loop][i]);
        }
    }
}

const LinearController<float>& KWControllableCar::getPitchCurve(unsigned int loop) const
{
    // Any loop above 1 selects the high curves.
    return loop == 0 ? mPitchLow : loop == 1 ? mPitchMid : mPitchHigh;
}

const LinearController<float>& KWControllableCar::getGainCurve(unsigned int loop) const
{
    return loop == 0 ? mGainLow : loop == 1 ? mGainMid : mGainHigh;
}

void KWControllableCar::processSounds()
{
    // Needs both a simulated car and the high loop, which initSounds creates for either kind of
    // car.
    if(!mVehicle || !mSoundHigh)
        return;
    // Falls back to the set-up's position when there is no body node.
    const Ogre::Vector3 p = mCarNode ? mCarNode->getPosition() : mSetup.mPosition;
    const float revs = mVehicle->getEngine().mRevs;
    if(mIsComputer)
    {
        mSoundHigh->setPosition(p.x, p.y, p.z);
        mSoundHigh->setPitch(mPitchHigh.valueAt(revs));
        // A computer car uses half the FX gain and no gain curve.
        mSoundHigh->setGain(0.5f * mEngineGain);
    }
    else if(mSoundLow && mSoundMid)
    {
        mSoundLow->setPosition(p.x, p.y, p.z);
        mSoundMid->setPosition(p.x, p.y, p.z);
        mSoundHigh->setPosition(p.x, p.y, p.z);
        // The low and mid loops play at half their curve's pitch; the high loop plays at its full
        // curve pitch.
        mSoundLow->setPitch(0.5f * mPitchLow.valueAt(revs));
        mSoundLow->setGain(mGainLow.valueAt(revs) * mEngineGain);
        mSoundMid->setPitch(0.5f * mPitchMid.valueAt(revs));
        mSoundMid->setGain(mGainMid.valueAt(revs) * mEngineGain);
        mSoundHigh->setPitch(mPitchHigh.valueAt(revs));
        mSoundHigh->setGain(mGainHigh.valueAt(revs) * mEngineGain);
        // A stopped loop starts again (a paused one waits for its resume).
        if(mSoundLow->getSourceState() == 0)
        {
            // This pitch holds only until the next call sets the pitch from the curve.
            mSoundLow->setPitch(0.25f);
            mSoundLow->startPlaying();
        }
        if(mSoundMid->getSourceState() == 0)
        {
            mSoundMid->setPitch(0.15f);
            mSoundMid->startPlaying();
        }
    }
    // Applies to both kinds of car; the high loop restarts at pitch 0.5.
    if(mSoundHigh->getSourceState() == 0)
    {
        mSoundHigh->setPitch(0.5f);
        mSoundHigh->startPlaying();
    }
}
