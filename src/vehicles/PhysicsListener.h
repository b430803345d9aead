// Takes part in every fixed physics step: the race mode before the cars move,
// the weapon pools once per car, the cars after. Registered with the race's
// Physics world, which does not own listeners and calls them on the main thread.
#pragma once

#include <memory>
#include <utility>
#include <vector>

class KWBaseVehicle;
class Physics;
class PhysicsVehicle;

// The world's cars with their simulated cars, in registration order.
using PhysicsVehicles = std::vector<std::pair<KWBaseVehicle*, std::shared_ptr<PhysicsVehicle>>>;

class PhysicsListener
{
public:
    virtual ~PhysicsListener() = default;

    // Once per simulated car in every step after the race has started.
    virtual void timeStepForVehicle(PhysicsVehicle*, const PhysicsVehicles&) {}
    // At the start of every step, in registration order (paused steps too).
    virtual void timeStepBefore(Physics*) {}
    // At the end of every step, in reverse registration order (paused steps too).
    virtual void timeStepAfter(Physics*) {}
};
