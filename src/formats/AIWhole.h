// One computer driver slot of a track and strength as the AI path reader reads
// it: the driver's network (slots, activation tables, links), three values, the
// driving line and the driver's mode and parameters. The reader hands one to each
// computer car, which keeps a copy for its driver. Plain values.
#pragma once

#include <OgreVector.h>

#include <array>
#include <cstdint>
#include <vector>

// One point of the driving line, in scene coordinates: the position, the
// direction of travel, and the driver's weights of the point (weight near,
// weight far, speed reference; the last negated like a z).
struct AIData
{
    Ogre::Vector3 mPosition = Ogre::Vector3::ZERO;
    Ogre::Vector3 mDirection = Ogre::Vector3::ZERO;
    Ogre::Vector3 mWeights = Ogre::Vector3::ZERO;
};

struct AIWhole
{
    static constexpr size_t SlotSize = 39;
    static constexpr size_t TableCount = 5;
    static constexpr size_t TableSize = 31;
    static constexpr size_t LinkSize = 6;
    static constexpr size_t DriverParameterCount = 7;

    std::vector<std::vector<float>> mSlots;      // one list of 39 per network slot; the first is perturbed on reading
    std::vector<std::vector<float>> mTables;     // five lists of 31
    Ogre::Vector3 mValues = Ogre::Vector3::ZERO;
    std::vector<std::vector<uint32_t>> mLinks;   // one list of 6 per network slot
    std::vector<AIData> mPoints;                 // the driving line, in driving order from the first point
    uint32_t mDriverMode = 0;
    std::array<float, DriverParameterCount> mDriverParameters{};
};
