/*
 * Checks and applies network state for a car of a networked race, and builds and takes down its
 * model. initModel resets the per-race checks, builds the car as the player's, then adds the
 * optional name tag and sets the simulated car's controller kind. acceptState runs its tests in
 * order. Only a state that passes every test moves the stored time stamp and lap floor, and the
 * lap values that getCurrentLap and getLapPosition return. removeFromScene tears a car down piece
 * by piece, nulling each pointer as it goes.
 */
#include "vehicles/KWMultiplayerCar.h"

#include "app/MovableText.h"
#include "scene/StaticMeshProcesser.h"
#include "state/DisplayText.h"
#include "state/GeometryHelpers.h"
#include "state/PlayerNames.h"
#include "vehicles/Cheats.h"
#include "vehicles/Physics.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreEntity.h>
#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <cmath>

namespace
{
    // A rotation the car can take: four numbers of about unit length.
    bool rotation(const Ogre::Quaternion& q)
    {
        // Ogre's Norm() is the squared length: the identity gives 1 and passes, while (2, 0, 0, 0)
        // gives 4 and is refused.
        if(!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
            return false;
        const float norm = q.Norm();
        return norm > 0.5f && norm < 1.5f;
    }

    void detach(Ogre::SceneNode* node)
    {
        // A null node, or one already off its parent, is skipped, so detaching twice does nothing.
        if(node && node->getParentSceneNode())
            node->getParentSceneNode()->removeChild(node->getName());
    }
}

KWMultiplayerCar::KWMultiplayerCar() = default;

KWMultiplayerCar::~KWMultiplayerCar()
{
    mNameTag.reset();
}

std::string KWMultiplayerCar::nameTagCaption(const std::string& playerName)
{
    const std::string text = toDisplayText(sanitizePlayerName(playerName));
    // Count characters, not bytes: continuation bytes (10xxxxxx) start none.
    size_t characters = 0;
    for(size_t i = 0; i < text.size(); ++i)
    {
        // With the limit 20 and 25 two-byte characters (50 bytes), the 21st lead byte sits at
        // index 40, so 40 bytes come back: 20 whole characters, none split.
        if((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++characters > MaxNameTagLength)
            return text.substr(0, i);
    }
    return text;
}

bool KWMultiplayerCar::initModel(lua_State* lua, const GameState& state, Ogre::SceneManager* sceneManager,
                                 Ogre::SceneNode* parent, ModelsPool* pool, Physics* world,
                                 const std::string& characterName, InitialVehicleSetup& setup, bool drivesCamera,
                                 const std::string& playerName, bool showName)
{
    // The sender's session clock starts again with each session: a new race
    // compares with nothing of the last one.
    mLastStateTime = 0;
    // The lap floor, refusal count and last refusal also belong to one race. Otherwise a new
    // race's lap 0 would be refused against the last race's final lap.
    mLapFloor = 0;
    mDroppedStates = 0;
    mLastRefusal = Refusal();
    mPlayerName = nameTagCaption(playerName);
    // The log name takes the cleaned name uncut, unlike the tag caption.
    mLogName = "[" + sanitizePlayerName(playerName) + "]";
    // A tag of an earlier race hangs on that race's scene.
    mNameTag.reset();
    // On failure no tag is made and the controller kind is left alone.
    if(!KWPlayerCar::initModel(lua, state, sceneManager, parent, pool, world, characterName, setup, drivesCamera))
        return false;
    if(showName)
    {
        mNameTag = std::make_shared<Ogre::MovableText>("Title", mPlayerName, "SdkTrays/Caption", 5.0f,
                                                       Ogre::ColourValue::White);
        mNameTag->setTextAlignment(Ogre::MovableText::H_CENTER, Ogre::MovableText::V_ABOVE);
        // Ten units above the car node's origin; being attached to that node, the tag moves with
        // the car.
        mNameTag->setLocalTranslation(Ogre::Vector3(0.0f, 10.0f, 0.0f));
        mCarNode->attachObject(mNameTag.get());
    }
    // The base initModel builds mVehicle, so its kind can only be set after it.
    if(mVehicle)
        mVehicle->setControllerKind(PhysicsVehicle::ControllerComputer);
    return true;
}

void KWMultiplayerCar::dropState(const std::string& kind, const std::string& detail)
{
    // kind stays the same for its sort of refusal; line adds the detail and the car's log name.
    ++mDroppedStates;
    mLastRefusal.kind = "a car state dropped: " + kind;
    mLastRefusal.line = "a car state of " + mLogName + " was dropped: " + detail;
}

bool KWMultiplayerCar::acceptState(const NetworkState& state, const StaticMeshProcesser* track,
                                   unsigned int raceLaps)
{
    // Runs first because any comparison with NaN is false. A NaN position would pass every box
    // comparison below, and a NaN lap position would be stored.
    if(!isFinite(state.position) || !isFinite(state.velocity) || !isFinite(state.angularVelocity) ||
       !std::isfinite(state.steering) || !std::isfinite(state.lapPosition) || !rotation(state.rotation))
    {
        dropState("a value is no number", "a value is no number");
        return false;
    }
    if(track)
    {
        // The track's box is in the physics frame, the state's position in the scene's.
        const DE2::AABB& box = track->getTrackBounds();
        const Ogre::Vector3 p(state.position.x, state.position.y, -state.position.z);
        const Ogre::Vector3 margin(StateBoxMargin);
        // With a box minimum x of -500, positions from x = -600 upward pass.
        const Ogre::Vector3 low = box.mMin - margin, high = box.mMax + margin;
        if(p.x < low.x || p.y < low.y || p.z < low.z || p.x > high.x || p.y > high.y || p.z > high.z)
        {
            dropState("off the track", "the position lies off the track");
            return false;
        }
    }
    if(state.lap > MaxLap)
    {
        dropState("a lap past any race", "lap " + std::to_string(state.lap) + " of a race of " +
                                             std::to_string(raceLaps) + " (at most " + std::to_string(MaxLap) + ")");
        return false;
    }

    // Older or repeated: the network reordered it. Not worth a line.
    if(state.timestamp <= mLastStateTime)
        return false;
    // The first state of a race has nothing to be far ahead of.
    if(mLastStateTime != 0 && state.timestamp - mLastStateTime > MaxStampStep)
    {
        // The test above ensures timestamp > mLastStateTime, so this unsigned subtraction cannot
        // wrap. With a last stamp of 10000, a stamp of 75000 is 65000 ahead and is dropped.
        dropState("a time stamp far ahead", "its time stamp lies far ahead of the last one");
        return false;
    }

    // An equal lap passes, since many states arrive within one lap; with a floor of 3, lap 2 is
    // dropped.
    if(state.lap < mLapFloor)
    {
        dropState("a lap going back", "lap " + std::to_string(state.lap) + " after lap " + std::to_string(mLapFloor));
        return false;
    }

    // Reached only after every test, so a refused state changes nothing but the refusal record.
    mLastStateTime = state.timestamp;
    mLapFloor = state.lap;
    mNetworkLap = static_cast<int32_t>(state.lap);
    mNetworkLapPosition = state.lapPosition;
    return true;
}

void KWMultiplayerCar::setModelImpulse(const Ogre::Vector3& linear, const Ogre::Vector3& angular)
{
    // No car node means no model yet, so there is nothing to push.
    if(!mCarNode)
        return;
    setLinearImpulse(linear);
    setAngularImpulse(angular);
}

void KWMultiplayerCar::clear()
{
    // Taken out of the world's listeners before the base clear runs.
    if(mPhysics)
        mPhysics->removeListener(this);
    KWBaseCar::clear();
    mNameTag.reset();
}

void KWMultiplayerCar::removeFromScene(Ogre::SceneManager* sceneManager, Cheats* weapons)
{
    // The weapons point at the simulated car, which goes with clear().
    if(weapons && mVehicle)
        weapons->endWeaponsOf(mVehicle);
    clear();
    mNameTag.reset();

    detach(mCarNode);
    for(unsigned int k = 0; k < WheelCount; ++k)
    {
        detach(mWheelNodes[k]);
        if(mWheelEntities[k])
            sceneManager->destroyEntity(mWheelEntities[k]);
        // Nulling each pointer after its destroy keeps the null tests from destroying it again on
        // a second call.
        mWheelEntities[k] = nullptr;
        mEntities[k + 1] = nullptr;
    }
    if(mEntities[0])
        sceneManager->destroyEntity(mEntities[0]);
    mEntities[0] = nullptr;
    // The particle nodes are only detached; their systems are destroyed below.
    for(Ogre::SceneNode* node : mWheelParticleNodes)
        detach(node);
    for(Ogre::ParticleSystem*& system : mWheelParticles)
    {
        if(system)
            sceneManager->destroyParticleSystem(system);
        system = nullptr;
    }
    deinitSounds();
}

uint32_t KWMultiplayerCar::getCurrentLap() const
{
    // acceptState stores only laps up to MaxLap, so a negative value can come only from a direct
    // write to the public field.
    return mNetworkLap > 0 ? static_cast<uint32_t>(mNetworkLap) : 0u;
}

float KWMultiplayerCar::getLapPosition() const
{
    return mNetworkLapPosition;
}
