/*
 * Builds Kochanek-Bartels tangents for a list of 3D points and evaluates cubic Hermite segments
 * between them. ComputeDerivatives gives each point an outgoing and an incoming tangent from
 * tension, continuity and bias. Precompute changes those settings and recomputes, and the segment
 * ComputePoint computes them first if that has not happened yet. The whole-curve ComputePoint maps
 * t to a segment and a local parameter. Ease is a separate remap of t.
 */
#include "state/KochanekBartelsSpline.h"

namespace
{
    // Leaves a setting unchanged.
    constexpr float Keep = -2.0f;
}

KochanekBartelsSpline::KochanekBartelsSpline(const std::vector<Ogre::Vector3>& points, float bias, float tension,
                                             float continuity)
    : mPoints(points), mBias(bias), mTension(tension), mContinuity(continuity)
{
}

void KochanekBartelsSpline::Precompute(float bias, float tension, float continuity)
{
    // Compared exactly, so a real setting of -2 cannot be set through Precompute.
    if(bias != Keep)
        mBias = bias;
    if(tension != Keep)
        mTension = tension;
    if(continuity != Keep)
        mContinuity = continuity;
    ComputeDerivatives();
}

void KochanekBartelsSpline::ComputeDerivatives()
{
    const size_t n = mPoints.size();
    mOutgoing.assign(n, Ogre::Vector3::ZERO);
    mIncoming.assign(n, Ogre::Vector3::ZERO);
    // Marked done even with fewer than two points, whose tangents stay zero.
    mTangentsComputed = true;
    if(n < 2)
        return;

    const float T = mTension, K = mContinuity, B = mBias;
    const Ogre::Vector3 first = mPoints[1] - mPoints[0];
    const Ogre::Vector3 last = mPoints[n - 1] - mPoints[n - 2];
    // Two points have no inner point. The tangents the single segment uses are the plain chord,
    // and the outer sides are scaled by (1 - T).
    if(n == 2)
    {
        mOutgoing[0] = first;
        mIncoming[1] = first;
        mIncoming[0] = (1.0f - T) * first;
        mOutgoing[1] = (1.0f - T) * first;
        return;
    }
    for(size_t i = 1; i + 1 < n; ++i)
    {
        const Ogre::Vector3 before = mPoints[i] - mPoints[i - 1];
        const Ogre::Vector3 after = mPoints[i + 1] - mPoints[i];
        // With T = K = B = 0, both tangents are (before + after) / 2, the Catmull-Rom tangent.
        mOutgoing[i] = (1.0f - T) * ((1.0f + B) * (1.0f - K) / 2.0f * before + (1.0f - B) * (1.0f + K) / 2.0f * after);
        mIncoming[i] = (1.0f - T) * ((1.0f + B) * (1.0f + K) / 2.0f * before + (1.0f - B) * (1.0f - K) / 2.0f * after);
    }
    mOutgoing[0] = first;
    // Each end point takes its chord as the tangent toward its neighbour. The other side is
    // extrapolated as 1.5 times the chord minus half the neighbouring inner tangent.
    mIncoming[0] = (1.0f - T) * (1.5f * first - 0.5f * mOutgoing[1]);
    mIncoming[n - 1] = last;
    mOutgoing[n - 1] = (1.0f - T) * (1.5f * last - 0.5f * mIncoming[n - 2]);
}

Ogre::Vector3 KochanekBartelsSpline::ComputePoint(float& t, unsigned i, unsigned j)
{
    if(!mTangentsComputed)
        ComputeDerivatives();
    if(i >= mPoints.size() || j >= mPoints.size())
        return Ogre::Vector3::ZERO;
    const float t2 = t * t, t3 = t2 * t;
    // Hermite basis: h1 and h3 weight the points, h2 and h4 the tangents. At t = 0 the result is
    // point i, and at t = 1 point j.
    const float h1 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    const float h2 = t3 - 2.0f * t2 + t;
    const float h3 = 3.0f * t2 - 2.0f * t3;
    const float h4 = t3 - t2;
    return h1 * mPoints[i] + h2 * mOutgoing[i] + h3 * mPoints[j] + h4 * mIncoming[j];
}

Ogre::Vector3 KochanekBartelsSpline::ComputePoint(float t)
{
    const size_t n = mPoints.size();
    if(n == 0)
        return Ogre::Vector3::ZERO;
    // The negated test sends 0, negatives and NaN to the first point.
    if(n == 1 || !(t > 0.0f))
        return mPoints[0];
    if(t > 1.0f)
        return mPoints[n - 1];
    const float share = 1.0f / static_cast<float>(n - 1);
    for(unsigned segment = 0; segment + 1 < n; ++segment)
    {
        const float start = share * static_cast<float>(segment);
        // With 5 points each share is 0.25. t = 0.6 passes segments 0 and 1 and lands in segment 2
        // with local (0.6 - 0.5) × 4 = 0.4. The second test forces the last segment.
        if(t <= start + share || segment + 2 == n)
        {
            float local = (t - start) * static_cast<float>(n - 1);
            return ComputePoint(local, segment, segment + 1);
        }
    }
    return mPoints[n - 1];
}

float KochanekBartelsSpline::Ease(float t, float a, float b)
{
    // With a = 0.2 and b = 0.3, k = 1/1.5. Then t = 0.1 gives about 0.033, t = 0.5 gives k × 0.8,
    // about 0.533, and t = 1 gives 1.
    const float sum = a + b;
    // No easing: t comes back unchanged, including for negative shares that cancel.
    if(sum == 0.0f)
        return t;
    if(sum > 1.0f)
    {
        a /= sum;
        b /= sum;
    }
    const float k = 1.0f / (2.0f - a - b);
    // Shares of 0 have no curved part: their branch is never taken.
    if(a > 0.0f && t < a)
        return k / a * t * t;
    if(b <= 0.0f || t < 1.0f - b)
        return k * (2.0f * t - a);
    return 1.0f - k / b * (1.0f - t) * (1.0f - t);
}
