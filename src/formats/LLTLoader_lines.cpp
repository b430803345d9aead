// The lap lines the game carries for two tracks whose files it does not use:
// rows in the order a file's points have after sorting (row 0 the start with key
// 1, then by rising key), in scene coordinates.
//
// Only these rows of the two lines are known so far: the mineshaft's line has
// 128 rows and the luge's 259, and the rows between those below are still to be
// filled in. Until then each line runs straight from one known row to the next,
// and the luge line is too short for its one checkpoint.
#include "formats/LLTLoader.h"

namespace
{
    TrackPoint row(uint32_t index, float key, bool checkpoint, float x, float y, float z, float dirX, float dirY,
                   float dirZ)
    {
        TrackPoint p;
        p.x = x;
        p.y = y;
        p.z = z;
        p.index = index;
        p.key = key;
        p.checkpoint = checkpoint;
        p.dirX = dirX;
        p.dirY = dirY;
        p.dirZ = dirZ;
        return p;
    }
}

const std::vector<TrackPoint>& LLTLoader::getMineshaftLine()
{
    static const std::vector<TrackPoint> line = {
        row(3, 1.0f, true, 3.969727f, -353.76517f, -181.43552f, -0.223519f, -0.00408f, 0.974691f),               // row 0
        row(4, 0.007739f, false, -10.588379f, -354.39877f, -79.09369f, -0.140829f, -0.006129f, 0.990015f),       // row 1
        row(5, 0.015478f, false, -25.146484f, -355.03238f, 23.248138f, -0.140829f, -0.006129f, 0.990015f),       // row 2
        row(75, 0.558753f, true, -1252.9829f, -233.12537f, 976.1786f, 0.396882f, -0.394184f, 0.828917f),         // row 73
        row(126, 0.980212f, true, 98.92395f, -373.3017f, -425.46393f, -0.103404f, 0.057152f, 0.992996f),         // row 125
        row(0, 0.99416f, false, 27.734253f, -353.60895f, -255.73941f, -0.336349f, -0.005136f, 0.941723f),        // row 127
    };
    return line;
}

const std::vector<TrackPoint>& LLTLoader::getLugeLine()
{
    static const std::vector<TrackPoint> line = {
        row(3, 1.0f, true, -1591.023f, 225.80826f, -5116.7544f, 0.977053f, -0.067519f, 0.202013f),               // row 0
        row(4, 0.003598f, false, -1473.7104f, 197.14607f, -5104.473f, 0.966442f, -0.236124f, 0.101173f),         // row 1
        row(5, 0.007196f, false, -1356.398f, 168.48389f, -5092.1924f, 0.966442f, -0.236124f, 0.101173f),        // row 2
        row(129, 0.423834f, false, -485.797f, -3784.1892f, 937.2101f, 0.0f, -0.712629f, 0.701541f),              // row 126
        row(136, 0.458082f, true, -458.46216f, -4325.1865f, 1949.4312f, -0.409737f, 0.147583f, 0.900186f),       // row 134
        row(196, 0.724137f, true, -6460.1177f, -461.46664f, -25.453491f, -0.327455f, 0.16332f, -0.930645f),      // row 195
        row(0, 0.995697f, false, -1728.9087f, 210.75438f, -5159.583f, 0.949844f, 0.103701f, 0.29503f),           // row 258
    };
    return line;
}
