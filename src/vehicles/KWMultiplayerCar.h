// A car of a networked race moved by network state: a remote player's car (with
// its name floating above it), or a computer car of that race. Built like the
// player's car, but its simulated car has the controller kind of computer and
// remote cars and no local input reaches it. It judges every received state
// before the race mode applies it (numbers, place, lap, time stamp), and its lap
// and lap position are the values last accepted, so the race positions order it
// like any other car. The game state owns 22 for the whole run; main thread only.
#pragma once

#include "vehicles/KWPlayerCar.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Ogre
{
    class MovableText;
}

class Cheats;

class KWMultiplayerCar : public KWPlayerCar
{
public:
    // The lobby takes names of at most this many characters; a tag shows no more.
    static constexpr size_t MaxNameTagLength = 20;
    // A received position may lie this far outside the track's box (the physics
    // lets a car stray 50 beyond it before putting it back).
    static constexpr float StateBoxMargin = 100.0f;
    // A time stamp (the sender's session clock, ms) this far ahead of the last
    // one accepted is no newer state but a broken one.
    static constexpr uint64_t MaxStampStep = 60000;
    // A car that has finished drives on and counts its laps on while the slower
    // players race, so a lap past the race's count is a state like any other;
    // past this one (some ten hours of driving) it is a broken one. The same
    // bound as the controller's for a car state packet.
    static constexpr uint32_t MaxLap = 1000;

    // Why the last state was dropped: kind is the same for every refusal of its
    // sort (what a log counts by), line says it in full and names the car.
    struct Refusal
    {
        std::string kind;
        std::string line;
    };

    // One received car state, as the networked race mode reads it from a peer.
    struct NetworkState
    {
        uint64_t timestamp = 0;
        Ogre::Vector3 position = Ogre::Vector3::ZERO;   // scene frame
        Ogre::Quaternion rotation = Ogre::Quaternion::IDENTITY;
        Ogre::Vector3 velocity = Ogre::Vector3::ZERO;
        Ogre::Vector3 angularVelocity = Ogre::Vector3::ZERO;
        float steering = 0.0f;
        uint32_t lap = 0;
        float lapPosition = 0.0f;
    };

    KWMultiplayerCar();
    ~KWMultiplayerCar() override;

    using KWPlayerCar::initModel;
    // Built as the player's car, with the controller kind of remote cars (4);
    // with showName a tag of the player's name (at most MaxNameTagLength
    // characters, shown as UTF-8) floats above it. False when the car cannot race.
    bool initModel(lua_State* lua, const GameState& state, Ogre::SceneManager* sceneManager, Ogre::SceneNode* parent,
                   ModelsPool* pool, Physics* world, const std::string& characterName, InitialVehicleSetup& setup,
                   bool drivesCamera, const std::string& playerName, bool showName);

    // Whether a received state may be applied. Refused: a value that is not a
    // finite number or a rotation that is none, a position outside the track's
    // box grown by StateBoxMargin (no track: no box test), a lap above MaxLap
    // or below the last one accepted, a time stamp not above the last one
    // accepted (however many such come: the sender's session clock only goes
    // forward within a race, and initModel starts each race from 0) or far
    // ahead of it. Laps past the race's count (raceLaps, for the log line) are
    // those of a car that finished and drives on. An accepted state's time
    // stamp, lap and lap position are stored; the race mode then moves the car.
    // Refusals other than an older time stamp are counted, and the last one is
    // kept (getLastRefusal) for the race mode's log, which bounds the lines.
    bool acceptState(const NetworkState& state, const StaticMeshProcesser* track, unsigned int raceLaps);

    // The simulated car's momentum and angular momentum, once the model exists.
    void setModelImpulse(const Ogre::Vector3& linear, const Ogre::Vector3& angular);

    // Out of the world's steps and cars, and the name tag released.
    void clear() override;
    // A departed player's car leaves the running race: its weapons (when given)
    // end, it leaves the world, its nodes are detached, its entities and wheel
    // particle systems destroyed, its engine loops released. Missing parts are skipped.
    void removeFromScene(Ogre::SceneManager* sceneManager, Cheats* weapons);

    // The values last received; a negative lap counts as 0.
    uint32_t getCurrentLap() const override;
    float getLapPosition() const override;

    Ogre::MovableText* getNameTag() const { return mNameTag.get(); }
    // The tag's text for a player's name: shown as UTF-8, cut to MaxNameTagLength characters.
    static std::string nameTagCaption(const std::string& playerName);
    unsigned int getDroppedStates() const { return mDroppedStates; }
    const Refusal& getLastRefusal() const { return mLastRefusal; }
    // How log lines name the car: "[" + the player's name, cleaned as a name, +
    // "]" from initModel; the race mode names its computer cars.
    void setLogName(const std::string& name) { mLogName = name; }
    const std::string& getLogName() const { return mLogName; }

    uint64_t mLastStateTime = 0;
    int32_t mNetworkLap = 0;
    float mNetworkLapPosition = 0.0f;

private:
    void dropState(const std::string& kind, const std::string& detail);

    std::shared_ptr<Ogre::MovableText> mNameTag;
    std::string mPlayerName;            // as the tag shows it
    std::string mLogName = "[]";
    uint32_t mLapFloor = 0;             // the lap of the last state accepted this race
    unsigned int mDroppedStates = 0;    // this race
    Refusal mLastRefusal;
};
