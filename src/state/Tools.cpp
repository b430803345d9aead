/*
 * Stateless helpers on strings, curves and geometry; each function works only on its arguments and
 * Ogre vector maths, with no shared state and no required call order.
 */
#include "state/Tools.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

std::string Tools::SecondsToString(float seconds)
{
    // Not greater than 0 covers NaN too; from 10^17 seconds on the hundredths
    // would leave the integer range, so such times read as zero as well.
    if(!(seconds > 0.0f) || !std::isfinite(seconds) || seconds >= 1.0e17f)
        return "00:00.00";

    // The product is formed from the single-precision value, so a float that lies
    // just below a hundredth shows the hundredth below it.
    const uint64_t whole = static_cast<uint64_t>(seconds);
    const uint64_t hundredths = static_cast<uint64_t>(static_cast<double>(seconds) * 100.0);

    char text[16];
    // Minutes wrap at 60, so hours vanish: 3725.25 gives whole 3725, minutes 62 % 60 = 2, seconds
    // 5, hundredths 372525 % 100 = 25, so "02:05.25".
    std::snprintf(text, sizeof text, "%02d:%02d.%02d", static_cast<int>((whole / 60) % 60),
                  static_cast<int>(whole % 60), static_cast<int>(hundredths % 100));
    return text;
}

std::vector<std::string> Tools::splitpath(const std::string& text, const std::string& delimiters,
                                          bool keepEmpty)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // Running i up to text.size() inclusive flushes the last part: "a,,b" split on "," gives "a",
    // "", "b" with keepEmpty and "a", "b" without, and an empty text gives one empty part only
    // with keepEmpty.
    for(size_t i = 0; i <= text.size(); ++i)
    {
        if(i == text.size() || delimiters.find(text[i]) != std::string::npos)
        {
            if(i > start || keepEmpty)
                parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

bool Tools::replace(std::string& text, const std::string& what, const std::string& with)
{
    const size_t at = text.find(what);
    if(at == std::string::npos)
        return false;
    text.replace(at, what.size(), with);
    return true;
}

bool Tools::CheckSphereIntersectionWithTriangle(const Ogre::Vector3& centre, float radius,
                                                const OgreTriangle& triangle)
{
    // Moving the sphere's centre to the origin lets every test compare a projection onto an axis
    // with the radius.
    const Ogre::Vector3 K = triangle.a - centre;
    const Ogre::Vector3 L = triangle.b - centre;
    const Ogre::Vector3 M = triangle.c - centre;
    const float rr = radius * radius;

    // The triangle's plane.
    const Ogre::Vector3 N = (L - K).crossProduct(M - K);
    const float d = K.dotProduct(N);
    const float e = N.dotProduct(N);
    // N is not normalized, so the plane's distance from the centre is |d| / |N|; comparing d² with
    // r²·|N|² avoids a square root.
    if(d * d > rr * e)
        return false;

    // The corners.
    const float kk = K.dotProduct(K), kl = K.dotProduct(L), km = K.dotProduct(M);
    const float ll = L.dotProduct(L), lm = L.dotProduct(M), mm = M.dotProduct(M);
    // A corner separates when it lies outside the sphere and both other corners project further
    // along its own direction; kl > kk, for instance, puts L beyond the plane through K square to
    // K.
    if((kk > rr && kl > kk && km > kk) || (ll > rr && kl > ll && lm > ll) || (mm > rr && km > mm && lm > mm))
        return false;

    // The edges.
    const Ogre::Vector3 KL = L - K, LM = M - L, MK = K - M;
    const float d1 = kl - kk, d2 = lm - ll, d3 = km - mm;
    const float e1 = KL.dotProduct(KL), e2 = LM.dotProduct(LM), e3 = MK.dotProduct(MK);
    // Q1 / e1 is the point of line KL nearest the centre, K minus KL scaled by d1 / e1; keeping it
    // scaled by e1 avoids a division.
    const Ogre::Vector3 Q1 = K * e1 - KL * d1;
    const Ogre::Vector3 Q2 = L * e2 - LM * d2;
    const Ogre::Vector3 Q3 = M * e3 - MK * d3;
    const Ogre::Vector3 R1 = M * e1 - Q1;
    const Ogre::Vector3 R2 = K * e2 - Q2;
    const Ogre::Vector3 R3 = L * e3 - Q3;
    // The edge separates when that nearest point lies outside the sphere and the third corner
    // projects beyond it along Q1, as the positive dot product with R1 = e1·M − Q1 shows.
    if(Q1.dotProduct(Q1) > rr * e1 * e1 && Q1.dotProduct(R1) > 0.0f)
        return false;
    if(Q2.dotProduct(Q2) > rr * e2 * e2 && Q2.dotProduct(R2) > 0.0f)
        return false;
    if(Q3.dotProduct(Q3) > rr * e3 * e3 && Q3.dotProduct(R3) > 0.0f)
        return false;
    return true;
}

float Tools::interpolate(const std::vector<float>& keys, const std::vector<float>& values, float x)
{
    if(keys.empty() || values.size() < keys.size())
        return 0.0f;
    // Before the first key and after the last the end value holds.
    if(x <= keys.front())
        return values.front();
    if(x >= keys.back())
        return values[keys.size() - 1];
    size_t i = 0;
    while(i + 1 < keys.size() && !(keys[i] <= x && x < keys[i + 1]))
        ++i;
    // A linear blend within [keys[i], keys[i+1]): keys {0, 10} and values {0, 100} at x = 2.5 give
    // 0 + 100 · 2.5 / 10 = 25.
    return values[i] + (values[i + 1] - values[i]) * (x - keys[i]) / (keys[i + 1] - keys[i]);
}
