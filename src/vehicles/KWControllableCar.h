// A car that takes part in a race: the base of the player's, the computer's and
// the network's cars. It owns its lap tracker (the race modes fill and check it),
// the curves of its engine sounds, and the two particle systems behind its back
// wheels, which belong to the race's scene and "tempRes" (the car only points at
// them, stale between races). Each step it updates its sounds and particles, and
// the car that drives the race camera moves the camera. Main thread only.
#pragma once

#include "formats/TrackRecords.h"
#include "media/LinearController.h"
#include "rules/LapUtils.h"
#include "vehicles/KWBaseCar.h"

#include <OgreNameGenerator.h>

#include <string>
#include <vector>

namespace Ogre
{
    class ParticleSystem;
}

class CameraMan;
class StaticMeshProcesser;

class KWControllableCar : public KWBaseCar
{
public:
    // Below these (speedometer, back-left wheel spin) a car throws no particles.
    static constexpr float ParticleSpeed = 10.0f;
    static constexpr float ParticleRate = 41.0f;        // per second
    static constexpr float NitroParticleRate = 200.0f;  // per second

    KWControllableCar();
    ~KWControllableCar() override;

    // The car that drives the race camera moves it after each step, shown in the
    // chase views and hidden in the cockpit.
    void processCamera(GameState& state) override;
    // Every step before the cars move: the engine sounds, then the wheel particles.
    virtual void processFrameBeforePhysics(const StaticMeshProcesser& track, bool raceStarted);

    using KWBaseCar::initModel;
    // Prepares the car for a race: input flags cleared and the camera attached,
    // the track's particle table copied, the car's files, model and simulated car
    // (false, logged, when the car cannot race), the engine-sound curves, the
    // wheel particles.
    virtual bool initModel(lua_State* lua, const GameState& state, Ogre::SceneManager* sceneManager,
                           Ogre::SceneNode* parent, ModelsPool* pool, Physics* world,
                           const std::string& characterName, InitialVehicleSetup& setup, bool drivesCamera,
                           bool isComputer);

    uint32_t getCurrentLap() const override;
    float getLapPosition() const override;

    // The start signal: gear changes count from now on, and the car shifts from
    // neutral into first (the player's car with a clutch launch).
    void raceStarted();

    // Positions, pitches and gains of the engine loops from the revs; stopped
    // loops start again. Needs the loops (initSounds) and a simulated car.
    void processSounds();

    // Shows or hides both particle systems; whether they emit stays as it is.
    void setParticlesVisibility(bool visible);
    // Places both systems behind the back wheels and sets what they throw from
    // the surface under each wheel. orientation: the car's, this step.
    void adjustWheelsParticles(const Ogre::Quaternion& orientation);

    LapUtils& getLapUtils() { return mLapUtils; }
    const LapUtils& getLapUtils() const { return mLapUtils; }
    bool drivesCamera() const { return mDrivesCamera; }
    // 0 behind wheel 1 (back left), 1 behind wheel 0 (back right); null before initModel.
    Ogre::ParticleSystem* getWheelParticles(unsigned int i) const { return i < 2 ? mWheelParticles[i] : nullptr; }
    const std::string& getParticleMaterialName() const { return mParticleMaterialName; }
    // The six engine-sound curves from the car's graphs chain (initModel reads
    // them after the car's files): 11 points each, 1000 revs apart; a shorter
    // list holds its last value to the end (logged once per list), none gives 0.
    // A car raced without a scene (a tool's) calls it itself after loadCarFiles.
    void readSoundCurves();
    // Pitch and gain of the low, middle and high loop over engine revs.
    const LinearController<float>& getPitchCurve(unsigned int loop) const;
    const LinearController<float>& getGainCurve(unsigned int loop) const;

    static Ogre::NameGenerator nameGenMaterialsParticles;

    // The race camera follows the car; false: a dropped camera that stays put.
    bool mCameraAttached = true;
    // Throttle, and brake or hand brake, applied: set by whoever drives the car,
    // read for the wheel particles and sent to the other players.
    bool mIsAcc = false;
    bool mIsBrake = false;
    // The race's camera, handed over by the race mode; not owned.
    CameraMan* mCameraMan = nullptr;

protected:
    LinearController<float> mPitchLow;
    LinearController<float> mPitchMid;
    LinearController<float> mPitchHigh;
    LinearController<float> mGainLow;
    LinearController<float> mGainMid;
    LinearController<float> mGainHigh;
    LapUtils mLapUtils;
    bool mDrivesCamera = false;
    Ogre::ParticleSystem* mWheelParticles[2] = {nullptr, nullptr};
    Ogre::SceneNode* mWheelParticleNodes[2] = {nullptr, nullptr};
    std::vector<Particle> mParticles;
    std::string mParticleMaterialName;

private:
    void createWheelParticles(const GameState& state, Ogre::SceneManager* sceneManager);
    void updateWheelParticles(bool raceStarted);
    void stopWheelParticles();
};
