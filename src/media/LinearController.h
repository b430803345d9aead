// A piecewise-linear curve: ascending keys with one value each, constant below the
// first key and above the last. The surface and rolling sounds and the engine
// sounds read their gains and pitches from such curves; a look-up scans the keys.
#pragma once

#include <cstddef>
#include <vector>

template <typename T>
class LinearController
{
public:
    // Points must come in ascending key order: nothing sorts or merges them.
    void appendKey(T key, T value)
    {
        mKeys.push_back(key);
        mValues.push_back(value);
    }

    void clear()
    {
        mKeys.clear();
        mValues.clear();
    }

    // 0 for an empty curve and for an x that is not a number (no segment holds it).
    T valueAt(T x) const
    {
        if(mKeys.empty())
            return T(0);
        if(x <= mKeys.front())
            return mValues.front();
        if(x >= mKeys.back())
            return mValues.back();
        for(size_t i = 0; i + 1 < mKeys.size(); ++i)
        {
            if(mKeys[i] <= x && x < mKeys[i + 1])
            {
                const double along = (static_cast<double>(x) - mKeys[i]) / (static_cast<double>(mKeys[i + 1]) - mKeys[i]);
                return static_cast<T>(mValues[i] + along * (static_cast<double>(mValues[i + 1]) - mValues[i]));
            }
        }
        return T(0);
    }

private:
    std::vector<T> mKeys;
    std::vector<T> mValues;
};
