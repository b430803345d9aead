// Whether two JSON values are the same down to the type of every number and the
// bits of every float: nlohmann's == takes 1, 1u and 1.0 for one value, which
// would hide a reader typing a number differently. For the checks of the quick
// reading (FlatJson) against nlohmann.
#pragma once

#include "net/lobbynet/JsonValues.h"

#include <cstring>

namespace lobbynettest
{
    inline bool sameJson(const lobbynet::Json& a, const lobbynet::Json& b)
    {
        if(a.type() != b.type() || a.size() != b.size())
            return false;
        if(a.is_object())
        {
            for(auto ai = a.begin(), bi = b.begin(); ai != a.end(); ++ai, ++bi)
            {
                if(ai.key() != bi.key() || !sameJson(ai.value(), bi.value()))
                    return false;
            }
            return true;
        }
        if(a.is_array())
        {
            for(size_t i = 0; i < a.size(); ++i)
            {
                if(!sameJson(a[i], b[i]))
                    return false;
            }
            return true;
        }
        if(a.is_number_float())
        {
            const double x = a.get<double>();
            const double y = b.get<double>();
            return std::memcmp(&x, &y, sizeof x) == 0;
        }
        return a == b;
    }
}
