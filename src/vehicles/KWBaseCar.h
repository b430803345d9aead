// Every car of a race, whichever drives it: its registration with the physics
// world and live set-up, its scene model, and its part in each physics step (it
// bends the body over its wheels after every step). The race positions read each
// car's lap count and lap position through it. It reads the car's parameter files
// ("params.str", "graphs.str" in three levels, and "car_misc.str") into the set-up
// each time a race is prepared; nothing is cached.
#pragma once

#include "state/AIStrength.h"
#include "state/STRSettings.h"
#include "vehicles/KWBaseGraphicsVehicle.h"
#include "vehicles/KWBaseVehicle.h"
#include "vehicles/PhysicsListener.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ogre
{
    class SceneManager;
    class SceneNode;
}

class ModelsPool;
class PFLoader;
class SoundSource;
class STRKartwell;
struct lua_State;

class KWBaseCar : public KWBaseVehicle, public KWBaseGraphicsVehicle, public PhysicsListener
{
public:
    KWBaseCar();
    ~KWBaseCar() override;

    // 0 before the car first reached the start segment, then the lap being driven.
    virtual uint32_t getCurrentLap() const = 0;
    // How far along the current lap the car is, as a fraction of the lap.
    virtual float getLapPosition() const = 0;

    // Prepares the car for a race, in this order: listens to the world's steps,
    // reads its files into setup, builds its scene model under parent, registers
    // its simulated car. False (logged) when its files or its model are refused:
    // the race must not start with it.
    virtual bool initModel(lua_State* lua, const GameState& state, Ogre::SceneManager* sceneManager,
                           Ogre::SceneNode* parent, ModelsPool* pool, Physics* world,
                           const std::string& characterName, InitialVehicleSetup& setup, bool isComputer);
    // After every physics step: the body's vertices over each wheel follow its travel.
    void timeStepAfter(Physics* world) override;

    // Puts the car at a start transform (rotation in the upper-left 3 x 3,
    // position in column 3, as the start records hold them).
    void repositionVehicle(const Ogre::Matrix4& transform);
    // Model and live set-up; nothing before the model is built.
    void repositionVehicle(const Ogre::Vector3& position, const Ogre::Quaternion& orientation);
    // The ghost form of the scene model.
    using KWBaseGraphicsVehicle::repositionVehicle;
    // The start records' pose: position from column 3, the rotation turned about
    // its axis with the axis's x and y mirrored.
    static void startPose(const Ogre::Matrix4& transform, Ogre::Vector3& position, Ogre::Quaternion& orientation);

    Ogre::Vector3 getForwardAxis() const;
    Ogre::Vector3 getUpAxis() const;
    // What the race display shows: the speed value times 58; 0 outside a race.
    float getAlignedVelocitySpeedometer() const;
    float getWheelBackLVelocity() const;
    // The simulated car's momentum and angular momentum (zero outside a race);
    // values that are not finite are refused.
    Ogre::Vector3 getLinearImpulse() const;
    Ogre::Vector3 getAngularImpulse() const;
    void setLinearImpulse(const Ogre::Vector3& impulse);
    void setAngularImpulse(const Ogre::Vector3& impulse);

    // Reads the car files of carId (the car of the race's character) for the
    // current track and strength into setup, and hands the car-to-car curves to
    // world (when given). False, with one critical line naming the car and the
    // key, when the files leave a divisor at zero, a value that is not a number
    // or a curve without scales: such a car must not race.
    bool loadCarFiles(const GameState& state, const std::string& carId, InitialVehicleSetup& setup, Physics* world);
    bool loadCarFiles(const PFLoader& store, const STRKartwell& kartwell, const std::string& carId,
                      const std::string& trackId, AIStrength strength, InitialVehicleSetup& setup, Physics* world);

    // Lookups in the loaded files, always with the empty section: level 1, then 2, then 3.
    float getCarParameter(const std::string& section, const std::string& key, bool graphs) const;
    Ogre::Vector3 getCarArray3Parameter(const std::string& section, const std::string& key) const;
    Ogre::Vector4 getCarArray4Parameter(const std::string& section, const std::string& key) const;
    std::vector<std::string> getCarArrayValueParameter(const std::string& section, const std::string& key) const;
    static std::vector<float> convertSplinePoints(const std::vector<std::string>& items);
    // The centre of gravity and the four wheel points (0 and 1 at the back) of a
    // set-up from the values of "params.str", which keep the older game's frame.
    static void setWheelBase(InitialVehicleSetup& setup, const Ogre::Vector3& gravityCentre,
                             const Ogre::Vector3& back, const Ogre::Vector3& front);

    static constexpr unsigned int Levels = 3;

    // The engine loops of the car's folder ("eng_low.its", "eng_mid.its",
    // "eng_high.its" of "data.pf"), made anew and silent until the driven car's
    // first sound update: all three for the player's car, the high one alone for
    // a computer car. Playing loops are stopped first.
    void initSounds(lua_State* lua, const GameState& state);
    // Stops what plays and lets all three loops go.
    void deinitSounds();
    const std::shared_ptr<SoundSource>& getSoundLow() const { return mSoundLow; }
    const std::shared_ptr<SoundSource>& getSoundMid() const { return mSoundMid; }
    const std::shared_ptr<SoundSource>& getSoundHigh() const { return mSoundHigh; }

protected:
    std::shared_ptr<SoundSource> mSoundLow;
    std::shared_ptr<SoundSource> mSoundMid;
    std::shared_ptr<SoundSource> mSoundHigh;
    float mEngineGain = 1.0f;   // the effects volume when the loops were made
    STRSettings mParams[Levels];
    STRSettings mGraphs[Levels];

private:
    // The curve of key K: samples K, x scale "K hscale", y scale "K vscale".
    KWSpline readCurve(const std::string& key) const;
    void fillSetup(const std::string& carId, float gravity, float oversteerFactor, AIStrength strength,
                   InitialVehicleSetup& setup) const;
};
