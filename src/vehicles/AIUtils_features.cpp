/*
 * Turns the car's pose and motion into the network's sixteen feature slots each step, and can push
 * the car toward its driving line on the way. calcFeatures leads: it walks from the last known
 * line point to the nearest one, finds the segment and the fraction along it where the car is,
 * then samples the closed Catmull-Rom line at two look-ahead distances taken from the previous
 * step's outputs in slots 18 and 19. linePlace turns any segment plus offset into four wrapped
 * point indices and weights, and the two evaluate overloads sum any vector or float field of those
 * points. mSplineIndex and mPrevSideAxis carry over from one step to the next.
 */
#include "vehicles/AIUtils.h"

#include "rules/Randomizer.h"
#include "state/CatmullRom.h"
#include "state/GameState.h"
#include "vehicles/InitialVehicleSetup.h"
#include "vehicles/KWAICar.h"
#include "vehicles/KWPlayerCar.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreMatrix3.h>

#include <cmath>
#include <limits>

namespace
{
    // The guidance aims at the line a little behind the car's place on it.
    constexpr float GuidanceBehind = 0.05f;
    // Beyond this distance from the line the pull stops growing.
    constexpr float PullFullDistance = 70.0f;

    // The angle of v from forward toward side, from atan2 of its two components, so v's length
    // does not matter and a zero v gives 0.
    float bearing(const Ogre::Vector3& side, const Ogre::Vector3& forward, const Ogre::Vector3& v)
    {
        return std::atan2(side.dotProduct(v), forward.dotProduct(v));
    }

    // Subtracts one turn only, which is enough for the inputs it gets: b + pi with b from atan2.
    // For b = pi/2 it returns -pi/2, and for b = -pi/2 it returns pi/2 unchanged.
    float wrapAngle(float x)
    {
        return x > Ogre::Math::PI ? x - Ogre::Math::TWO_PI : x;
    }

    Ogre::Vector3 toPhysics(const Ogre::Vector3& scene)
    {
        return Ogre::Vector3(scene.x, scene.y, -scene.z);
    }
}

AIUtils::LinePlace AIUtils::linePlace(unsigned int segment, float offset) const
{
    LinePlace place;
    const size_t n = mSpline.size();
    if(n == 0)
        return place;
    // A non-finite offset becomes 0, so fmod never sees NaN or infinity.
    const float s = std::isfinite(offset) ? offset : 0.0f;
    const float whole = std::trunc(s);
    const float t = s - whole;
    // A true modulo: segment 0 with a negative offset reaches back to the line's end.
    double base = std::fmod(static_cast<double>(segment) + static_cast<double>(whole), static_cast<double>(n));
    if(base < 0.0)
        base += static_cast<double>(n);
    // The clamp keeps a base that rounds up to n after adding n inside the list.
    const size_t i = std::min(static_cast<size_t>(base), n - 1);
    // The four points run from i-1 to i+2, so the weighted span is the segment from point i to
    // i+1. In the example above these are points 6 to 9.
    for(size_t k = 0; k < 4; ++k)
        place.index[k] = (i + n - 1 + k) % n;

    place.weight = CatmullRom::weights(t);
    return place;
}

Ogre::Vector3 AIUtils::evaluate(const LinePlace& place, Ogre::Vector3 SplinePoint::*field) const
{
    Ogre::Vector3 sum = Ogre::Vector3::ZERO;
    // Indices from linePlace are only valid for a line of the same size, and an empty line yields
    // zero.
    if(mSpline.empty())
        return sum;
    for(size_t k = 0; k < 4; ++k)
        sum += place.weight[k] * (mSpline[place.index[k]].*field);
    return sum;
}

float AIUtils::evaluate(const LinePlace& place, float SplinePoint::*field) const
{
    float sum = 0.0f;
    if(mSpline.empty())
        return sum;
    for(size_t k = 0; k < 4; ++k)
        sum += place.weight[k] * (mSpline[place.index[k]].*field);
    return sum;
}

Ogre::Vector3 AIUtils::linePosition(unsigned int segment, float offset) const
{
    return evaluate(linePlace(segment, offset), &SplinePoint::position);
}

Ogre::Vector3 AIUtils::lineDirection(unsigned int segment, float offset) const
{
    return evaluate(linePlace(segment, offset), &SplinePoint::direction);
}

// A hill climb from the last index, so it finds the nearest point locally, not across the whole
// line. A negative stored index starts from point 0, and an empty line resets the index to 0.
int AIUtils::getRelativeClosestSplinePoint(const Ogre::Vector3& p)
{
    const size_t n = mSpline.size();
    if(n == 0)
    {
        mSplineIndex = 0;
        return 0;
    }
    const auto distance = [&](size_t j) { return mSpline[j].position.squaredDistance(p); };
    const size_t start = mSplineIndex >= 0 ? static_cast<size_t>(mSplineIndex) % n : 0;
    size_t i = start;
    const size_t next = (i + 1) % n, previous = (i + n - 1) % n;
    // Strictly nearer at every further move, so a walk is never longer than the line.
    if(distance(next) <= distance(i))
    {
        i = next;
        for(size_t moves = 0; moves < n && distance((i + 1) % n) < distance(i); ++moves)
            i = (i + 1) % n;
    }
    else if(distance(previous) < distance(i))
    {
        i = previous;
        for(size_t moves = 0; moves < n && distance((i + n - 1) % n) < distance(i); ++moves)
            i = (i + n - 1) % n;
    }
    mSplineIndex = static_cast<int32_t>(i);
    return mSplineIndex;
}

// Uses the plane through each point across its direction of travel. For example, a car before
// point i's plane returns segment previous with before/(before-here): before 3 and here -1 give
// 0.75. A car past both i's and next's planes returns next with fraction 0.
unsigned int AIUtils::getFracIndex(unsigned int index, const Ogre::Vector3& p, float& fraction) const
{
    const size_t n = mSpline.size();
    fraction = 0.0f;
    if(n == 0)
        return 0;
    // How far the car is past the plane through point j across the line.
    const auto past = [&](size_t j) { return (p - mSpline[j].position).dotProduct(mSpline[j].direction); };
    const size_t i = index % n;
    const size_t previous = (i + n - 1) % n, next = (i + 1) % n;
    const float here = past(i);
    if(here <= 0.0f)
    {
        const float before = past(previous);
        // Both planes through the car: 0 / 0, the car counts as at the segment's start.
        if(before >= 0.0f && before - here > 0.0f)
            fraction = before / (before - here);
        return static_cast<unsigned int>(previous);
    }
    const float after = past(next);
    if(after <= 0.0f)
    {
        fraction = here / (here - after);
        return static_cast<unsigned int>(i);
    }
    return static_cast<unsigned int>(next);
}

// Reads the impulse gathered so far this step, adds the pull and the alignment in the level x-z
// plane only, and writes it back.
void AIUtils::addGuidance(PhysicsVehicle* vehicle, const Ogre::Vector3& p, const Ogre::Vector3& momentum,
                          const InitialVehicleSetup& setup, float fraction, unsigned int segment) const
{
    const LinePlace place = linePlace(segment, fraction - GuidanceBehind);
    const Ogre::Vector3 g = evaluate(place, &SplinePoint::position);
    const Ogre::Vector2 e(g.x - p.x, g.z - p.z);
    const float mass = setup.mMass;
    Ogre::Vector3 impulse = vehicle->getLinearImpulseInc();

    if(mPathPull > 0.0f)
    {
        const float l2 = g.squaredDistance(p);
        // Past 70 units the weight shrinks as 70/l, so e times the weight stays 70 long. At 140
        // units the weight is 0.5.
        const float weight =
            l2 <= PullFullDistance * PullFullDistance ? 1.0f : PullFullDistance / std::sqrt(l2);
        const float k = weight * mass * vehicle->getLinearVelocity() * mPathPull * 45.0f;
        impulse.x += e.x * k;
        impulse.z += e.y * k;
    }
    if(mPathAlign > 0.0f)
    {
        const Ogre::Vector3 lineDirection = evaluate(place, &SplinePoint::direction);
        const float v = std::max(vehicle->getLinearVelocity(), 0.00001f);
        // The speed is floored and stored back before it divides the momentum below, so a standing
        // car does not divide by zero.
        vehicle->setLinearVelocity(v);
        const float g1 = v * mass;
        // The line's direction less the car's direction of motion, level.
        const Ogre::Vector2 o(lineDirection.x - momentum.x / g1, lineDirection.z - momentum.z / g1);
        float g2 = g1 * mPathAlign;
        // Turning the motion away from the line is damped the more, the farther off it the car is.
        if(o.dotProduct(e) <= 0.0f)
            g2 = g2 / (1.0f + mPathAlignDamping * e.squaredLength());
        impulse.x += o.x * g2;
        impulse.z += o.y * g2;
    }
    vehicle->setLinearImpulseInc(impulse);
}

AIUtils::SplineFeatures AIUtils::getSplineFeatures(PhysicsVehicle* vehicle, const Ogre::Vector3& p,
                                                   const Ogre::Vector3& momentum, const InitialVehicleSetup& setup,
                                                   float fraction, unsigned int segment, float nearAhead,
                                                   float farAhead) const
{
    SplineFeatures f;
    // Guidance is a side effect on the vehicle and happens before sampling; the samples themselves
    // do not depend on it.
    if(mPathPull > 0.0f || mPathAlign > 0.0f)
        addGuidance(vehicle, p, momentum, setup, fraction, segment);

    const LinePlace ahead1 = linePlace(segment, fraction + nearAhead);
    f.d1 = evaluate(ahead1, &SplinePoint::position) - p;
    f.weightNear1 = evaluate(ahead1, &SplinePoint::weightNear);
    f.speedRef1 = evaluate(ahead1, &SplinePoint::speedRef);
    const LinePlace ahead2 = linePlace(segment, fraction + farAhead);
    f.d2 = evaluate(ahead2, &SplinePoint::position) - p;
    f.weightFar2 = evaluate(ahead2, &SplinePoint::weightFar);
    f.speedRef2 = evaluate(ahead2, &SplinePoint::speedRef);
    // Format 1 leaves dir1 and dir2 zero.
    if(mNetVersion != 1)
    {
        f.dir1 = evaluate(ahead1, &SplinePoint::direction);
        f.dir2 = evaluate(ahead2, &SplinePoint::direction);
    }
    return f;
}

void AIUtils::carAheadFeatures(const GameState& gameState, const Ogre::Vector3& p, const Ogre::Vector3& side,
                               const Ogre::Vector3& forward)
{
    // Only cars strictly in front of the car's side plane count, through a positive forward
    // component.
    float best = std::numeric_limits<float>::infinity();
    Ogre::Vector3 nearest = Ogre::Vector3::ZERO;
    bool found = false;
    // The car itself is among the candidates; its distance 0 never counts.
    const auto consider = [&](const KWBaseVehicle& car) {
        const Ogre::Vector3 c = toPhysics(car.getSetup().mPosition) - p;
        if(forward.dotProduct(c) <= 0.0f)
            return;
        const float d2 = c.squaredLength();
        if(d2 > 0.0f && d2 < best)
        {
            best = d2;
            nearest = c;
            found = true;
        }
    };
    consider(gameState.getPlayerCar());
    // The loop stops at the smaller of the race's AI count and GameState::AICarCount.
    for(unsigned int i = 0; i < gameState.getAICountInRace() && i < GameState::AICarCount; ++i)
        consider(gameState.getAICar(i));

    if(!found)
    {
        mSlots[13][0] = mSlots[14][0] = mSlots[15][0] = 0.0f;
        return;
    }
    const float b = bearing(side, forward, nearest);
    const float distance = std::sqrt(best);
    // closeness is 25 over the distance: a car 50 ahead gives 0.5, one 12.5 ahead gives 2. g
    // raises it to mNeighbourExponent.
    const float closeness = distance > 0.0f ? NeighbourDistance / distance : 250000.0f;
    const float g =
        static_cast<float>(std::pow(static_cast<double>(closeness), static_cast<double>(mNeighbourExponent)));
    mSlots[14][0] = closeness;
    mSlots[13][0] = b * g;
    // Slot 15 holds half the bearing measured from straight behind, scaled by g.
    mSlots[15][0] = 0.5f * wrapAngle(b + Ogre::Math::PI) * g;
}

void AIUtils::calcFeatures(PhysicsVehicle* vehicle, const GameState& gameState, const InitialVehicleSetup& setup)
{
    // Look-ahead distances in line points, from the last step's outputs.
    const float nearAhead = getOutput(NearAheadSlot) + (mNetVersion == 1 ? 1.0f : 0.25f);
    const float farAhead = getOutput(FarAheadSlot) + 1.0f;

    const Ogre::Vector3 p = toPhysics(setup.mPosition);
    Ogre::Matrix3 r;
    setup.mOrientation.ToRotationMatrix(r);
    // The car's axes are columns of its rotation, with z flipped into the physics frame. Forward
    // is the negated third column.
    const Ogre::Vector3 side(r[0][0], r[1][0], -r[2][0]);
    const Ogre::Vector3 up(r[0][1], r[1][1], -r[2][1]);
    const Ogre::Vector3 forward(-r[0][2], -r[1][2], r[2][2]);
    const Ogre::Vector3& momentum = vehicle->getLinearImpulse();
    const float inverseMass = setup.mInverseMass;
    const float momentumLength = momentum.length();
    const float speed = momentumLength * inverseMass;

    // Must come before getFracIndex, which starts from the index this stores.
    getRelativeClosestSplinePoint(p);
    float fraction = 0.0f;
    const unsigned int segment = getFracIndex(static_cast<unsigned int>(mSplineIndex), p, fraction);
    const SplineFeatures f = getSplineFeatures(vehicle, p, momentum, setup, fraction, segment, std::fabs(nearAhead),
                                               std::fabs(farAhead));

    // The direction of motion and its sideways axis. With zero momentum both are zero and the
    // atan2 features below give 0.
    const Ogre::Vector3 n = momentumLength > 0.0f ? momentum / momentumLength : Ogre::Vector3::ZERO;
    const Ogre::Vector3 w = n.crossProduct(up);
    const float level = std::sqrt(forward.x * forward.x + forward.z * forward.z);

    mSlots[0][0] = bearing(side, forward, f.d1) * f.weightNear1;
    mSlots[1][0] = bearing(side, forward, f.d2) * f.weightFar2;
    if(mNetVersion == 1)
    {
        mSlots[2][0] = f.speedRef1;
        mSlots[3][0] = f.speedRef2;
    }
    else
    {
        mSlots[2][0] = f.speedRef1 - 0.333f * speed;
        mSlots[3][0] = f.speedRef2 - 0.333f * speed;
    }
    // A car pointing straight up or down has no roll to speak of.
    mSlots[4][0] = level > 0.0f ? forward.crossProduct(up).y / level : 0.0f;
    mSlots[5][0] = forward.y;
    mSlots[6][0] = up.y;
    // Forward against the previous step's side axis measures yaw since then. It is zero while
    // mPrevSideAxis is still zero, and it must be read before mPrevSideAxis is replaced at the
    // end.
    mSlots[7][0] = 15.0f * forward.dotProduct(mPrevSideAxis);
    if(mNetVersion == 1)
    {
        mSlots[8][0] = side.dotProduct(momentum) * inverseMass;
        mSlots[9][0] = up.dotProduct(momentum) * inverseMass;
        mSlots[10][0] = forward.dotProduct(momentum) * inverseMass;
    }
    else
    {
        mSlots[8][0] = std::atan2(forward.dotProduct(w), forward.dotProduct(n));
        mSlots[9][0] = std::atan2(f.dir1.dotProduct(w), f.dir1.dotProduct(n));
        mSlots[10][0] = std::atan2(f.dir2.dotProduct(w), f.dir2.dotProduct(n));
    }
    mSlots[11][0] = 1.0f;
    // A noise input: a draw u becomes 2u - 1, so draws from 0 to 1 span -1 to 1.
    mSlots[12][0] = 2.0f * Randomizer::GetInstance().uniform() - 1.0f;
    carAheadFeatures(gameState, p, side, forward);
    mPrevSideAxis = side;
}
